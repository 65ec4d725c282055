#include "emulator/render/controls/RotateRender.h"

#include "emulator/state/EmuClock.h"
#include "emulator/state/PanelClock.h"
#include "emulator/state/VarMemory.h"

#include <cstdlib>
#include "tests/emulator/render/RenderFixture.h"

namespace {

using namespace rfix;
using namespace layout;

constexpr uint16_t kBody = 0x39E7, kTip = 0xF800, kKey = 0x07E0;

// A 9 x 9 needle: body colour with a tip at (4, 1), pivot (4, 4); `key` kind 2 (pixels high
// byte first) with the corners in the key colour.
ImageRecord* Needle(bool keyed) {
  ImageRecord* img = CreatImage(9, 9, 2);
  img->kind = keyed ? 2 : 0;
  img->key = kKey;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      uint16_t c = (x == 4 && y == 1) ? kTip : kBody;
      if (keyed && (x < 3 || x > 5) && (y < 3 || y > 5)) c = kKey;
      uint8_t* p = img->cptr + y * img->stride + x * 2;
      p[0] = uint8_t(keyed ? c >> 8 : c);
      p[1] = uint8_t(keyed ? c : c >> 8);
    }
  return img;
}

// A narrow keyed hand: only column 4, rows 1..4, is drawn, its tip (4, 1) in `tip`.
ImageRecord* Hand(uint16_t tip) {
  ImageRecord* img = Needle(true);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      const uint16_t c = x != 4 || y < 1 || y > 4 ? kKey : y == 1 ? tip : kBody;
      img->cptr[y * img->stride + x * 2] = uint8_t(c >> 8);
      img->cptr[y * img->stride + x * 2 + 1] = uint8_t(c);
    }
  return img;
}

class RotateRenderTest : public RenderFixture {
 protected:
  // The fixed-point sampling smears a one-pixel mark over its neighbours and the truncated pivot
  // moves a half turn by up to two pixels: true when the pixel closest in colour to `colour`
  // within 8 pixels of (cx, cy) lies within two pixels of (x, y).
  static bool MarkNear(int cx, int cy, uint16_t colour, int x, int y) {
    auto channels = [](uint16_t c, int* r, int* g, int* b) {
      *r = c >> 11;
      *g = (c >> 5) & 63;
      *b = c & 31;
    };
    int best = -1, bx = 0, by = 0;
    for (int j = cy - 8; j <= cy + 8; ++j)
      for (int i = cx - 8; i <= cx + 8; ++i) {
        if (i < 0 || j < 0) continue;
        int r0, g0, b0, r1, g1, b1;
        channels(Screen(i, j), &r0, &g0, &b0);
        channels(colour, &r1, &g1, &b1);
        const int d = (r0 - r1) * (r0 - r1) + (g0 - g1) * (g0 - g1) + (b0 - b1) * (b0 - b1);
        if (best < 0 || d < best) {
          best = d;
          bx = i;
          by = j;
        }
      }
    return std::abs(bx - x) <= 2 && std::abs(by - y) <= 2;
  }
  // A rotating icon centred at (200, 100): the needle (library "needle.ilib") turned about (4, 4)
  // by the word at 0x50.
  void StageNeedle(EmuRecord* r) {
    Stage(0);
    ImageRecord* needle = Needle(false);
    ImageLibraryWriter lib;
    ASSERT_TRUE(lib.Add(*needle));
    ReleaseImage(&needle);
    ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/Tarn_Res/needle.ilib", lib.Bytes()));
    IconLibSetList({"needle.ilib"});
    MakeRecord(*r, kIconRotate, 200, 100, 210, 110);
    Put(*r, display::varAddress, 0x50);
    Put(*r, icon_rotate::centerX, 4);
    Put(*r, icon_rotate::centerY, 4);
  }
  // A dial clock at (300, 150) whose hands turn about (4, 4), over the library "hands.ilib" of two
  // icons: 0 a fully keyed blank (draws nothing), 1 a hand.
  void StageClock(EmuRecord* r) {
    Stage(0);
    ImageLibraryWriter lib;
    ImageRecord* blank = Hand(kKey);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) {
        blank->cptr[y * blank->stride + x * 2] = uint8_t(kKey >> 8);
        blank->cptr[y * blank->stride + x * 2 + 1] = uint8_t(kKey);
      }
    ImageRecord* hand = Hand(kTip);
    ASSERT_TRUE(lib.Add(*blank));
    ASSERT_TRUE(lib.Add(*hand));
    ReleaseImage(&blank);
    ReleaseImage(&hand);
    ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/Tarn_Res/hands.ilib", lib.Bytes()));
    IconLibSetList({"hands.ilib"});
    MakeRecord(*r, kRtcClock, 300, 150, 310, 160);
    Put(*r, rtc_clock::centerX, 300);
    Put(*r, rtc_clock::centerY, 150);
    for (size_t center : {rtc_clock::hourCenter, rtc_clock::minuteCenter, rtc_clock::secondCenter}) {
      Put(*r, center, 4);
      Put(*r, center + 2, 4);
    }
  }
  // Hand `shown` (0 hour, 1 minute, 2 second) is the hand icon, the other two the blank.
  static void ShowOnly(EmuRecord& r, int shown) {
    const size_t icons[3] = {rtc_clock::hourIcon, rtc_clock::minuteIcon, rtc_clock::secondIcon};
    for (int k = 0; k < 3; ++k) Put(r, icons[k], k == shown ? 1 : 0);
  }
  static void SetClock(int hour, int minute, int second) {
    EmuLocalTime t{};
    t.year = 2024;
    t.month = 3;
    t.day = 9;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    EmuManualClockStart(t, 0);
    ClockRefresh();
  }
};

