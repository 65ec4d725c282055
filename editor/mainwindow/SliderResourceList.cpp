// The multi-icon sliders' picture list of the main window: rebuilt from the icons' names by every
// save, written to the project's Tarn_Res/Slider_Res.txt and read back by the open.
#include <utility>

#include "editor/dialogs/VApplication.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "editor/project/SliderResources.h"
#include "platform/fs/Fs.h"
#include "platform/fs/SaveFile.h"

namespace {

// An area without a picture may carry "-1" as its name, so that text counts as no name just as an
// empty one does. Without this test "-1" would enter the list as if it were a file.
bool HoldsName(const std::string& name) { return !name.empty() && name != "-1"; }

// Every picture position of every slider with the name it stands for ("" for the names a
// resolution leaves alone), in one fixed order.
template <class Visit>
void ForEachSliderPosition(const std::vector<CMyPageManage*>& pages, Visit visit) {
  // A lasting empty string lets the conditional expressions below pass a reference in both cases,
  // without copying the area's name.
  static const std::string none;
  for (CMyPageManage* page : pages)
    for (TMyImage* c : page->Controls) {
      if (!c->IconSlider) continue;
      for (tarn::TD_IconProp& icon : c->IconSlider->icons) {
        // KeepSliderPositions and RestoreSliderPositions pair values by this order alone, so a
        // change here changes both. An icon with two areas makes 2 + 2 * 2 = 6 visits.
        visit(icon.DisplayIndex, icon.DisplayName);
        visit(icon.PressIndex, icon.PressName);
        for (tarn::TD_IconOperat& area : icon.Areas) {
          visit(area.AreaDisplayIcon, HoldsName(area.AreaDisplayName) ? area.AreaDisplayName : none);
          visit(area.AreaPressIcon, HoldsName(area.AreaPressName) ? area.AreaPressName : none);
        }
      }
    }
}

}  // namespace

// Searches the list from the front and appends a name that is not there, so equal names share one
// index. With {"a.png", "b.png"} in the list, "b.png" gives 1, while "c.png" is appended and gives
// 2. The comparison is exact, so "A.png" would be a further entry.
int TMainForm::SliderResourceIndex(const std::string& name) {
  for (size_t i = 0; i < SliderResList.size(); ++i)
    if (SliderResList[i] == name) return static_cast<int>(i);
  SliderResList.push_back(name);
  return static_cast<int>(SliderResList.size()) - 1;
}

// Starts from an empty list so that names no longer in use drop out. Indexes from before the call
// lose their meaning, which is why the named positions are renumbered in the same pass.
void TMainForm::ResolveSliderResources() {
  SliderResList.clear();
  ForEachSliderPosition(PageVector, [this](auto& position, const std::string& name) {
    if (!name.empty()) position = static_cast<int16_t>(SliderResourceIndex(name));
  });
}

// Copies the list and the positions, so that RestoreSliderPositions can take back a
// ResolveSliderResources.
TMainForm::SliderPositions TMainForm::KeepSliderPositions() {
  SliderPositions kept{SliderResList, {}};
  ForEachSliderPosition(PageVector, [&kept](auto& position, const std::string&) {
    kept.positions.push_back(static_cast<int16_t>(position));
  });
  return kept;
}

// Valid only while the pages, controls, icons and areas are the same as when `kept` was taken: the
// values are matched by a running count, not by the icon they came from.
void TMainForm::RestoreSliderPositions(const SliderPositions& kept) {
  SliderResList = kept.list;
  size_t i = 0;
  ForEachSliderPosition(PageVector, [&kept, &i](auto& position, const std::string&) {
    if (i < kept.positions.size()) position = kept.positions[i++];
  });
}

// Encodes and writes the list but leaves the commit to the caller. A null result means failure,
// with the cause in `reason`; `bytes` receives the encoded list.
std::unique_ptr<plat::SaveFile> TMainForm::MakeSliderResList(const std::string& settingsFolder,
                                                             std::vector<uint8_t>* bytes,
                                                             std::string* reason) {
  // SettingsFolderPath is joined as it stands, so it has to end with a slash; a folder given by
  // the caller gets one here.
  const std::string folder = settingsFolder.empty() ? SettingsFolderPath : plat::EnsureSlash(settingsFolder);
  const std::string path = folder + kSliderResFile;
  bytes->clear();
  if (!EncodeSliderResList(SliderResList, bytes)) {
    *reason = path + ": the list is longer than 1 MB";
    return nullptr;
  }
  plat::CreateFolder(folder + "Tarn_Res");
  auto list = std::make_unique<plat::SaveFile>(path);
  if (!list->Write(*bytes)) {
    *reason = list->Error();
    return nullptr;
  }
  return list;
}

// With `made` the caller's written list is committed and `settingsFolder` plays no part; without
// it the list is made here and owned until the return. `after`, if given, is committed together
// with the list.
bool TMainForm::SaveSliderResList(const std::string& settingsFolder, plat::SaveFile* after,
                                  plat::SaveFile* made) {
  std::string reason;
  std::unique_ptr<plat::SaveFile> own;
  plat::SaveFile* list = made;
  if (!list) {
    std::vector<uint8_t> bytes;
    own = MakeSliderResList(settingsFolder, &bytes, &reason);
    list = own.get();
  }
  bool written = false;
  if (list) {
    plat::SaveFile* both[] = {list, after};
    written = after ? plat::CommitTogether(both, 2) > 0 : list->Commit();
    if (!written) reason = list->Error();
  }
  if (written) return true;
  if (LanguageFlag() == 1)
    VApplication->ShowMsg("Failed to save the slider resource list！！\n" + reason, "Tips", 0);
  else
    VApplication->ShowMsg("滑动图标资源列表保存失败！！\n" + reason, "文件保存提醒", 0);
  return false;
}

void TMainForm::LoadSliderResList() {
  std::vector<uint8_t> bytes;
  const std::string path = SettingsFolderPath + kSliderResFile;
  // A missing, unreadable or oversized file leaves no names: the icons come back without pictures.
  // An oversized file is told by its size, without reading it whole.
  if (plat::ReadFileAtMost(path, kSliderResFileLimit, bytes) != plat::ReadLimit::kRead) bytes.clear();
  SetSliderResBuffer(std::move(bytes));
}
