// The multi-icon slider through the runtime's events: page show, press, move and release.
#include "emulator/render/controls/PicSlider.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "emulator/render/controls/RendererTable.h"
#include "emulator/state/SendFifo.h"
#include "shared/project/IconSlider.h"
#include "tests/emulator/render/RenderFixture.h"
#include "tests/support/RecordLayout.h"

namespace {

using namespace rtfix;

// Five icons of 100 x 80 with a gap of 20 in a control 300 wide at (10, 20): a strip of 600 x 80.
constexpr int kX = 10, kY = 20, kIconW = 100, kIconH = 80, kGap = 20;

class PicSliderTest : public rfix::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    EmuSendClear();
  }
  void TearDown() override {
    EmuSendClear();
    RenderFixture::TearDown();
  }

  // Slider_Res.txt with the names and a 24-bit picture "d<k>.bmp" of seed 10 + k per display
  // name (press pictures "p<k>.bmp", seed 20 + k).
  void StageNames(const std::vector<std::string>& names) {
    Bytes list;
    for (const std::string& n : names) {
      list.insert(list.end(), n.begin(), n.end());
      list.insert(list.end(), {0, 0, 0});
      const int seed = (n[0] == 'd' ? 10 : 20) + (n[1] - '0');
      ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/Tarn_Res/" + n, Bmp24(kIconW, kIconH, seed)));
    }
    ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/Tarn_Res/Slider_Res.txt", list));
  }

  // A file-mode slider on page 0 whose icon k shows "d<k>.bmp" (list position k), key 0xA0 + k.
  tarn::TD_MultiIconSlider Slider(int icons, int x2, int y2) {
    tarn::TD_MultiIconSlider s = tarn::NewIconSlider("slider", 0, kX, kY, int16_t(x2), int16_t(y2));
    s.LoadSource = 1;
    s.head.iconCount = int16_t(icons);
    s.head.iconWidth = kIconW;
    s.head.iconHeight = kIconH;
    s.head.iconSpacing = kGap;
    s.head.head.varAddress = 0x0200;
    for (int k = 0; k < icons; ++k) {
      tarn::TD_IconProp icon;
      icon.DisplayIndex = int16_t(k);
      icon.KeyValue = uint16_t(0xA0 + k);
      s.icons.push_back(icon);
    }
    return s;
  }
  // One touch area (left, top, right, bottom in icon pixels) of key 0x77 and page 1.
  static void AddArea(tarn::TD_IconProp* icon, int mode, int l, int t, int r, int b) {
    tarn::TD_IconOperat area;
    area.AreaRect[0] = l;
    area.AreaRect[1] = t;
    area.AreaRect[2] = r;
    area.AreaRect[3] = b;
    area.AreaKeyValue = 0x77;
    area.AreaPage = 1;
    icon->AreaMode = int16_t(mode);
    icon->AreaCount = 1;
    icon->Areas = {area};
  }
  void Start(const tarn::TD_MultiIconSlider& s, int pages = 1) {
    for (int p = 0; p < pages; ++p) AddPage();
    auto* rec = new tarn::ControlRecord;
    ASSERT_TRUE(tarn::FlattenIconSlider(s, rec));
    tarn::AppendControl(static_cast<tarn::ProjectPage*>(project_->pageList->data), rec);
    Load();
    InstallDisplayRenderers();
    ::ShowPage(0, 0);
    Events();
  }
  EmuRecord* Record() { return static_cast<EmuRecord*>(EmuGetPage(0)->specialList->data); }
  int Offset() { return tarn::GetI32(Record()->data(), layout::icon_slider::slideOffset); }

  void Press(int x, int y) { Handle(EB_PRESS, 0, XY(x, y)); }
  void Move(int x, int y) { Handle(EB_MOVE, 0, XY(x, y)); }
  void Release(int x, int y) { Handle(EB_RELEASE, 0, XY(x, y)); }
  void Drag(int x0, int y0, int x1, int y1) {
    Press(x0, y0);
    Move(x1, y1);
    Release(x1, y1);
  }

  // RGB565 of picture seed `seed` at (x, y).
  static uint16_t PictureAt(int seed, int x, int y) {
    const Bytes px = Expected565(kIconW, kIconH, seed);
    const size_t i = (size_t(y) * kIconW + size_t(x)) * 2;
    return uint16_t(px[i] | px[i + 1] << 8);
  }
  // Strip column c, row r as the slider shows it: the display picture of its slot, black in a gap.
  static uint16_t StripAt(int c, int r) {
    const int k = c / (kIconW + kGap), in = c % (kIconW + kGap);
    return in < kIconW ? PictureAt(10 + k, in, r) : 0;
  }
  std::vector<Bytes> Sent() {
    std::vector<Bytes> out;
    uint8_t buf[kSendMessageBytes];
    while (int n = EmuSendPop(buf)) out.emplace_back(buf, buf + n);
    return out;
  }
};

