#include "emulator/render/touch/TouchDispatch.h"

#include <algorithm>
#include <atomic>

#include "emulator/project/ProjectLoader.h"
#include "emulator/render/draw/ScreenImage.h"
#include "shared/project/Records.h"

namespace {

std::atomic<ControlHandler> g_touchHandlers[kTouchKindCount];

using tarn::TouchHead;

// The control's rectangle (x1, y1, x2, y2, signed) cut at the screen's left and top edges.
RectU16 ShownRect(const EmuRecord* r) {
  auto cut = [](int v) { return uint16_t(std::max(v, 0)); };
  return {cut(FieldOf(r, &TouchHead::x1)), cut(FieldOf(r, &TouchHead::y1)), cut(FieldOf(r, &TouchHead::x2)),
          cut(FieldOf(r, &TouchHead::y2))};
}
int KindOf(const EmuRecord* r) { return FieldOf(r, &TouchHead::typeCode) & 0xFF; }

// Where an input pop-up lies: its keyboard page's rectangle (left, top, right, bottom) and the
// screen position it is shown at.
struct PopupPlace {
  int left, top, right, bottom;
  int x, y;
};

// The keyboard fields each keyboard pop-up's layout names alike.
template <class T>
PopupPlace KeyboardPlace(const EmuRecord* r) {
  return {uint16_t(FieldOf(r, &T::keyboardArea, 0)), uint16_t(FieldOf(r, &T::keyboardArea, 1)),
          uint16_t(FieldOf(r, &T::keyboardArea, 2)), uint16_t(FieldOf(r, &T::keyboardArea, 3)),
          uint16_t(FieldOf(r, &T::keyboardShow, 0)), uint16_t(FieldOf(r, &T::keyboardShow, 1))};
}

// The pop-up of an input kind; false for kinds without one.
bool PopupOf(const EmuRecord* r, PopupPlace* out) {
  switch (KindOf(r)) {
    case kVarInput:
      *out = KeyboardPlace<tarn::VarInputRecord>(r);
      return true;
    case kPopMenu: {
      using M = tarn::PopMenuRecord;
      *out = {uint16_t(FieldOf(r, &M::menuArea, 0)), uint16_t(FieldOf(r, &M::menuArea, 1)),
              uint16_t(FieldOf(r, &M::menuArea, 2)), uint16_t(FieldOf(r, &M::menuArea, 3)),
              uint16_t(FieldOf(r, &M::showX)), uint16_t(FieldOf(r, &M::showY))};
      return true;
    }
    case kRtcSetting:
      *out = KeyboardPlace<tarn::RtcSettingRecord>(r);
      return true;
    case kAsciiInput:
      *out = KeyboardPlace<tarn::AsciiInputRecord>(r);
      // Without a position of its own the keyboard shows where it lies on its page.
      if (FieldOf(r, &tarn::AsciiInputRecord::keyboardPosition) == 0) {
        out->x = out->left;
        out->y = out->top;
      }
      return true;
    case kGbkInput:
      *out = KeyboardPlace<tarn::GbkInputRecord>(r);
      return true;
    default:
      return false;
  }
}

void PressEffect(EmuRecord* record, int code, int page) {
  if (record == nullptr) return;
  const uint16_t press = FieldOf(record, &TouchHead::pressEffect);
  if (press >= 0xFF00 || (code != 522 && code != 524)) return;
  // An area-less key has no place to show a press; any other control shows it on its part on
  // the screen.
  if (uint16_t(FieldOf(record, &TouchHead::x1)) == 0xFFFF) return;
  const RectU16 rc = ShownRect(record);
  if (code == 522 && FieldOf(record, &TouchHead::effectFromLibrary) != 0) {
    // The icon lies at the control's own corner, cut where it leaves the screen.
    const int x = FieldOf(record, &TouchHead::x1), y = FieldOf(record, &TouchHead::y1);
    int w = 0, h = 0;
    DrawIcon(FieldOf(record, &TouchHead::effectLibrary), press, 1, x, y, &w, &h, 0);
    PostRegionUpdate(rc.left, rc.top, RectWidth(&rc), RectHeight(&rc));
    w = std::max(0, x + w - rc.left);
    h = std::max(0, y + h - rc.top);
    PostRegionUpdate(rc.left, rc.top, w, h);
    return;
  }
  DrawPagePictureRect(page, rc.left, rc.top, rc.left, rc.top, RectWidth(&rc), RectHeight(&rc));
  PostRegionUpdate(rc.left, rc.top, RectWidth(&rc), RectHeight(&rc));
}

}  // namespace

bool TouchArea(const EmuRecord* record, RectU16* area) {
  if (record == nullptr || uint16_t(FieldOf(record, &TouchHead::x1)) == 0xFFFF) return false;
  *area = ShownRect(record);
  return area->right > area->left && area->bottom > area->top;
}

void SetTouchHandler(int kind, ControlHandler handler) {
  if (kind >= 0 && kind < kTouchKindCount) g_touchHandlers[kind].store(handler);
}

ControlHandler GetTouchHandler(int kind) {
  return kind >= 0 && kind < kTouchKindCount ? g_touchHandlers[kind].load() : nullptr;
}

int TouchControl(EmuRecord* record, int code, int param1, int param2) {
  if (record == nullptr) return 0;
  const uint16_t type = FieldOf(record, &TouchHead::typeCode);
  const int kind = type & 0xFF;
  ControlHandler handler = (type >> 8) == 0xFE ? GetTouchHandler(kind) : GetSpecialHandler(kind);
  return handler != nullptr ? handler(record, code, param1, param2) : 0;
}

int IsDragTouchKind(const EmuRecord* record) {
  if (record == nullptr) return 0;
  const int kind = KindOf(record);
  return kind == kDragAdjust || kind == kPressSync || kind == kTurnAdjust;
}

void TouchPressEffect(EmuRecord* record, int code, int page) { PressEffect(record, code, page); }
void TouchPressEffect2(EmuRecord* record, int code, int page) { PressEffect(record, code, page); }

int PopupHitTest(int* x, int* y, EmuRecord* control, int* ox, int* oy) {
  *ox = 0;
  *oy = 0;
  if (control == nullptr) return 1;
  PopupPlace g;
  if (!PopupOf(control, &g)) return 1;
  *ox = g.x - g.left;
  *oy = g.y - g.top;
  if (*x < g.x || *y < g.y || *x >= g.x + (g.right - g.left) || *y >= g.y + (g.bottom - g.top)) return 0;
  *x = *x - g.x + g.left;
  *y = *y - g.y + g.top;
  return 1;
}
