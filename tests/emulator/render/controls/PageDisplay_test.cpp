#include "emulator/render/controls/PageDisplay.h"

#include <gtest/gtest.h>

#include "tests/support/RecordLayout.h"
#include "tests/emulator/core/RuntimeFixture.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using namespace rtfix;

class PageDisplayTest : public RuntimeFixture {};

// 8-bit BMP of the screen's size: palette index per pixel.
Bytes Bmp8(int w, int h) {
  const int stride = (w + 3) & ~3;
  Bytes f(54 + 1024 + size_t(stride) * h, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, uint32_t(f.size()));
  put32(10, 54 + 1024);
  put32(14, 40);
  put32(18, uint32_t(w));
  put32(22, uint32_t(h));
  f[26] = 1;
  f[28] = 8;
  return f;
}

TEST_F(PageDisplayTest, ShowPageDrawsControlsInOrderAndSkipsUnknownKinds) {
  tarn::ProjectPage* p0 = AddPage();
  Add(p0, 0x5A00, "icon", 0, 0, 10, 10);
  Add(p0, 0x5A10, "value", 0, 0, 10, 10);
  Add(p0, 0xA503, "memo", 0, 0, 10, 10);
  AddPage();
  Load();
  SetDisplayRenderer(kVarIcon, RecordingRenderer);
  SetDisplayRenderer(kValueDisp, RecordingRenderer);
  SetSpecialHandler(3, RecordingHandler);
  ShowPage(0, 0);
  const std::vector<Call> want = {{"icon", kDispPoll, 0, 0}, {"value", kDispPoll, 0, 0}, {"memo", EB_SHOW_PAGE, 0, 0}};
  EXPECT_EQ(g_calls, want);
  EXPECT_EQ(Rows(g_ScreenImage), Expected565(kW, kH, 0));
  EXPECT_EQ(Rows(g_PageBackImage), Expected565(kW, kH, 0));
  EXPECT_EQ(g_PageRedraw, 0);
  std::vector<EBMessage> ev = Events();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].code, EB_REGION);
  // A kind with no renderer (7) draws nothing.
  g_calls.clear();
  EmuRecord seven;
  seven.list = tarn::ControlList::Display;
  seven.bytes.assign(256, 0);
  seven.bytes[layout::display::typeCode] = 7;
  for (int mode : {kDispRefresh, kDispPoll, kDispHold}) DispControl(&seven, mode);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(PageDisplayTest, PagesThatCannotBeShown) {
  AddPage();
  tarn::ProjectPage* bad = AddPage();  // page 1: an 8-bit picture
  AddPage();                           // page 2: its file removed below
  Load();
  ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/Tarn_Pic/1.bmp", Bmp8(kW, kH)));
  plat::DeleteFile(root_ + "tmpEmu/Tarn_Set/Tarn_Pic/2.bmp");
  (void)bad;
  ShowPage(0, 0);
  struct Case {
    int page;
    const char* message;  // null: none
    int current;          // current page afterwards
  } cases[] = {{3, "fileName is NULL", 0}, {-1, "fileName is NULL", 0}, {2, "decode bitmap file fail!!!", 2},
               {1, nullptr, 1}};
  for (const Case& c : cases) {
    g_CurrentPage = 0;
    ConsoleCapture console;
    ShowPage(0, c.page);
    const std::string out = console.Text();
    if (c.message) {
      EXPECT_NE(out.find(c.message), std::string::npos) << c.page << ": " << out;
    }
    EXPECT_EQ(g_CurrentPage.load(), c.current) << c.page;
    // The screen keeps page 0's picture (the 8-bit picture leaves it as it was).
    EXPECT_EQ(Rows(g_ScreenImage), Expected565(kW, kH, 0)) << c.page;
  }
}