TEST_F(PicSliderTest, PageShowDrawsTheStripWindowAndSlidesClampAtTheStripsEnd) {
  StageNames({"d0.bmp", "d1.bmp", "d2.bmp", "d3.bmp", "d4.bmp"});
  Start(Slider(5, kX + 300, kY + kIconH));
  EXPECT_EQ(tarn::GetI16(Record()->data(), layout::icon_slider::stripWidth), 600);
  EXPECT_EQ(tarn::GetI16(Record()->data(), layout::icon_slider::stripHeight), 80);
  for (int c : {0, 99, 100, 119, 120, 299})
    for (int r : {0, 79}) EXPECT_EQ(Screen(kX + c, kY + r), StripAt(c, r)) << c << "," << r;

  // The strip follows the finger while pressed, from where it was at the press.
  Press(280, 50);
  Move(230, 60);
  EXPECT_EQ(Screen(kX, kY), StripAt(50, 0));
  EXPECT_EQ(Offset(), 0);
  EXPECT_EQ(Posted(), (rfix::Box4{kX, kY, kX + 300, kY + kIconH}));
  Release(30, 60);
  EXPECT_EQ(Offset(), -250);
  Drag(280, 50, 80, 50);
  EXPECT_EQ(Offset(), -300);
  for (int c : {0, 150, 299}) EXPECT_EQ(Screen(kX + c, kY + 5), StripAt(300 + c, 5)) << c;
  // A move past the end keeps the window at the end.
  Press(100, 50);
  Move(0, 50);
  EXPECT_EQ(Screen(kX, kY), StripAt(300, 0));
  Move(400, 50);
  Release(400, 50);  // beyond the start: back to 0
  EXPECT_EQ(Offset(), 0);
  EXPECT_EQ(Screen(kX, kY), StripAt(0, 0));
  // Slides write no key value and report nothing.
  EXPECT_EQ(ReadVarUInt16(0x0200), 0);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(PicSliderTest, OnePixelAlongTheAxisIsASlideAndAMoveAcrossItAClick) {
  StageNames({"d0.bmp", "d1.bmp"});
  Start(Slider(2, kX + 300, kY + kIconH));
  Press(50, 50);
  Release(51, 50);
  EXPECT_EQ(ReadVarUInt16(0x0200), 0);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Offset(), 0);  // a slide toward the start stays at 0

  Press(150, 30);
  Release(150, 90);
  EXPECT_EQ(ReadVarUInt16(0x0200), 0xA1);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x5A, 0xA5, 0x06, 0x83, 0x02, 0x00, 0x01, 0x00, 0xA1}}));
}

TEST_F(PicSliderTest, ClickOnAnIconWritesItsKeyReportsItAndShowsItsPage) {
  StageNames({"d0.bmp", "d1.bmp", "d2.bmp", "p2.bmp"});
  tarn::TD_MultiIconSlider s = Slider(3, kX + 300, kY + kIconH);
  s.icons[2].TargetPage = 4;
  s.icons[2].PressIndex = 3;
  // An icon without a display picture ignores the press and writes no key, but its page acts.
  s.icons[0].DisplayIndex = -1;
  s.icons[0].TargetPage = 1;
  Start(s, 5);
  Press(kX + 250, 50);
  Release(kX + 250, 50);
  EXPECT_EQ(ReadVarUInt16(0x0200), 0xA2);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x5A, 0xA5, 0x06, 0x83, 0x02, 0x00, 0x01, 0x00, 0xA2}}));
  // The press picture replaces the icon's slot.
  EXPECT_EQ(Screen(kX + 250, kY + 3), PictureAt(22, 10, 3));
  Drain();
  EXPECT_EQ(g_CurrentPage.load(), 4);

  ::ShowPage(4, 0);
  Events();
  EXPECT_EQ(Screen(kX + 250, kY + 3), PictureAt(12, 10, 3));  // the show rebuilds the strip
  Press(kX + 5, 50);
  Release(kX + 5, 50);
  EXPECT_EQ(ReadVarUInt16(0x0200), 0xA2);
  EXPECT_TRUE(Sent().empty());
  Drain();
  EXPECT_EQ(g_CurrentPage.load(), 1);
}

