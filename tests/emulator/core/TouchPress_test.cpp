// The runtime thread's press and release of a hit control inside an open keyboard: the press
// effect drawn where the keyboard shows the control, undone from the keyboard's own page, and the
// pop-up's rejection of presses, moves and releases outside it.
#include "emulator/runtime/RuntimeThread.h"

#include "emulator/render/touch/InputControls.h"
#include "emulator/render/touch/TouchControls.h"
#include "emulator/render/touch/TouchDispatch.h"

#include "platform/window/EmuWindow.h"
#include "tests/emulator/render/RenderFixture.h"
#include "tests/support/RecordLayout.h"

namespace {

using namespace rfix;
using rtfix::Bytes;
using rtfix::Call;
using rtfix::g_calls;
using rtfix::XY;

class TouchPressTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    SetTouchHandler(kBaseTouch, rtfix::RecordingHandler);
    AddPage();
    AddPage();  // page 1: the pressed look
    tarn::ProjectPage* keyboard = AddPage();
    tarn::PutU16(Add(keyboard, 0xFE0F, "key", 100, 10, 150, 40)->bytes.data(), layout::touch::pressEffect, 1);
    Add(keyboard, 0xFE0F, "plain", 150, 10, 200, 40);
    // A key whose pressed look is icon 2 of library 0 (6 x 3 pixels).
    uint8_t* lib = Add(keyboard, 0xFE0F, "lib", 100, 40, 150, 50)->bytes.data();
    tarn::PutU16(lib, layout::touch::effectFromLibrary, 1);
    tarn::PutU16(lib, layout::touch::effectLibrary, 0);
    tarn::PutU16(lib, layout::touch::pressEffect, 2);
    // Page 0: a key with the pressed look of page 1 that switches to page 2, a memo beside it,
    // and two drag controls with the same pressed look.
    tarn::ProjectPage* p0 = static_cast<tarn::ProjectPage*>(ListGet(project_->pageList, 0));
    uint8_t* key = Add(p0, 0xFE0F, "switch", 10, 100, 60, 130)->bytes.data();
    tarn::PutU16(key, layout::touch::pressEffect, 1);
    tarn::PutU16(key, layout::touch::targetPage, 2);
    Add(p0, 0xA503, "memo", 60, 100, 110, 130);
    for (auto [name, x] : {std::pair{"d1", 200}, {"d2", 250}})
      tarn::PutU16(Add(p0, 0xFE03, name, x, 100, x + 50, 130)->bytes.data(), layout::touch::pressEffect, 1);
    SetTouchHandler(kDragAdjust, rtfix::RecordingHandler);
    Load();
    StageLibrary(3);
    ShowPage(0, 0);
    Events();
    for (int p = 0; p < 3; ++p) pages_.push_back(PagePixels(p));

    // The data-input control whose keyboard (page 2, rectangle 100,0 - 200,50) is shown at
    // (300, 200): screen points are moved by (-200, -200) onto the keyboard page.
    input_.bytes.assign(256, 0);
    tarn::PutU16(input_.data(), layout::touch::typeCode, 0xFE00);
    tarn::PutU16(input_.data(), layout::var_input::keyboardPage, 2);
    using layout::var_input::keyboardArea, layout::var_input::keyboardShow;
    for (auto [at, v] : {std::pair{keyboardArea, 100}, {keyboardArea + 2, 0}, {keyboardArea + 4, 200},
                         {keyboardArea + 6, 50}, {keyboardShow, 300}, {keyboardShow + 2, 200}})
      tarn::PutU16(input_.data(), at, uint16_t(v));
  }
  Bytes PagePixels(int page) {
    ShowPage(0, page);
    Events();
    Bytes rows = rtfix::Rows(g_ScreenImage);
    ShowPage(0, 0);
    Events();
    return rows;
  }
  // The keyboard of input_ open over page 0, as the data-input control leaves it.
  void OpenKeyboard() {
    ShowPage(0, 2);
    Events();
    Paint(0, 0, kW, kH, 0x0000);
    g_PreviousPage = 0;
    g_InputControl = &input_;
    g_PopupOpen = 1;
  }
  // The rectangle of the screen shows page `page` moved by (dx, dy).
  bool Shows(int page, int x, int y, int w, int h, int dx = 0, int dy = 0) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) {
        const size_t at = (size_t(j) * kW + i) * 2;
        if (Screen(i + dx, j + dy) != uint16_t(pages_[page][at] | pages_[page][at + 1] << 8)) return false;
      }
    return true;
  }
  std::vector<Bytes> pages_;
  EmuRecord input_;
};

