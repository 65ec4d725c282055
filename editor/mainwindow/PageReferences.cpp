// Page references of the controls held by the referenced page's picture file name, so that they
// follow their pages when pages are deleted or moved.
#include <algorithm>
#include <cstddef>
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
    case 0x00: return offsetof(tarn::VarInputRecord, keyboardPage);
    case 0x01: return offsetof(tarn::PopMenuRecord, menuPage);
    case 0x04: return offsetof(tarn::RtcSettingRecord, keyboardPage);
    case 0x06: return offsetof(tarn::AsciiInputRecord, keyboardPage);
    case 0x99: return offsetof(tarn::GbkInputRecord, keyboardPage);
    default: return 0;
  }
}

bool Fits(const tarn::ControlRecord& r, size_t offset) { return offset + 2 <= r.bytes.size(); }

// The page fields of the touch head; the special head keeps them at the same bytes.
constexpr size_t kEffectFromLibrary = offsetof(tarn::TouchHead, effectFromLibrary);
constexpr size_t kTargetPage = offsetof(tarn::TouchHead, targetPage);
constexpr size_t kPressEffect = offsetof(tarn::TouchHead, pressEffect);
constexpr size_t kTypeCode = offsetof(tarn::TouchHead, typeCode);
static_assert(kEffectFromLibrary == offsetof(tarn::SpecialHead, effectFromLibrary) &&
              kTargetPage == offsetof(tarn::SpecialHead, targetPage) &&
              kPressEffect == offsetof(tarn::SpecialHead, pressEffect) &&
              kTypeCode == offsetof(tarn::SpecialHead, typeCode));

// The music player's button IDs: one byte each, a page number unless the IDs are library icons.
constexpr int kMusicPlayer = 0xFE20;
constexpr size_t kMusicFromLibrary = offsetof(tarn::MusicPlayRecord, fromLibrary);
constexpr size_t kMusicPlayMode = offsetof(tarn::MusicPlayRecord, functionGroup);
constexpr size_t kMusicButton[4] = {offsetof(tarn::MusicPlayRecord, playIcon), offsetof(tarn::MusicPlayRecord, pauseIcon),
                                    offsetof(tarn::MusicPlayRecord, stopIcon), offsetof(tarn::MusicPlayRecord, otherIcon)};
constexpr size_t kMusicButtonOn[3] = {offsetof(tarn::MusicPlayRecord, playOn), offsetof(tarn::MusicPlayRecord, pauseOn),
                                      offsetof(tarn::MusicPlayRecord, stopOn)};

bool IsMusicPlayer(const TMyImage* c) {
  return c->TypeCode == kMusicPlayer && c->TouchRecord && c->TouchRecord->bytes.size() >= sizeof(tarn::MusicPlayRecord);
}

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
      // The special controls whose sheets pick an effect or switch page name them too, so that
      // they follow their pages after a reopen as they do before it.
      if (c->SpecialRecord && (c->TypeCode == 0xA501 || c->TypeCode == 0xA504) && Fits(*c->SpecialRecord, kTypeCode)) {
        const uint8_t* r = c->SpecialRecord->bytes.data();
        if (tarn::GetI16(r, kEffectFromLibrary) != 1) c->EffectPageName = nameAt(r, kPressEffect);
        c->TargetPageName = nameAt(r, kTargetPage);
        continue;
      }
      if (!c->TouchRecord || !Fits(*c->TouchRecord, kTypeCode)) continue;
      const tarn::ControlRecord& rec = *c->TouchRecord;
      const uint8_t* r = rec.bytes.data();
      if (tarn::GetI16(r, kEffectFromLibrary) != 1) c->EffectPageName = nameAt(r, kPressEffect);
      c->TargetPageName = nameAt(r, kTargetPage);
      const size_t keyboard = KeyboardPageOffset(c->TypeCode & 0xFF);
      if (keyboard && Fits(rec, keyboard)) c->KeyboardPageName = nameAt(r, keyboard);
      // The music player's IDs in use name pages while they are no library icons.
      if (IsMusicPlayer(c) && r[kMusicFromLibrary] == 0) {
        const bool play = r[kMusicPlayMode] != 0;
        for (size_t row = 0; row < 4; ++row) {
          const bool used = row < 3 ? play && r[kMusicButtonOn[row]] != 0 : !play;
          const size_t page = r[kMusicButton[row]];
          c->ButtonPageNames[row] = used && page < PageVector.size() ? PageVector[page]->PictureFileName : std::string();
        }
      }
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
  // An effect that is a library icon (flag 1) names no page: its index stays, its name goes.
  auto relinkEffect = [&relink](TMyImage* c, uint8_t* r) {
    if (tarn::GetI16(r, kEffectFromLibrary) == 1) c->EffectPageName.clear();
    else relink(c->EffectPageName, r, kPressEffect);
  };
  for (size_t pageIndex = 0; pageIndex < PageVector.size(); ++pageIndex) {
    const std::vector<TMyImage*> controls = PageVector[pageIndex]->Controls;
    for (TMyImage* c : controls) {
      // The record's own page number follows its page.
      if (uint8_t* head = c->RecordBytes()) tarn::PutU16(head, offsetof(tarn::ControlPlace, page), static_cast<uint16_t>(pageIndex));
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
      if (c->SpecialRecord && Fits(*c->SpecialRecord, kTypeCode)) {
        uint8_t* r = c->SpecialRecord->bytes.data();
        relinkEffect(c, r);
        relink(c->TargetPageName, r, kTargetPage);
      }
      if (c->TouchRecord && Fits(*c->TouchRecord, kTypeCode)) {
        uint8_t* r = c->TouchRecord->bytes.data();
        relinkEffect(c, r);
        relink(c->TargetPageName, r, kTargetPage);
        const size_t keyboard = KeyboardPageOffset(c->TypeCode & 0xFF);
        if (keyboard && Fits(*c->TouchRecord, keyboard)) relink(c->KeyboardPageName, r, keyboard);
        if (IsMusicPlayer(c)) {
          // A byte each, held at 255 as the sheet holds it; a deleted page leaves 255.
          for (size_t row = 0; row < 4; ++row) {
            std::string& name = c->ButtonPageNames[row];
            if (name.empty()) continue;
            if (r[kMusicFromLibrary] != 0) {
              name.clear();
              continue;
            }
            const int p = PageIndexByName(name);
            if (p == -1) name.clear();
            r[kMusicButton[row]] = static_cast<uint8_t>(p == -1 ? 255 : std::min(p, 255));
          }
        }
      }
    }
  }
}