TEST_F(PageDisplayTest, PictureOfAnotherSizeIsScaledToTheScreen) {
  AddPage();
  Load();
  // One and a half times the screen: every screen pixel blends up to four picture pixels.
  const int w = kW * 3 / 2, h = kH * 3 / 2;
  ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/Tarn_Pic/0.bmp", Bmp24(w, h, 0)));
  ShowPage(0, 0);
  EXPECT_EQ(g_CurrentPage.load(), 0);
  // The bilinear rule in 10-bit fixed point on each of blue, green and red, then RGB565.
  const int sx = (w << 10) / kW, sy = (h << 10) / kH;
  int differing = 0, nonBlack = 0;
  for (int i = 0; i < kH; ++i)
    for (int j = 0; j < kW; ++j) {
      const int fy = i * sy, y0 = fy >> 10, y1 = y0 + 1 < h ? y0 + 1 : y0, wy = fy & 1023;
      const int fx = j * sx, x0 = fx >> 10, x1 = x0 + 1 < w ? x0 + 1 : x0, wx = fx & 1023;
      uint8_t p00[3], p01[3], p10[3], p11[3], bgr[3];
      Colour(0, x0, y0, p00);
      Colour(0, x1, y0, p01);
      Colour(0, x0, y1, p10);
      Colour(0, x1, y1, p11);
      for (int k = 0; k < 3; ++k)
        bgr[k] = uint8_t((int64_t(1024 - wx) * (1024 - wy) * p00[k] + int64_t(wx) * (1024 - wy) * p01[k] +
                          int64_t(1024 - wx) * wy * p10[k] + int64_t(wx) * wy * p11[k]) >> 20);
      const int high = (bgr[2] & 0xF8) | (bgr[1] >> 5), low = ((bgr[1] >> 2) << 5 & 0xFF) | (bgr[0] >> 3);
      const uint8_t* px = g_ScreenImage->cptr + size_t(i) * g_ScreenImage->stride + size_t(j) * 2;
      if (px[0] != low || px[1] != high) ++differing;
      if (px[0] != 0 || px[1] != 0) ++nonBlack;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(nonBlack, kW * kH / 2);
}

TEST_F(PageDisplayTest, RedrawControlsInRectSkipsSameVariableAndClocks) {
  tarn::ProjectPage* p = AddPage();
  auto var = [](tarn::ControlRecord* r, uint16_t v) { tarn::PutU16(r->bytes.data(), layout::display::varAddress, v); };
  var(Add(p, 0x5A10, "same", 0, 0, 20, 20), 0x100);
  var(Add(p, 0x5A10, "touching", 20, 20, 40, 40), 0x200);
  var(Add(p, 0x5A10, "apart", 50, 50, 60, 60), 0x200);
  var(Add(p, 0x5A12, "rtc", 0, 0, 20, 20), 0x300);
  Load();
  SetDisplayRenderer(kValueDisp, RecordingRenderer);
  SetDisplayRenderer(kRtcDisp, RecordingRenderer);
  const RectU16 r{0, 0, 20, 20};
  RedrawControlsInRect(0x100, &r);
  EXPECT_EQ(g_calls, (std::vector<Call>{{"touching", kDispHold, 0, 0}}));
  EXPECT_EQ(g_OverlapRedrawn, 1);
  FreeOverlapList();
  EXPECT_TRUE(g_OverlapList.empty());
}

// Playback of pages 1 to 2, 3 window ticks per page: each page shown on the tick events while it
// is current, the last page once more when the playback ends.
TEST_F(PageDisplayTest, PagePlaybackSteps) {
  for (int i = 0; i < 4; ++i) AddPage();
  Load();
  g_PagePlay.first = 1;
  g_PagePlay.last = 2;
  g_PagePlay.current = 1;
  g_PagePlay.ticksPerPage = 3;
  g_PagePlay.active = 1;
  std::vector<int> shown;
  for (int window = 0; window < 9; ++window) {
    PagePlayTick();
    PageTimerTick();
    shown.push_back(g_PagePlay.active.load() ? g_CurrentPage.load() : -g_CurrentPage.load() - 10);
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 1, 2, 2, 2, -12, -12, -12, -12}));
  // A page set outside the range stops the playback.
  g_PagePlay.active = 1;
  PagePlaySetPage(3, 3);
  EXPECT_EQ(g_PagePlay.active.load(), 0);
}

}  // namespace