// Inside an open keyboard the pressed look is drawn where the keyboard shows the control.
TEST_F(TouchPressTest, PressEffectInsideAnOpenKeyboard) {
  OpenKeyboard();
  Handle(EB_PRESS, kEmuMouseLeft, XY(320, 215));  // the keyboard page's (120, 15)
  EXPECT_TRUE(Shows(1, 100, 10, 50, 30, 200, 200));
  EXPECT_EQ(Screen(100, 10), 0x0000);  // nothing at the control's place on the page
  EXPECT_TRUE(g_calls.empty());
  Paint(0, 0, kW, kH, 0x0000);
  Handle(EB_RELEASE, 0, XY(320, 215));
  EXPECT_TRUE(Shows(2, 100, 10, 50, 30, 200, 200));
  EXPECT_EQ(g_calls, (std::vector<Call>{{"key", EB_RELEASE, 0, XY(120, 15)}}));
}

TEST_F(TouchPressTest, OpenKeyboardRejectsPointsOutsideIt) {
  OpenKeyboard();
  struct Step {
    int code, x, y;
    std::vector<Call> calls;
    bool pressed;  // a control is pressed afterwards
  } steps[] = {
      {EB_PRESS, 160, 15, {}, false},  // the keyboard page's point, but outside the keyboard
      {EB_PRESS, 360, 215, {{"plain", EB_PRESS, 0, XY(160, 15)}}, true},
      {EB_MOVE, 10, 10, {}, true},
      {EB_MOVE, 370, 220, {{"plain", EB_MOVE, 1, XY(170, 20)}}, true},
      {EB_RELEASE, 10, 10, {}, false},  // no handler gets it, but the touch is over
      {EB_RELEASE, 365, 215, {}, false},
      {EB_PRESS, 360, 215, {{"plain", EB_PRESS, 0, XY(160, 15)}}, true},
      {EB_RELEASE, 365, 215, {{"plain", EB_RELEASE, 0, XY(165, 15)}}, false},
  };
  for (const Step& s : steps) {
    g_calls.clear();
    Handle(s.code, s.code == EB_MOVE ? 1 : 0, XY(s.x, s.y));
    EXPECT_EQ(g_calls, s.calls) << s.code << " " << s.x << "," << s.y;
    EXPECT_EQ(g_PressedControl != nullptr, s.pressed) << s.code << " " << s.x << "," << s.y;
  }
}

// A plain key slid onto a special control keeps the touch: its release switches the page, which
// then shows whole.
TEST_F(TouchPressTest, PlainKeySlidOntoAMemoStillSwitchesThePage) {
  Handle(EB_PRESS, kEmuMouseLeft, XY(30, 110));
  EXPECT_TRUE(Shows(1, 10, 100, 50, 30));
  Handle(EB_MOVE, 1, XY(80, 110));
  Handle(EB_RELEASE, 0, XY(80, 110));
  EXPECT_EQ(g_calls, (std::vector<Call>{{"switch", EB_MOVE, 1, XY(80, 110)}, {"switch", EB_RELEASE, 0, XY(80, 110)}}));
  EXPECT_EQ(g_CurrentPage.load(), 2);
  Drain();
  EXPECT_EQ(rtfix::Rows(g_ScreenImage), pages_[2]);
}

// A drag control handed over to another loses its pressed look with its one release.
TEST_F(TouchPressTest, HandedOverDragControlShowsItsOwnPageAgain) {
  Handle(EB_PRESS, kEmuMouseLeft, XY(220, 110));
  EXPECT_TRUE(Shows(1, 200, 100, 50, 30));
  Handle(EB_MOVE, 1, XY(270, 110));
  EXPECT_EQ(g_calls, (std::vector<Call>{{"d1", EB_RELEASE, 1, XY(270, 110)}}));
  EXPECT_TRUE(Shows(0, 200, 100, 50, 30));
  EXPECT_TRUE(Shows(0, 250, 100, 50, 30));
  EXPECT_EQ(g_PressedControl, nullptr);
}

// The pop-up rules alike for the five pop-up kinds, each with the keyboard of page 2, rectangle
// (100, 0)-(200, 50), shown at (300, 200).
class PopupKindsTest : public TouchPressTest {
 protected:
  struct Kind {
    int kind;
    size_t page, area, x, y;
    ControlHandler handler;
  };
  static std::vector<Kind> Kinds() {
    using namespace layout;
    return {{0, var_input::keyboardPage, var_input::keyboardArea, var_input::keyboardShow, var_input::keyboardShow + 2,
             VarInputProc},
            {1, pop_menu::menuPage, pop_menu::menuArea, pop_menu::showX, pop_menu::showY, PopMenuProc},
            {4, rtc_setting::keyboardPage, rtc_setting::keyboardArea, rtc_setting::keyboardShow,
             rtc_setting::keyboardShow + 2, RtcSettingProc},
            {6, ascii_input::keyboardPage, ascii_input::keyboardArea, ascii_input::keyboardShow,
             ascii_input::keyboardShow + 2, AsciiInputProc},
            {153, gbk_input::keyboardPage, gbk_input::keyboardArea, gbk_input::keyboardShow, gbk_input::keyboardShow + 2,
             GbkInputProc}};
  }
  // input_ as a control of the kind; `right` is the source rectangle's right edge.
  void Make(const Kind& k, int right = 200) {
    input_.bytes.assign(256, 0);
    tarn::PutU16(input_.data(), layout::touch::typeCode, uint16_t(0xFE00 | k.kind));
    tarn::PutU16(input_.data(), layout::touch::varAddress, 0x0100);
    tarn::PutU16(input_.data(), k.page, 2);
    for (auto [at, v] : {std::pair{k.area, 100}, {k.area + 2, 0}, {k.area + 4, right}, {k.area + 6, 50}, {k.x, 300},
                         {k.y, 200}})
      tarn::PutU16(input_.data(), at, uint16_t(v));
    if (k.kind == 6) input_.bytes[layout::ascii_input::keyboardPosition] = 1;
  }
};

