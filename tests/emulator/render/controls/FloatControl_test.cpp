#include "emulator/render/controls/FloatControl.h"

#include <gtest/gtest.h>

#include <string>

#include "emulator/render/controls/RendererTable.h"
#include "emulator/runtime/RuntimeThread.h"
#include "emulator/script/ScriptMachine.h"
#include "emulator/state/SendFifo.h"
#include "tests/emulator/render/RenderFixture.h"
#include "tests/emulator/core/ScriptTestSupport.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/RecordLayout.h"

namespace {

using namespace layout;

constexpr uint16_t kIcon = 0x07E0;
constexpr int kSw = 800, kSh = 480;

// The floating control on an 800 x 480 screen with a 50 x 20 icon, driven by posted touch events.
class FloatControlTest : public rfix::RenderFixture {
 protected:
  // Page 0 holds the floating control at (left, top); page 1 is its target page.
  tarn::ControlRecord* Place(int left, int top) {
    tarn::ProjectPage* p0 = AddPage();
    AddPage();
    tarn::ControlRecord* f = Add(p0, 0xA504, "float", left, top, left + 50, top + 20);
    uint8_t* r = f->bytes.data();
    tarn::PutU16(r, float_text::library, 0);
    tarn::PutU16(r, float_text::icon, 0);
    r[float_text::fullScreen] = 1;
    tarn::PutU16(r, special::varAddress, 0x0100);
    tarn::PutU16(r, float_text::keyValue, 0x1234);
    tarn::PutU16(r, special::autoUpload, 1);
    tarn::PutU16(r, special::targetPage, 1);
    return f;
  }
  void Start() {
    project_->record.screenWidth = kSw;
    project_->record.screenHeight = kSh;
    for (int n = 0; n < 2; ++n)
      ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/Tarn_Pic/" + std::to_string(n) + ".bmp",
                                  rtfix::Bmp24(kSw, kSh, n)));
    Load();
    ASSERT_EQ(CreateScreenImages(kSw, kSh), 1);
    ImageLibraryWriter w;
    ImageRecord* icon = CreatImage(50, 20, 2);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 50; ++x) {
        icon->cptr[y * icon->stride + x * 2] = uint8_t(kIcon);
        icon->cptr[y * icon->stride + x * 2 + 1] = uint8_t(kIcon >> 8);
      }
    ASSERT_TRUE(w.Add(*icon));
    ReleaseImage(&icon);
    // Icon 1 is wider than the screen.
    icon = CreatImage(kSw + 100, 20, 2);
    ASSERT_TRUE(w.Add(*icon));
    ReleaseImage(&icon);
    ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/Tarn_Res/0_icons.ilib", w.Bytes()));
    IconLibSetList({"0_icons.ilib"});
    InstallDisplayRenderers();
    ShowPage(0, 0);
    Events();
  }
  EmuRecord* Float() { return static_cast<EmuRecord*>(ListGet(EmuGetPage(0)->specialList, 0)); }
  std::array<int, 4> Rect() {
    const uint8_t* d = Float()->data();
    return {int16_t(tarn::GetU16(d, place::x1)), int16_t(tarn::GetU16(d, place::y1)),
            int16_t(tarn::GetU16(d, place::x2)), int16_t(tarn::GetU16(d, place::y2))};
  }
  void Post(int code, int x, int y) {
    PostEBMessage(nullptr, code, 0, rtfix::XY(x, y));
    Drain();
  }
  std::vector<rtfix::Bytes> Sent() {
    std::vector<rtfix::Bytes> out;
    uint8_t buf[kSendMessageBytes];
    while (int n = EmuSendPop(buf)) out.emplace_back(buf, buf + n);
    return out;
  }
  // The icon fills the 50 x 20 rectangle at (x, y).
  static bool IconAt(int x, int y) { return Solid(x, y, 50, 20, kIcon); }
};

TEST_F(FloatControlTest, PageShowKeepsTheIconOnScreen) {
  Place(780, 100);
  Start();
  EXPECT_EQ(Rect(), (std::array<int, 4>{750, 100, 800, 120}));
  EXPECT_TRUE(IconAt(750, 100));
  // The pinned control can still be dragged: its touch area is the icon's.
  Post(EB_PRESS, 760, 110);
  Post(EB_MOVE, 740, 115);
  EXPECT_EQ(Rect(), (std::array<int, 4>{730, 105, 780, 125}));
}

TEST_F(FloatControlTest, DragMovesTheIconAndPinsItAtTheEdges) {
  Place(100, 100);
  Start();
  Post(EB_PRESS, 100 + 10, 100 + 10);
  ConsoleCapture console;
  Handle(EB_MOVE, 0, rtfix::XY(120, 105));  // its region updates stay queued
  const std::string trace = console.Text();
  EXPECT_EQ(trace,
            "m_PStruFloatControl.xs = 110,ys == 95, xe == 160, ye == 115,mouseDwnX = 120,mouseDwnY = 105, "
            "xxx == 120.yyy == 105\n");
  EXPECT_EQ(Rect(), (std::array<int, 4>{110, 95, 160, 115}));
  EXPECT_TRUE(IconAt(110, 95));
  EXPECT_TRUE(ShowsBack(100, 115, 10, 5));  // the place it left shows the page again
  EXPECT_EQ(Posted(), (rfix::Box4{100, 95, 160, 120}));

  // Past the left edge: Left stays 0. A move to the last move point moves nothing.
  Post(EB_MOVE, 0, 105);
  EXPECT_EQ(Rect(), (std::array<int, 4>{0, 95, 50, 115}));
  Post(EB_MOVE, 0, 105);
  EXPECT_EQ(Rect(), (std::array<int, 4>{0, 95, 50, 115}));
  EXPECT_EQ(g_ClickFlag.load(), 1);
  // Released away from the press point: the key value is written, the page stays.
  Post(EB_RELEASE, 0, 105);
  EXPECT_EQ(ReadVarUInt16(0x0100), 0x1234);
  EXPECT_EQ(g_CurrentPage.load(), 0);
  EXPECT_TRUE(IconAt(0, 95));
}

