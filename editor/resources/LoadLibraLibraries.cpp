// The image-library dialog's thumbnails and the property sheets' library combo boxes.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "editor/project/EditorHost.h"
#include "editor/project/LibraryEntry.h"
#include "editor/resources/LoadLibra.h"
#include "platform/fs/Fs.h"
#include "shared/image/ImageLibrary.h"

namespace {

// Thumbnails advance by 80 + 12 = 92 across. A row is 16 + 87 = 103 high: the label starts 81
// below the picture's top and ends at 97, leaving 6 before the next row.
constexpr int kThumbWidth = 80;
constexpr int kThumbHeight = 75;
constexpr int kLabelHeight = 16;
constexpr int kMargin = 11;
// TColor holds blue in the high byte, so this is red A6, green CA, blue F0.
constexpr TColor kSkyBlue = static_cast<TColor>(0xF0CAA6);

// The comparison is case-sensitive, so LoadImageLibrary takes ".ICO" but not ".ico".
bool EndsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Boxes the library list refills but Clear leaves alone.
bool KeptByClear(const TComboBox* box) {
  return box->Name() == "ComboBox155" || box->Name() == "ComboBox113";
}

}  // namespace

// Both vectors are emptied together because ThumbnailClick pairs a picture with its label by
// index.
void TLoadLibra::RemoveThumbnails() {
  for (TImage* t : Thumbnails) delete t;
  for (TLabel* l : ThumbnailLabels) delete l;
  Thumbnails.clear();
  ThumbnailLabels.clear();
}

void TLoadLibra::LoadImageLibrary(const std::string& path) {
  if (EndsWith(path, ".ICO")) {
    LoadIconLibrary(path);
    return;
  }
  if (!EndsWith(path, ".ilib")) return;
  LibraryIndex index;
  if (!ReadLibraryIndex(path, LibraryFormat::kIlib, &index)) return;
  FILE* file = plat::OpenFile(path, "rb");
  if (!file) return;
  // Reached only once the index is read and the file is open, which is why a failed load keeps the
  // old thumbnails.
  RemoveThumbnails();
  int x = kMargin, y = kMargin;
  for (int k = 0; k < index.count; ++k) {
    ImageRecord* rec = ReadLibraryEntry(file, index, k);
    std::unique_ptr<TPicture> picture = ImageRecordToPicture(rec, false);
    // The size is taken before ReleaseImage gives the record up. An entry without a record still
    // gets a label, "0*0", so positions match entry indexes.
    const std::string size = rec ? std::to_string(rec->width) + "*" + std::to_string(rec->height) : "0*0";
    ReleaseImage(&rec);

    auto* thumb = new TImage(ScrollBox1);
    thumb->SetBounds(x, y, kThumbWidth, kThumbHeight);
    thumb->SetStretch(true);
    thumb->Picture()->Assign(*picture);
    thumb->OnClick = [this](TObject* s) { ThumbnailClick(s); };
    auto* label = new TLabel(ScrollBox1);
    label->SetAutoSize(false);
    label->SetBounds(x, y + 81, kThumbWidth, kLabelHeight);
    label->SetColor(clWhite);
    label->SetAlignment(taCenter);
    // The caption must begin with the entry index and a space: ThumbnailClick parses the picked
    // icon number back out of it.
    label->SetCaption(std::to_string(k) + " | " + size);
    Thumbnails.push_back(thumb);
    ThumbnailLabels.push_back(label);
    x += kThumbWidth + 12;
    // With the box 504 wide, the fifth thumbnail moves x to 11 + 5 * 92 = 471; 471 + 80 exceeds
    // 504, so the next one starts a new row.
    if (ScrollBox1->Width() < x + kThumbWidth) {
      x = kMargin;
      y += kLabelHeight + 87;
    }
  }
  std::fclose(file);
  ScrollBox1->UpdateRange();
}

void TLoadLibra::LoadIconLibrary(const std::string& path) {
  LibraryIndex index;
  if (!ReadLibraryIndex(path, LibraryFormat::kIco, &index)) return;
  FILE* file = plat::OpenFile(path, "rb");
  if (!file) return;
  RemoveThumbnails();
  int x = kMargin, y = kMargin;
  for (int k = 0; k < kIcoSlots; ++k) {
    const LibraryIndex::Slot& slot = index.slots[k];
    // An empty slot takes no place but keeps its number: used slots 0, 2 and 5 appear side by
    // side, captioned 0, 2 and 5.
    if (slot.width == 0) continue;
    if (ScrollBox1->Width() < x + kThumbWidth) {
      x = kMargin;
      y += kLabelHeight + 87;
    }
    ImageRecord* rec = ReadLibraryEntry(file, index, k);
    std::unique_ptr<TPicture> picture = ImageRecordToPicture(rec, true);
    ReleaseImage(&rec);
    auto* thumb = new TImage(ScrollBox1);
    thumb->SetBounds(x, y, kThumbWidth, kThumbHeight);
    thumb->SetStretch(true);
    thumb->Picture()->Assign(*picture);
    thumb->OnClick = [this](TObject* s) { ThumbnailClick(s); };
    auto* label = new TLabel(ScrollBox1);
    label->SetAutoSize(false);
    label->SetBounds(x, y + 81, kThumbWidth, kLabelHeight);
    label->SetColor(clWhite);
    label->SetAlignment(taCenter);
    label->SetCaption(std::to_string(k) + " | " + std::to_string(slot.width) + "*" +
                      std::to_string(slot.height));
    Thumbnails.push_back(thumb);
    ThumbnailLabels.push_back(label);
    x += kThumbWidth + 12;
  }
  std::fclose(file);
  ScrollBox1->UpdateRange();
}

void TLoadLibra::ThumbnailClick(TObject* sender) {
  // The label of the icon picked before (slot numbers of an icon file skip the empty slots).
  if (IconIndex != -1)
    for (TLabel* l : ThumbnailLabels)
      if (std::atoi(l->Caption().c_str()) == IconIndex) l->SetColor(clWhite);
  for (size_t i = 0; i < Thumbnails.size(); ++i) {
    if (Thumbnails[i] != sender) continue;
    TLabel* label = ThumbnailLabels[i];
    label->SetColor(kSkyBlue);
    const std::string text = label->Caption();
    // "7 | 48*48" is cut at the first space and gives 7. The vector position would be wrong for
    // icon files, where empty slots are skipped.
    IconIndex = std::atoi(text.substr(0, text.find(' ')).c_str());
    Selected = true;
    Picked = 1;
    PickedIcon = IconIndex;
    break;
  }
  // A modal result ends ShowModal and lets PickIcon go on; a form shown non-modally is simply
  // closed.
  if (Modal()) SetModalResult(mrOk);
  else Close();
}

void TLoadLibra::UpdateLibraryCombos() {
  for (TComboBox* box : LibraryCombos) {
    const int selected = box->ItemIndex();
    box->Items()->Clear();
    for (int i = 0; i < ListBox1->Items()->Count(); ++i) box->Items()->Add(ListBox1->Items()->Strings(i));
    // The row number is kept, not the name: after one of three libraries is removed, a box on row
    // 2 gets -1 and a box on row 1 stays on row 1.
    box->SetItemIndex(selected < box->Items()->Count() ? selected : -1);
  }
}

// The boxes stay registered, so the next UpdateLibraryCombos fills them again.
void TLoadLibra::Clear() {
  for (TComboBox* box : LibraryCombos)
    if (!KeptByClear(box)) box->Items()->Clear();
}