TEST_F(PopupKindsTest, PressedLookFollowsTheOpenPopupOfEveryKind) {
  for (const Kind& k : Kinds()) {
    SCOPED_TRACE(k.kind);
    Make(k);
    // A library icon is drawn at the key's place plus the offset and taken off there.
    OpenKeyboard();
    Handle(EB_PRESS, kEmuMouseLeft, XY(310, 245));  // the keyboard page's (110, 45)
    EXPECT_TRUE(Solid(300, 240, rfix::IconWidth(2), rfix::kIconHeight, rfix::IconColour(2)));
    EXPECT_EQ(Screen(100, 40), 0x0000);
    Handle(EB_RELEASE, 0, XY(310, 245));
    EXPECT_TRUE(Shows(2, 100, 40, 50, 10, 200, 200));
    EXPECT_EQ(g_calls, (std::vector<Call>{{"lib", EB_RELEASE, 0, XY(110, 45)}}));
    // A release outside the pop-up reaches no handler but still ends the press and its look.
    g_calls.clear();
    Handle(EB_PRESS, kEmuMouseLeft, XY(320, 215));
    EXPECT_TRUE(Shows(1, 100, 10, 50, 30, 200, 200));
    Handle(EB_RELEASE, 0, XY(10, 10));
    EXPECT_TRUE(Shows(2, 100, 10, 50, 30, 200, 200));
    EXPECT_EQ(g_PressedControl, nullptr);
    EXPECT_TRUE(g_calls.empty());
    ShowPage(0, 0);
    Events();
  }
}

// A pop-up whose keyboard rectangle is empty is not opened: nothing could close it.
TEST_F(PopupKindsTest, EmptySourceRectangleOpensNoPopup) {
  for (const Kind& k : Kinds()) {
    for (int right : {200, 100, 90}) {
      SCOPED_TRACE(testing::Message() << k.kind << " right " << right);
      Make(k, right);
      SetTouchHandler(k.kind, k.handler);
      TouchControl(&input_, EB_RELEASE, 0, XY(0, 0));
      EXPECT_EQ(g_PopupOpen.load(), right > 100 ? 1 : 0);
      EXPECT_EQ(g_InputControl.load(), right > 100 ? &input_ : nullptr);
      ShowPage(0, 0);
      Drain();
    }
  }
}

// The keyboard shows at x 300-399, y 200-249: each edge at its exact value and one past it.
TEST_F(TouchPressTest, KeyboardEdgesAtTheirExactBounds) {
  struct Case {
    int x, y;
    int inside;
    int pageX, pageY;  // the point afterwards
  } cases[] = {
      {300, 215, 1, 100, 15}, {299, 215, 0, 299, 215}, {399, 215, 1, 199, 15}, {400, 215, 0, 400, 215},
      {350, 200, 1, 150, 0},  {350, 199, 0, 350, 199}, {350, 249, 1, 150, 49}, {350, 250, 0, 350, 250},
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y, ox = 1, oy = 1;
    EXPECT_EQ(PopupHitTest(&x, &y, &input_, &ox, &oy), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(x, c.pageX) << c.x << "," << c.y;
    EXPECT_EQ(y, c.pageY) << c.x << "," << c.y;
    EXPECT_EQ(ox, 200) << c.x << "," << c.y;
    EXPECT_EQ(oy, 200) << c.x << "," << c.y;
  }
  // Through the press: the right edge reaches the keyboard's last column, one past it nothing.
  OpenKeyboard();
  Handle(EB_PRESS, 0, XY(400, 215));
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(g_PressedControl, nullptr);
  Handle(EB_PRESS, 0, XY(399, 215));
  EXPECT_EQ(g_calls, (std::vector<Call>{{"plain", EB_PRESS, 0, XY(199, 15)}}));
}

}  // namespace
