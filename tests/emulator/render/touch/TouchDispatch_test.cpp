#include "emulator/render/touch/TouchDispatch.h"

#include <gtest/gtest.h>

#include <vector>

#include "emulator/render/touch/HandlerTable.h"
#include "emulator/runtime/RuntimeThread.h"
#include "tests/emulator/render/RenderFixture.h"
#include "tests/support/RecordLayout.h"

namespace {

using namespace rfix;
using rtfix::XY;

// The page picture's pixel as the screen holds it (RGB565).
uint16_t PagePixel(int page, int x, int y) {
  uint8_t bgr[3];
  rtfix::Colour(page, x, y, bgr);
  return uint16_t((bgr[2] >> 3) << 11 | (bgr[1] >> 2) << 5 | (bgr[0] >> 3));
}

class TouchDispatchTest : public RenderFixture {
 protected:
  // Page 0 and page 1 (the pressed look); the controls are added by the test before Start.
  void SetUp() override {
    RenderFixture::SetUp();
    p0_ = AddPage();
    AddPage();
  }
  void Start() {
    Load();
    StageLibrary(3);
    InstallTouchHandlers();
    ShowPage(0, 0);
    Events();
  }
  EmuRecord* Touch(int index) { return static_cast<EmuRecord*>(ListGet(EmuGetPage(0)->touchList, index)); }
  // The region updates posted since the last call, each as (left, top, right, bottom).
  std::vector<Box4> Regions() {
    std::vector<Box4> out;
    EBMessage e{};
    while (GetEBMessage(&e) == 1) {
      if (e.code != EB_REGION) continue;
      for (RegionRect* n = e.regions; n != nullptr; n = n->next) {
        out.push_back({n->rc.left, n->rc.top, n->rc.right, n->rc.bottom});
        if (n->next == e.regions) break;
      }
      FreeRegionList(e.regions);
    }
    return out;
  }
  static bool ShowsPage(int page, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (Screen(x, y) != PagePixel(page, x, y)) return false;
    return true;
  }
  tarn::ProjectPage* p0_ = nullptr;
};

TEST_F(TouchDispatchTest, PressEffectFromThePressedPageAndBack) {
  tarn::ControlRecord* key = Add(p0_, 0xFE05, "key", 10, 10, 60, 40);
  tarn::PutU16(key->bytes.data(), layout::touch::pressEffect, 1);
  tarn::PutU16(key->bytes.data(), layout::touch::varAddress, 0x0200);
  tarn::PutU16(key->bytes.data(), layout::button_return::keyValue, 0x55);
  Start();
  ASSERT_TRUE(ShowsPage(0, 10, 10, 60, 40));
  // The press shows the pressed look; the key's handler waits for the release.
  Handle(EB_PRESS, 0, XY(20, 20));
  EXPECT_TRUE(ShowsPage(1, 10, 10, 60, 40));
  EXPECT_TRUE(ShowsPage(0, 60, 10, 61, 40));
  EXPECT_EQ(Regions(), (std::vector<Box4>{{10, 10, 60, 40}}));
  EXPECT_EQ(ReadVarUInt16(0x0200), 0);
  Handle(EB_RELEASE, 0, XY(20, 20));
  EXPECT_TRUE(ShowsPage(0, 10, 10, 60, 40));
  EXPECT_EQ(ReadVarUInt16(0x0200), 0x55);

  // The effect alone, by its codes: 522 from the page argument, 524 back from the control's page.
  Events();
  TouchPressEffect(Touch(0), EB_PRESS, 1);
  EXPECT_TRUE(ShowsPage(1, 10, 10, 60, 40));
  EXPECT_EQ(Regions(), (std::vector<Box4>{{10, 10, 60, 40}}));
  TouchPressEffect(Touch(0), EB_RELEASE, 0);
  EXPECT_TRUE(ShowsPage(0, 10, 10, 60, 40));
  EXPECT_EQ(Regions(), (std::vector<Box4>{{10, 10, 60, 40}}));
  TouchPressEffect(Touch(0), EB_MOVE, 1);  // other codes: nothing
  EXPECT_TRUE(ShowsPage(0, 10, 10, 60, 40));
  EXPECT_TRUE(Regions().empty());
}

// A control reaching past the screen's left edge shows its pressed look on its part on the screen.
TEST_F(TouchDispatchTest, PressEffectOfAControlPastTheLeftEdge) {
  tarn::ControlRecord* key = Add(p0_, 0xFE05, "key", -20, 10, 30, 40);
  tarn::PutU16(key->bytes.data(), layout::touch::pressEffect, 1);
  Start();
  Handle(EB_PRESS, 0, XY(0, 20));
  EXPECT_TRUE(ShowsPage(1, 0, 10, 30, 40));
  EXPECT_TRUE(ShowsPage(0, 30, 10, 31, 40));
  EXPECT_EQ(Regions(), (std::vector<Box4>{{0, 10, 30, 40}}));
  Handle(EB_RELEASE, 0, XY(0, 20));
  EXPECT_TRUE(ShowsPage(0, 0, 10, 30, 40));
  EXPECT_EQ(Regions(), (std::vector<Box4>{{0, 10, 30, 40}}));
}

TEST_F(TouchDispatchTest, PressEffectFromTheLibraryIcon) {
  tarn::ControlRecord* key = Add(p0_, 0xFE05, "key", 10, 10, 60, 40);
  tarn::PutU16(key->bytes.data(), layout::touch::effectFromLibrary, 1);
  tarn::PutU16(key->bytes.data(), layout::touch::effectLibrary, 0);
  tarn::PutU16(key->bytes.data(), layout::touch::pressEffect, 2);  // icon 2: 6 x 3 pixels
  tarn::PutU16(key->bytes.data(), layout::touch::varAddress, 0x0200);
  tarn::PutU16(key->bytes.data(), layout::button_return::keyValue, 0x55);
  Start();
  // Through the runtime: the icon at the control's corner, no press for the handler.
  Handle(EB_PRESS, 0, XY(20, 20));
  EXPECT_TRUE(Solid(10, 10, IconWidth(2), kIconHeight, IconColour(2)));
  EXPECT_TRUE(ShowsPage(0, 10 + IconWidth(2), 10, 60, 40));
  EXPECT_TRUE(ShowsPage(0, 10, 10 + kIconHeight, 60, 40));
  EXPECT_EQ(ReadVarUInt16(0x0200), 0);
  Handle(EB_RELEASE, 0, XY(20, 20));
  EXPECT_TRUE(ShowsPage(0, 10, 10, 60, 40));  // the release restores the control's own page
  EXPECT_EQ(ReadVarUInt16(0x0200), 0x55);

  // The effect alone posts the control's rectangle and the icon's: with a control 4 x 10 and the
  // icon 6 x 3, only both together reach (16, 20).
  tarn::PutU16(Touch(0)->bytes.data(), layout::place::x2, 14);
  tarn::PutU16(Touch(0)->bytes.data(), layout::place::y2, 20);
  Events();
  TouchPressEffect(Touch(0), EB_PRESS, 0);
  EXPECT_TRUE(Solid(10, 10, IconWidth(2), kIconHeight, IconColour(2)));
  EXPECT_EQ(Posted(), (Box4{10, 10, 10 + IconWidth(2), 20}));
  // Without a press icon the switch draws nothing.
  tarn::PutU16(Touch(0)->bytes.data(), layout::touch::pressEffect, 0xFFFF);
  ShowPage(0, 0);
  Events();
  TouchPressEffect(Touch(0), EB_PRESS, 0);
  EXPECT_TRUE(ShowsPage(0, 10, 10, 60, 40));
  EXPECT_TRUE(Regions().empty());
}

// Touch kinds without a handler (parameter set, file operation, music player, password) cover
// their area: a tap on them reaches nothing, not even the key underneath.
TEST_F(TouchDispatchTest, KindsWithoutAHandlerSwallowTaps) {
  for (uint16_t code : {0xFE07, 0xFE17, 0xFE20, 0xFE21}) Add(p0_, code, "inert", 10, 10, 60, 40);
  tarn::ControlRecord* key = Add(p0_, 0xFE05, "key", 10, 10, 200, 40);
  tarn::PutU16(key->bytes.data(), layout::touch::varAddress, 0x0200);
  tarn::PutU16(key->bytes.data(), layout::button_return::keyValue, 0x55);
  Start();
  ASSERT_EQ(ListCount(EmuGetPage(0)->touchList), 5);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(GetTouchHandler(Touch(i)->kind), nullptr);
    // Each inert area takes the tap in turn: the ones before it are moved aside.
    for (int j = 0; j < 4; ++j) tarn::PutU16(Touch(j)->bytes.data(), layout::place::x1, j == i ? 10 : 0xFFFF);
    Handle(EB_PRESS, 0, XY(20, 20));
    Handle(EB_RELEASE, 0, XY(20, 20));
    Drain();
    EXPECT_EQ(ReadVarUInt16(0x0200), 0) << i;
  }
  Handle(EB_PRESS, 0, XY(100, 20));  // beside them the key works
  Handle(EB_RELEASE, 0, XY(100, 20));
  Drain();
  EXPECT_EQ(ReadVarUInt16(0x0200), 0x55);
}

}  // namespace
