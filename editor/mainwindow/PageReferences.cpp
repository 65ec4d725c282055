// Page references of the controls held by the referenced page's picture file name, so that they
// follow their pages when pages are deleted or moved.
#include <algorithm>
#include <string>

#include "editor/mainwindow/MainForm.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "platform/fs/Fs.h"

namespace {

constexpr uint16_t kNoPage = 0xFFFF;

// Offset of the keyboard or menu page of a touch kind; 0 for a kind without one.
size_t KeyboardPageOffset(int kind) {
  switch (kind) {
    case 0x00: return 192;
    case 0x01: return 178;
    case 0x04: return 188;
    case 0x06: return 198;
    case 0x99: return 208;
    default: return 0;
  }
}

bool Fits(const tarn::ControlRecord& r, size_t offset) { return offset + 2 <= r.bytes.size(); }

}  // namespace

std::string TMainForm::PageNameOf(int position) const {
  return plat::FileNameOf(GetPagePicturePath(position));
}

int TMainForm::PageIndexByName(const std::string& name) const {
  for (size_t i = 0; i < PageVector.size(); ++i)
    if (PageVector[i]->PictureFileName == name) return static_cast<int>(i);
  return -1;
}

void TMainForm::LinkTouchPageNames() {
  auto nameAt = [this](const uint8_t* r, size_t offset) {
    const uint16_t v = tarn::GetU16(r, offset);
    return v == kNoPage ? std::string() : PageNameOf(static_cast<int16_t>(v));
  };
  for (CMyPageManage* page : PageVector) {
    const std::vector<TMyImage*> controls = page->Controls;
    for (TMyImage* c : controls) {
      if (!c->TouchRecord || !Fits(*c->TouchRecord, 170)) continue;
      const tarn::ControlRecord& rec = *c->TouchRecord;
      const uint8_t* r = rec.bytes.data();
      if (tarn::GetI16(r, 162) != 1) c->EffectPageName = nameAt(r, 168);
      c->TargetPageName = nameAt(r, 166);
      const size_t keyboard = KeyboardPageOffset(c->TypeCode & 0xFF);
      if (keyboard && Fits(rec, keyboard)) c->KeyboardPageName = nameAt(r, keyboard);
    }
  }
}

void TMainForm::LinkSliderPageNames() {
  for (CMyPageManage* page : PageVector) {
    const std::vector<TMyImage*> controls = page->Controls;
    for (TMyImage* c : controls) {
      if (!c->IconSlider) continue;
      tarn::TD_MultiIconSlider& s = *c->IconSlider;
      const size_t icons = std::min(s.icons.size(), static_cast<size_t>(std::max<int>(0, s.head.iconCount)));
      for (size_t i = 0; i < icons; ++i) {
        tarn::TD_IconProp& icon = s.icons[i];
        icon.TargetPagePath = PageNameOf(icon.TargetPage);
        const size_t areas =
            std::min(icon.Areas.size(), static_cast<size_t>(std::max<int>(0, icon.AreaCount)));
        for (size_t a = 0; a < areas; ++a)
          icon.Areas[a].AreaPagePath = PageNameOf(icon.Areas[a].AreaPage);
      }
    }
  }
}

void TMainForm::RelinkPageReferences() {
  ListBox1->Clear();
  for (size_t i = 0; i < PageVector.size(); ++i)
    AddPageListRow(static_cast<int>(i), PageVector[i]->PictureFileName);

  // A named reference takes its page's new position; a name no page has any more becomes -1
  // and is dropped. An empty name leaves its field alone.
  auto relink = [this](std::string& name, uint8_t* r, size_t offset) {
    if (name.empty()) return;
    const int p = PageIndexByName(name);
    if (p == -1) name.clear();
    tarn::PutU16(r, offset, static_cast<uint16_t>(p));
  };
  for (size_t pageIndex = 0; pageIndex < PageVector.size(); ++pageIndex) {
    const std::vector<TMyImage*> controls = PageVector[pageIndex]->Controls;
    for (TMyImage* c : controls) {
      // The record's own page number follows its page.
      if (uint8_t* head = c->RecordBytes()) tarn::PutU16(head, 0, static_cast<uint16_t>(pageIndex));
      if (c->IconSlider && !c->IconSlider->icons.empty()) {
        for (tarn::TD_IconProp& icon : c->IconSlider->icons) {
          int p = PageIndexByName(icon.TargetPagePath);
          if (p == -1) icon.TargetPagePath.clear();
          icon.TargetPage = static_cast<int16_t>(p);
          for (tarn::TD_IconOperat& area : icon.Areas) {
            p = PageIndexByName(area.AreaPagePath);
            if (p == -1) area.AreaPagePath.clear();
            area.AreaPage = static_cast<int16_t>(p);
          }
        }
      }
      if (c->SpecialRecord && Fits(*c->SpecialRecord, 170)) {
        uint8_t* r = c->SpecialRecord->bytes.data();
        relink(c->EffectPageName, r, 168);
        relink(c->TargetPageName, r, 166);
      }
      if (c->TouchRecord && Fits(*c->TouchRecord, 170)) {
        uint8_t* r = c->TouchRecord->bytes.data();
        relink(c->EffectPageName, r, 168);
        relink(c->TargetPageName, r, 166);
        const size_t keyboard = KeyboardPageOffset(c->TypeCode & 0xFF);
        if (keyboard && Fits(*c->TouchRecord, keyboard)) relink(c->KeyboardPageName, r, keyboard);
      }
    }
  }
}
