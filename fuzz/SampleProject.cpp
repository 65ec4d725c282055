/*
 * Builds a project tree in memory, writes it out as file bytes and frees the tree. The page
 * pictures are staged along the way, but the project bytes are only returned, so the caller has to
 * stage them. SampleProject goes through SampleProjectOf with an empty filter, which lets every
 * type code through.
 */
#include "fuzz/SampleProject.h"

#include <string>

#include "shared/project/ControlRecord.h"
#include "shared/project/ProjectFile.h"
#include "shared/project/TypeCodes.h"

namespace fuzz {

Bytes SampleProjectOf(int pages, bool jpeg, const std::function<bool(uint16_t code)>& keep,
                      const std::function<void(tarn::ControlRecord*)>& edit) {
  tarn::ProjectRoot* root = tarn::NewProjectRoot();
  root->record.screenWidth = kScreenW;
  root->record.screenHeight = kScreenH;
  for (int p = 0; p < pages; ++p) {
    const bool isJpeg = jpeg && p % 2 == 1;
    const std::string name = std::to_string(p) + (isJpeg ? ".jpg" : ".bmp");
    Stage("tmpEmu/Tarn_Set/Tarn_Pic/" + name, isJpeg ? PageJpeg(p) : PageBmp(p));
    auto* page = new tarn::ProjectPage;
    page->record.pageNumber = int16_t(p);
    tarn::SetPagePictureName(page->record, name);
    page->record.secondSwitchPage1 = page->record.secondSwitchPage2 = -1;
    page->record.swipeLeftPage = page->record.swipeRightPage = -1;
    tarn::AppendPage(root, page);
    if (p != 0) continue;
    int cell = 0;
    for (const tarn::TypeCodeInfo& info : tarn::AllTypeCodes()) {
      if (keep && !keep(info.code)) continue;
      // Cells of 96 x 54 pixels, five by five, overlapping once the grid is full.
      const int x = (cell % 5) * 96, y = ((cell / 5) % 5) * 54;
      // Counted before a null record is skipped, so such a code still uses up a cell and a name,
      // while a filtered code uses neither. At cell 6 the control sits at x 96, y 54 and is named
      // c7.
      ++cell;
      tarn::ControlRecord* rec = tarn::MakeControlRecord(info.code, "c" + std::to_string(cell), 0, int16_t(x),
                                                         int16_t(y), int16_t(x + 90), int16_t(y + 50), nullptr);
      if (rec == nullptr) continue;
      if (edit) edit(rec);
      tarn::AppendControl(page, rec);
    }
  }
  Bytes file;
  tarn::BuildProjectFile(root, file);
  // Must follow BuildProjectFile, which reads the tree.
  tarn::DeleteProjectRoot(root);
  return file;
}

Bytes SampleProject(int pages, bool jpeg, const std::function<void(tarn::ControlRecord*)>& edit) {
  return SampleProjectOf(pages, jpeg, {}, edit);
}

}  // namespace fuzz
