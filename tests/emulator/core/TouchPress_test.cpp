// The runtime thread's press and release of a hit control inside an open keyboard: the press
// effect drawn where the keyboard shows the control, undone from the keyboard's own page, and the
// pop-up's rejection of presses, moves and releases outside it.
#include "emulator/core/RuntimeThread.h"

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
    Load();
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
      {EB_RELEASE, 10, 10, {}, true},  // dropped: the control stays pressed
      {EB_RELEASE, 365, 215, {{"plain", EB_RELEASE, 0, XY(165, 15)}}, false},
  };
  for (const Step& s : steps) {
    g_calls.clear();
    Handle(s.code, s.code == EB_MOVE ? 1 : 0, XY(s.x, s.y));
    EXPECT_EQ(g_calls, s.calls) << s.code << " " << s.x << "," << s.y;
    EXPECT_EQ(g_PressedControl != nullptr, s.pressed) << s.code << " " << s.x << "," << s.y;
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
