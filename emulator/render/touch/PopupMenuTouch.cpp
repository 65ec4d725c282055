// The pop-up menu: a rectangle of the menu page shown over the screen, whose keys send the value
// written into the control's variable.
#include "emulator/core/EventQueue.h"
#include "emulator/core/RuntimeThread.h"
#include "emulator/render/draw/IconLibrary.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/touch/TouchControls.h"
#include "emulator/render/touch/TouchFields.h"

using namespace touchf;

namespace {

constexpr int kMenuPage = 178;  // i16
constexpr int kMenuArea = 180;  // 4 x u16
constexpr int kMenuX = 188;
constexpr int kMenuY = 192;
constexpr int kMenuFunction = 196;  // u32
constexpr int kIconSearchLimit = 256;  // icon numbers tried for a VAR_ICON's size

struct Area {
  int left, top, right, bottom;
};

bool Overlap(const Area& a, const Area& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The area a display control of the menu page covers, by kind; false for kinds not drawn.
bool DisplayArea(const EmuRecord* r, Area* out) {
  switch (U8(r, 166)) {
    case kVarIcon: {
      const int x = I16(r, 180), y = I16(r, 182);
      const int library = U8(r, 192);
      int w = 0, h = 0;
      int first = I16(r, 188);
      const int last = I16(r, 190);
      if (first < 0) first = 0;
      for (int n = first; n < last && n < first + kIconSearchLimit; ++n) {
        if (ImageRecord* icon = GetIconImage(library, n)) {
          w = icon->width;
          h = icon->height;
          FreeIconImage(icon);
          break;
        }
      }
      *out = {x, y, x + w, y + h};
      return true;
    }
    case kValueDisp: {
      const int x = I16(r, 180), y = I16(r, 182), size = U8(r, 187);
      const int decimals = U8(r, 190);
      int c = U8(r, 189) + (decimals > 0 ? decimals + 1 : 0) + 1;
      if (U8(r, 192) != 0) c += U8(r, 192);
      *out = {x, y, x + 2 * size, y + size * c};
      return true;
    }
    case kTextDisp:
      *out = {I16(r, 186), I16(r, 188), I16(r, 190), I16(r, 192)};
      return true;
    default:
      return false;
  }
}

void OpenMenu(EmuRecord* r) {
  const int page = I16(r, kMenuPage);
  // A menu page the project does not have would leave the pop-up open with nothing to touch.
  if (!PageExists(page)) return;
  const int left = U16(r, kMenuArea), top = U16(r, kMenuArea + 2);
  const int width = U16(r, kMenuArea + 4) - left, height = U16(r, kMenuArea + 6) - top;
  const int x = U16(r, kMenuX), y = U16(r, kMenuY);
  DrawPagePictureRect(page, x, y, left, top, width, height);
  g_PreviousPage.store(PageOf(r));
  g_CurrentPage.store(page);
  g_InputControl.store(r);
  g_PopupOpen.store(1);
  KeepRenderInBackground(0, 0, ScreenWidth(), ScreenHeight());
  const Area popup = {x, y, x + width, y + height};
  if (EmuPage* p = EmuGetPage(page)) {
    for (ListNode* n = p->displayList; n != nullptr; n = n->next) {
      auto* control = static_cast<EmuRecord*>(n->data);
      Area a;
      if (DisplayArea(control, &a) && Overlap(a, popup)) DispControl(control, kDispPoll);
    }
  }
  RunUserFunction(U32(r, kMenuFunction));
}

void Choose(EmuRecord* r, int key) {
  const uint16_t address = VarAddr(r);
  if (address != kNoAddress) {
    const int mode = I16(r, kDataMode);
    if (mode == 0)
      WriteVarInt16(address, key);
    else if (mode == 1)
      WriteVarHighByte(address, (key >> 8) & 0xFF);
    else if (mode == 2)
      WriteVarLowByte(address, key & 0xFF);
    else if (mode >= 16 && mode <= 31)
      WriteVarBit(address, mode & 0xF, key & 1);
  }
  if (AutoUpload(r)) UploadWord(r, address);
  PostEBMessage(nullptr, EB_SHOW_PAGE, I16(r, kMenuPage), PageOf(r));
}

}  // namespace

int PopMenuProc(EmuRecord* record, int code, int, int p2) {
  if (record == nullptr) return 0;
  if (code == EB_RELEASE)
    OpenMenu(record);
  else if (code == EB_KEY)
    Choose(record, p2);
  return 0;
}