TEST_F(RotateRenderTest, QuarterTurnsPlaceTheTip) {
  Stage(0);
  ImageRecord* needle = Needle(false);
  struct Case {
    float angle;     // counter-clockwise
    int tipX, tipY;  // relative to the centre
  } cases[] = {{360, 0, -3}, {0, 0, -3}, {270, 3, 0}, {180, 0, 3}, {90, -3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    ShowPage(0, 0);
    RotateIconToScreen(needle, c.angle, 100, 100, 4, 4);
    EXPECT_TRUE(MarkNear(100, 100, kTip, 100 + c.tipX, 100 + c.tipY));
    EXPECT_EQ(Screen(100, 100), kBody);
    EXPECT_EQ(Screen(100 - c.tipX, 100 - c.tipY), kBody);  // the opposite side has no tip
  }
  ReleaseImage(&needle);
}

TEST_F(RotateRenderTest, KeyColourLeavesTheBackground) {
  Stage(0);
  ImageRecord* needle = Needle(true);
  ShowPage(0, 0);
  RotateIconToScreen(needle, 360, 100, 100, 4, 4);
  EXPECT_TRUE(MarkNear(100, 100, kTip, 100, 97));  // high-byte-first pixels read in their own order
  EXPECT_EQ(Screen(100, 100), kBody);
  EXPECT_EQ(Screen(97, 97), Back(97, 97));  // all four neighbours keyed
  // Near the top-left corner nothing is written outside the screen.
  RotateIconToScreen(needle, 180, 1, 1, 4, 4);
  EXPECT_TRUE(MarkNear(1, 1, kTip, 1, 4));
  ReleaseImage(&needle);
}

TEST_F(RotateRenderTest, RotatingIconFollowsTheValue) {
  EmuRecord r;
  StageNeedle(&r);
  Put(r, icon_rotate::endValue, 100);  // values 0..100
  Put(r, icon_rotate::endAngle, 720);  // half degrees 0..720
  struct Case {
    int type, word;
    int tipX, tipY;  // 99: nothing drawn
  } cases[] = {
      {0, 0, 0, -3},   {0, 25, 3, 0},    {0, 50, 0, 3},  {0, 75, -3, 0}, {0, 100, 0, -3},
      {0, 101, 99, 0}, {0, -1, 99, 0},   {1, 0x1900, 3, 0}, {2, 0x1219, 3, 0}, {3, 25, 99, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.word);
    ShowPage(0, 0);
    Paint(200, 97, 201, 98, 0x1234);  // an older picture at the upright tip
    Posted();
    r.bytes[icon_rotate::varPart] = uint8_t(c.type);
    WriteVarInt16(0x50, c.word);
    IconRotateDisp(&r, 0);
    if (c.tipX == 99) {
      EXPECT_EQ(Screen(200, 97), 0x1234);
      EXPECT_EQ(Posted(), (Box4{0, 0, 0, 0}));
      continue;
    }
    EXPECT_TRUE(MarkNear(200, 100, kTip, 200 + c.tipX, 100 + c.tipY));
    // The box of side 2 x diagonal (25) around the centre is restored and reported.
    EXPECT_EQ(Posted(), (Box4{200 - 12, 100 - 12, 200 + 13, 100 + 13}));
  }
  // A sweep through 0: the end angle is raised by 720 and kept.
  Put(r, icon_rotate::startAngle, 600);
  Put(r, icon_rotate::endAngle, 120);
  r.bytes[icon_rotate::varPart] = 0;
  WriteVarInt16(0x50, 0);
  IconRotateDisp(&r, 0);
  EXPECT_EQ(tarn::GetU16(r.data(), icon_rotate::endAngle), 840);
}

TEST_F(RotateRenderTest, DialClockHands) {
  EmuRecord r;
  StageClock(&r);
  // 15:00:45: hour hand to the right, minute hand up, second hand to the left.
  SetClock(15, 0, 45);
  struct Case {
    const char* name;
    int shown;  // which of the three hands is icon 1
    int tipX, tipY;
  } cases[] = {{"hour", 0, 303, 150}, {"minute", 1, 300, 147}, {"second", 2, 297, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowOnly(r, c.shown);
    ShowPage(0, 0);
    Posted();
    RtcClockDisp(&r, 0);
    EXPECT_TRUE(MarkNear(300, 150, kTip, c.tipX, c.tipY));
    EXPECT_EQ(Posted(), (Box4{300 - 12, 150 - 12, 300 + 13, 150 + 13}));
  }
  // A missing hand draws nothing.
  Put(r, rtc_clock::secondIcon, 7);
  ShowPage(0, 0);
  Posted();
  RtcClockDisp(&r, 0);
  EXPECT_EQ(Posted(), (Box4{0, 0, 0, 0}));
  EXPECT_TRUE(ShowsBack(290, 140, 20, 20));
}

TEST_F(RotateRenderTest, ClockAtHalfPastThreeAndAlphaIcons) {
  EmuRecord r;
  StageClock(&r);
  // 15:30:45: the hour hand at 255 (105 degrees clockwise), the minute hand down, the second hand
  // to the left.
  SetClock(15, 30, 45);
  // Each hand is drawn as the icon turned by its angle alone would be.
  auto box = [] { return rtfix::Rows(g_ScreenImage); };
  const int angles[3] = {255, 180, 90};
  for (int shown = 0; shown < 3; ++shown) {
    SCOPED_TRACE(shown);
    ShowOnly(r, shown);
    ShowPage(0, 0);
    Posted();
    RtcClockDisp(&r, 0);
    EXPECT_EQ(Posted(), (Box4{300 - 12, 150 - 12, 300 + 13, 150 + 13}));
    const rtfix::Bytes clock = box();
    ShowPage(0, 0);
    ImageRecord* one = Hand(kTip);
    RotateIconToScreen(one, float(angles[shown]), 300, 150, 4, 4);
    EXPECT_EQ(box(), clock);
    ShowPage(0, 0);
    RotateIconToScreen(one, float(angles[shown] + 30), 300, 150, 4, 4);
    EXPECT_NE(box(), clock);
    ReleaseImage(&one);
  }
  // The hour hand at 255 points right and a little down (105 degrees clockwise from 12).
  ShowOnly(r, 0);
  ShowPage(0, 0);
  RtcClockDisp(&r, 0);
  EXPECT_TRUE(ShowsBack(288, 138, 12, 12));  // nothing up and to the left
  EXPECT_FALSE(ShowsBack(300, 148, 6, 6));

  // 3 bytes a pixel (RGB565 high byte first, then alpha): opaque pixels take the icon's colour,
  // transparent ones leave the background, half alpha mixes the two.
  ImageRecord* alpha = CreatImage(9, 9, 3);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      uint8_t* p = alpha->cptr + y * alpha->stride + x * 3;
      p[0] = 0xFF;
      p[1] = 0xFF;
      p[2] = x < 3 ? 0 : x < 6 ? 255 : 128;
    }
  Paint(0, 0, kW, kH, 0x0000);
  RotateIconToScreen(alpha, 360, 100, 100, 4, 4);
  ReleaseImage(&alpha);
  auto red = [](uint16_t c) { return c >> 11; };

  // (The truncated sine and cosine move the columns by one pixel.)
  EXPECT_EQ(Screen(98, 100), 0x0000);   // alpha 0
  EXPECT_GE(red(Screen(101, 100)), 30);  // alpha 255
  EXPECT_GE(red(Screen(104, 100)), 13);  // alpha 128
  EXPECT_LE(red(Screen(104, 100)), 17);
}

TEST_F(RotateRenderTest, OneValueRangeLargeAnglesAndCentresOffTheScreen) {
  EmuRecord r;
  StageNeedle(&r);
  struct Case {
    const char* name;
    int min, max, start, end, value, left, top;
    int tipX, tipY;  // 99: nothing drawn or reported
  } cases[] = {
      {"min = max sits at the start angle", 50, 50, 180, 720, 50, 200, 100, 3, 0},
      {"min = max, value outside", 50, 50, 180, 720, 51, 200, 100, 99, 0},
      {"start above one turn", 0, 100, 900, 1000, 0, 200, 100, 3, 0},
      {"end wrapped past 16 bits", 0, 100, 0, 65500, 100, 200, 100, 0, -3},
      {"centre far left", 0, 100, 0, 720, 0, -400, 100, 99, 0},
      {"centre far below", 0, 100, 0, 720, 0, 200, 30000, 99, 0},
      {"centre right of the screen", 0, 100, 0, 720, 0, kW + 100, 100, 99, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(r, place::x1, c.left);
    Put(r, place::y1, c.top);
    Put(r, icon_rotate::startValue, c.min);
    Put(r, icon_rotate::endValue, c.max);
    Put(r, icon_rotate::startAngle, c.start);
    Put(r, icon_rotate::endAngle, c.end);
    WriteVarInt16(0x50, c.value);
    ShowPage(0, 0);
    Paint(0, 0, kW, kH, 0x1234);
    Posted();
    IconRotateDisp(&r, 0);
    if (c.tipX == 99) {
      EXPECT_TRUE(Solid(0, 0, kW, kH, 0x1234));
      EXPECT_EQ(Posted(), (Box4{0, 0, 0, 0}));
      continue;
    }
    EXPECT_TRUE(MarkNear(c.left, c.top, kTip, c.left + c.tipX, c.top + c.tipY));
  }
}

}  // namespace