TEST_F(FloatControlTest, AClickWritesTheKeyValueReportsItAndSwitchesPage) {
  Place(100, 100);
  Start();
  Post(EB_PRESS, 120, 110);
  Post(EB_RELEASE, 120, 110);
  EXPECT_EQ(ReadVarUInt16(0x0100), 0x1234);
  EXPECT_EQ(Sent(), (std::vector<rtfix::Bytes>{{0x5A, 0xA5, 0x06, 0x83, 0x01, 0x00, 0x01, 0x12, 0x34}}));
  EXPECT_EQ(g_CurrentPage.load(), 1);
  EXPECT_EQ(g_ClickFlag.load(), 0);  // taken by the page switch
}

TEST_F(FloatControlTest, KeyFromAVariableWriteModesAndAFixedIcon) {
  tarn::ControlRecord* f = Place(100, 100);
  uint8_t* r = f->bytes.data();
  tarn::PutU16(r, float_text::keyIsAddress, 1);
  tarn::PutU16(r, float_text::keyValue, 0x2000);
  r[float_text::fullScreen] = 0;
  tarn::PutU16(r, special::autoUpload, 0);
  tarn::PutU16(r, special::targetPage, 0xFFFF);
  Start();
  WriteVarInt16(0x2000, 0xBEEF);
  Post(EB_PRESS, 120, 110);
  Post(EB_MOVE, 140, 130);  // not draggable: nothing moves
  EXPECT_EQ(Rect(), (std::array<int, 4>{100, 100, 150, 120}));
  Post(EB_RELEASE, 140, 130);
  EXPECT_EQ(ReadVarUInt16(0x0100), 0xBEEF);
  EXPECT_TRUE(Sent().empty());
  // Write mode 0x13 sets bit 3 from bit 3 of the word at the key address.
  WriteVarInt16(0x0100, 0);
  tarn::PutU16(Float()->data(), special::writeMode, 0x13);
  WriteVarInt16(0x2000, 0x0008);
  Post(EB_PRESS, 120, 110);
  Post(EB_RELEASE, 120, 110);
  EXPECT_EQ(ReadVarUInt16(0x0100), 0x0008);
  EXPECT_EQ(g_CurrentPage.load(), 0);
}

TEST_F(FloatControlTest, APressEffectStillGivesTheDragItsStart) {
  tarn::ControlRecord* f = Place(100, 100);
  tarn::PutU16(f->bytes.data(), special::pressEffect, 1);  // the pressed look from page 1's picture
  Start();
  Post(EB_PRESS, 110, 110);
  Post(EB_MOVE, 115, 112);
  EXPECT_EQ(Rect(), (std::array<int, 4>{105, 102, 155, 122}));
}

// The release runs the script function, also when there is no variable to write.
TEST_F(FloatControlTest, TheReleaseRunsItsFunctionWithOrWithoutAVariable) {
  tarn::ControlRecord* f = Place(100, 100);
  tarn::PutU16(f->bytes.data(), float_text::userFunction16, 1);
  tarn::PutU16(f->bytes.data(), special::targetPage, 0xFFFF);
  Start();
  LoadSource("FUNC,first\nINC,M1\nRET\nFUNC,second\nINC,M2\nRET\n");
  Post(EB_PRESS, 120, 110);
  Post(EB_RELEASE, 120, 110);
  EXPECT_EQ(ReadVarUInt16(0x0100), 0x1234);
  EXPECT_EQ(ReadVarUInt16(2), 1);
  EXPECT_EQ(ReadVarUInt16(1), 0);
  EXPECT_EQ(Sent().size(), 1u);

  // Variable 0xFFFF: nothing written, nothing reported, the function still runs.
  WriteVarInt16(0x0100, 0);
  tarn::PutU16(Float()->data(), special::varAddress, 0xFFFF);
  Post(EB_PRESS, 120, 110);
  Post(EB_RELEASE, 120, 110);
  EXPECT_EQ(ReadVarUInt16(2), 2);
  EXPECT_EQ(ReadVarUInt16(0x0100), 0);
  EXPECT_EQ(ReadVarUInt16(0xFFFF), 0);
  EXPECT_TRUE(Sent().empty());
  ClearOsScript();
}

// An icon wider than the screen starts at Left 0, where a press reaches it; its rectangle runs
// past the screen's right edge, so moves leave it where it is.
TEST_F(FloatControlTest, AnIconWiderThanTheScreenIsPinnedAtZeroAndIgnoresMoves) {
  tarn::ControlRecord* f = Place(100, 100);
  tarn::PutU16(f->bytes.data(), float_text::icon, 1);
  Start();
  EXPECT_EQ(Rect(), (std::array<int, 4>{0, 100, kSw + 100, 120}));
  Post(EB_PRESS, 100, 110);
  Post(EB_MOVE, 150, 130);
  EXPECT_EQ(Rect(), (std::array<int, 4>{0, 100, kSw + 100, 120}));
  Post(EB_RELEASE, 100, 110);
  EXPECT_EQ(ReadVarUInt16(0x0100), 0x1234);
  EXPECT_EQ(g_CurrentPage.load(), 1);
}

}  // namespace
