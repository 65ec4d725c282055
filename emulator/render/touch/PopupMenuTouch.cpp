// The pop-up menu: a rectangle of the menu page shown over the screen, whose keys send the value
// written into the control's variable.
#include "emulator/state/EventQueue.h"
#include "emulator/state/RunState.h"
#include "emulator/render/controls/IconRender.h"
#include "emulator/project/IconLibrary.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/touch/TouchControls.h"
#include "emulator/render/controls/TouchFields.h"

using namespace touchf;
using tarn::PopMenuRecord;
using tarn::TextDispRecord;
using tarn::ValueDispRecord;
using tarn::VarIconRecord;

namespace {

// Opens a menu on release of its control and later takes the chosen key back as an EB_KEY message.
// Opening draws part of the menu page, makes that page current, records the control as the
// receiver of input and draws the display controls that meet the rectangle. Choosing writes the
// key into the control's variable, uploads it if the record asks for that, and requests the
// control's own page again.
struct Area {
  int left, top, right, bottom;
};

// Edges count as inside, so areas that merely touch overlap.
bool Overlap(const Area& a, const Area& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The area a display control of the menu page covers, by kind; false for kinds not drawn.
bool DisplayArea(const EmuRecord* r, Area* out) {
  switch (uint8_t(FieldOf(r, &tarn::DisplayHead::typeCode))) {
    case kVarIcon: {
      const int x = FieldOf(r, &VarIconRecord::x), y = FieldOf(r, &VarIconRecord::y);
      const int library = FieldOf(r, &VarIconRecord::library);
      int w = 0, h = 0;
      FirstIconSize(library, FieldOf(r, &VarIconRecord::iconAtMinimum), FieldOf(r, &VarIconRecord::iconAtMaximum), &w,
                    &h);
      *out = {x, y, x + w, y + h};
      return true;
    }
    case kValueDisp: {
      const int x = FieldOf(r, &ValueDispRecord::x), y = FieldOf(r, &ValueDispRecord::y);
      const int size = FieldOf(r, &ValueDispRecord::fontSize);
      const int decimals = FieldOf(r, &ValueDispRecord::decDigits);
      // Characters taken by the number: 3 integer and 2 decimal digits give 3 + 3 + 1 = 7, and a
      // unit length of 2 makes 9.
      int c = FieldOf(r, &ValueDispRecord::intDigits) + (decimals > 0 ? decimals + 1 : 0) + 1;
      c += FieldOf(r, &ValueDispRecord::unitLength);
      *out = {x, y, x + 2 * size, y + size * c};
      return true;
    }
    case kTextDisp:
      *out = {FieldOf(r, &TextDispRecord::box, 0), FieldOf(r, &TextDispRecord::box, 1),
              FieldOf(r, &TextDispRecord::box, 2), FieldOf(r, &TextDispRecord::box, 3)};
      return true;
    default:
      return false;
  }
}

void OpenMenu(EmuRecord* r) {
  const int page = FieldOf(r, &PopMenuRecord::menuPage);
  // A menu page the project does not have would leave the pop-up open with nothing to touch.
  if (!PageExists(page)) return;
  const int left = uint16_t(FieldOf(r, &PopMenuRecord::menuArea, 0));
  const int top = uint16_t(FieldOf(r, &PopMenuRecord::menuArea, 1));
  // menuArea holds left, top, right and bottom, so a span from 100 to 300 is 200 wide.
  const int width = uint16_t(FieldOf(r, &PopMenuRecord::menuArea, 2)) - left;
  const int height = uint16_t(FieldOf(r, &PopMenuRecord::menuArea, 3)) - top;
  if (width <= 0 || height <= 0) return;  // an empty menu: nothing to tap
  const int x = uint16_t(FieldOf(r, &PopMenuRecord::showX)), y = uint16_t(FieldOf(r, &PopMenuRecord::showY));
  DrawPagePictureRect(page, x, y, left, top, width, height);
  // The shared state changes only after the checks above have passed, so a menu that cannot be
  // shown leaves the current page and input control alone.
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
  RunUserFunction(uint32_t(FieldOf(r, &PopMenuRecord::userFunction)));
}

void Choose(EmuRecord* r, int key) {
  const uint16_t address = VarAddr(r);
  if (address != kNoAddress) {
    const int mode = KindWord(r);
    // The mode picks the part written: key 0x1234 stores 0x12 with mode 1 and 0x34 with mode 2,
    // while mode 19 sets bit 3 to the key's lowest bit, here 0. Other modes write nothing.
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
  // The menu page is the one left, the control's page the one to show.
  PostEBMessage(nullptr, EB_SHOW_PAGE, FieldOf(r, &PopMenuRecord::menuPage), PageOf(r));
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
