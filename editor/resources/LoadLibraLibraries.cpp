// The image-library dialog's thumbnails and the property sheets' library combo boxes.
#include <algorithm>

#include "editor/mainwindow/MainForm.h"
#include "editor/resources/ImageLib.h"
#include "editor/resources/LibraryEntry.h"
#include "editor/resources/LoadLibra.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "shared/image/ImageLibrary.h"

namespace {

constexpr int kThumbSide = 48;
constexpr int kThumbGap = 4;
constexpr int kThumbsPerRow = 9;

bool EndsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

void TLoadLibra::LoadImageLibrary(const std::string& path) {
  LibraryIndex index;
  const LibraryFormat format =
      EndsWith(path, ".ico") || EndsWith(path, ".ICO") ? LibraryFormat::kIco : LibraryFormat::kIlib;
  if (!ReadLibraryIndex(path, format, &index)) return;
  for (int k = 0; k < index.count && k < kIcoSlots; ++k) {
    if (!index.Usable(k)) continue;
    std::unique_ptr<TPicture> picture = LibraryEntryToPicture(path, k);
    if (!picture || picture->Empty()) continue;
    const int at = static_cast<int>(Thumbnails.size());
    auto* thumb = new TImage(ScrollBox1);
    thumb->SetBounds(kThumbGap + (at % kThumbsPerRow) * (kThumbSide + kThumbGap),
                     kThumbGap + (at / kThumbsPerRow) * (kThumbSide + kThumbGap), kThumbSide,
                     kThumbSide);
    thumb->SetStretch(true);
    thumb->SetProportional(true);
    thumb->Picture()->Assign(*picture);
    thumb->SetHint(plat::FileNameOf(path) + " " + std::to_string(k));
    Thumbnails.push_back(thumb);
  }
}

void TLoadLibra::UpdateLibraryCombos() {
  if (!MainForm) return;
  for (TComboBox* box : LibraryCombos) {
    const int selected = box->ItemIndex();
    box->Items()->Clear();
    for (ListNode* n = MainForm->ImageLibraryList; n; n = n->next)
      box->Items()->Add(plat::Utf16ToUtf8(static_cast<CMyImageLib*>(n->data)->FileName));
    box->SetItemIndex(selected < box->Items()->Count() ? selected : -1);
  }
}