TEST_F(PicSliderTest, ASingleIconIsVerticalAndShowsOnlyIconHeightRows) {
  StageNames({"d0.bmp"});
  Start(Slider(1, kX + kIconW, kY + 200));
  EXPECT_EQ(tarn::GetI16(Record()->data(), layout::icon_slider::slideVertical), 1);
  EXPECT_EQ(tarn::GetI16(Record()->data(), layout::icon_slider::stripWidth), kIconW);
  EXPECT_EQ(tarn::GetI16(Record()->data(), layout::icon_slider::stripHeight), kIconH + kGap);
  EXPECT_EQ(Screen(kX + 3, kY + 79), PictureAt(10, 3, 79));
  EXPECT_TRUE(ShowsBack(kX, kY + kIconH, kIconW, 200 - kIconH));
  // Across the axis the release is a click.
  Press(kX + 10, kY + 10);
  Release(kX + 90, kY + 10);
  EXPECT_EQ(ReadVarUInt16(0x0200), 0xA0);
}

// Three icons of 100 x 80 with a gap of 20 in a control 100 x 200: a strip of 100 x 300 whose
// window shows 80 rows, so its last position starts at row 220.
TEST_F(PicSliderTest, AVerticalSliderSlidToTheEndRestsOnTheLastIcon) {
  StageNames({"d0.bmp", "d1.bmp", "d2.bmp"});
  tarn::TD_MultiIconSlider s = Slider(3, kX + kIconW, kY + 200);
  s.SlideVertical = 1;
  Start(s);
  ASSERT_EQ(tarn::GetI16(Record()->data(), layout::icon_slider::slideVertical), 1);
  ASSERT_EQ(tarn::GetI16(Record()->data(), layout::icon_slider::stripHeight), 300);
  // Strip row r of the vertical strip: icon r / 100's picture, black in the gaps.
  auto stripRow = [](int c, int r) { return r % 100 < kIconH ? PictureAt(10 + r / 100, c, r % 100) : uint16_t(0); };
  auto showsFrom = [&](int start) {
    for (int r : {0, 30, 59, 60, 79})
      for (int c : {0, 50, 99})
        if (Screen(kX + c, kY + r) != stripRow(c, start + r)) return false;
    return true;
  };
  Press(kX + 50, kY + 190);
  Move(kX + 50, kY - 100);
  EXPECT_TRUE(showsFrom(220));
  Release(kX + 50, kY - 100);
  EXPECT_EQ(Offset(), -220);
  EXPECT_TRUE(showsFrom(220));
  Press(kX + 50, kY + 10);
  EXPECT_TRUE(showsFrom(220));
  Release(kX + 50, kY + 10);
  EXPECT_EQ(ReadVarUInt16(0x0200), 0xA2);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x5A, 0xA5, 0x06, 0x83, 0x02, 0x00, 0x01, 0x00, 0xA2}}));
}

// Areas of an icon whose area mode is 0 are not looked at; the press draws the press picture.
TEST_F(PicSliderTest, AreaModeZeroIgnoresTheAreasAndAPressShowsThePressPicture) {
  StageNames({"d0.bmp", "d1.bmp", "p1.bmp"});
  tarn::TD_MultiIconSlider s = Slider(2, kX + 300, kY + kIconH);
  AddArea(&s.icons[1], 0, 0, 0, 100, 80);
  s.icons[1].PressIndex = 2;
  s.icons[1].TargetPage = 2;
  Start(s, 3);
  EXPECT_EQ(Screen(kX + 130, kY + 3), PictureAt(11, 10, 3));
  Press(kX + 130, kY + 10);
  EXPECT_EQ(Screen(kX + 130, kY + 3), PictureAt(21, 10, 3));
  EXPECT_EQ(Posted(), (rfix::Box4{kX, kY, kX + 300, kY + kIconH}));
  Release(kX + 130, kY + 10);
  EXPECT_EQ(ReadVarUInt16(0x0200), 0xA1);
  EXPECT_EQ(Sent().size(), 1u);
  Drain();
  EXPECT_EQ(g_CurrentPage.load(), 2);
}

TEST_F(PicSliderTest, APressInTheGapBelongsToTheIconBeforeItAndAnAreaReachingIntoItActs) {
  StageNames({"d0.bmp", "d1.bmp"});
  tarn::TD_MultiIconSlider s = Slider(2, kX + 300, kY + kIconH);
  AddArea(&s.icons[0], 1, 95, 0, 115, 40);
  Start(s, 2);
  Press(kX + 110, kY + 10);
  Release(kX + 110, kY + 10);
  // The icon's key first, then the area's, which the variable keeps.
  EXPECT_EQ(ReadVarUInt16(0x0200), 0x77);
  EXPECT_EQ(Sent().size(), 2u);
  Drain();
  EXPECT_EQ(g_CurrentPage.load(), 1);

  ::ShowPage(1, 0);
  Events();
  Press(kX + 110, kY + 60);  // below the area: the icon alone
  Release(kX + 110, kY + 60);
  EXPECT_EQ(ReadVarUInt16(0x0200), 0xA0);
  Drain();
  EXPECT_EQ(g_CurrentPage.load(), 0);
}

TEST_F(PicSliderTest, AStripBeyondItsLimitsOrMissingPicturesDrawNothingAndClicksStillAct) {
  StageNames({"d0.bmp"});
  static const char kList[] = "d0.bmp\0\0\0bad.jpg\0\0\0../d0.bmp\0\0\0";
  ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/Tarn_Res/Slider_Res.txt", kList, sizeof kList - 1));
  ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/Tarn_Res/bad.jpg", "junk", 4));
  tarn::TD_MultiIconSlider s = Slider(3, kX + 300, kY + kIconH);
  s.icons[1].DisplayIndex = 1;
  s.icons[2].DisplayIndex = 2;
  Start(s);
  EXPECT_EQ(Screen(kX + 3, kY), PictureAt(10, 3, 0));
  EXPECT_EQ(Screen(kX + 125, kY), 0);  // undecodable: the slot stays black
  EXPECT_EQ(Screen(kX + 245, kY), 0);  // a name outside Tarn_Res is not opened

  EmuFreeProject();
  tarn::DeleteProjectRoot(project_);
  project_ = tarn::NewProjectRoot();
  project_->record.screenWidth = kW;
  project_->record.screenHeight = kH;
  tarn::TD_MultiIconSlider big = Slider(3, kX + 300, kY + kIconH);
  big.head.iconWidth = 20000;
  Start(big);
  EXPECT_TRUE(Record()->strip.empty());
  EXPECT_TRUE(ShowsBack(kX, kY, 300, kIconH));
  Press(kX + 5, kY + 5);
  Release(kX + 5, kY + 5);
  EXPECT_EQ(ReadVarUInt16(0x0200), 0xA0);
}

// A truecolour-with-alpha PNG of w x h pixels, every pixel (r, g, b, a).
Bytes Png(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&](const char* type, const Bytes& data) {
    const uint32_t n = uint32_t(data.size());
    for (int i = 3; i >= 0; --i) out.push_back(uint8_t(n >> (8 * i)));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    const uint32_t crc = uint32_t(crc32(0, body.data(), uInt(body.size())));
    for (int i = 3; i >= 0; --i) out.push_back(uint8_t(crc >> (8 * i)));
  };
  Bytes ihdr = {0, 0, 0, uint8_t(w), 0, 0, 0, uint8_t(h), 8, 6, 0, 0, 0};
  chunk("IHDR", ihdr);
  Bytes raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    for (int x = 0; x < w; ++x) raw.insert(raw.end(), {r, g, b, a});
  }
  uLongf size = compressBound(uLong(raw.size()));
  Bytes z(size);
  compress(z.data(), &size, raw.data(), uLong(raw.size()));
  z.resize(size);
  chunk("IDAT", z);
  chunk("IEND", {});
  return out;
}

TEST_F(PicSliderTest, APngPictureIsDrawnOverItsSlotByItsAlpha) {
  StageNames({"d0.bmp"});
  static const char kList[] = "d0.bmp\0\0\0p.PNG\0\0\0";
  ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/Tarn_Res/Slider_Res.txt", kList, sizeof kList - 1));
  ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/Tarn_Res/p.PNG", Png(10, 10, 255, 0, 0, 255)));
  tarn::TD_MultiIconSlider s = Slider(2, kX + 300, kY + kIconH);
  s.icons[1].DisplayIndex = 1;
  s.icons[1].PressIndex = 1;
  Start(s);
  EXPECT_EQ(Screen(kX + 120, kY), 0xF800);
  EXPECT_EQ(Screen(kX + 130, kY), 0);  // beyond the picture: the slot's black
  // Half covering over the display picture: the press picture blends with it.
  ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/Tarn_Res/p.PNG", Png(10, 10, 255, 255, 255, 0)));
  Press(kX + 125, kY + 5);
  EXPECT_EQ(Screen(kX + 120, kY), 0xF800);  // alpha 0 keeps what was there
}

}  // namespace
