// Page pictures in memory: read once, used again while the file stays the same, read again when
// its size, time or inode changes, dropped least recently used beyond the budget and on a project
// reload; the screen shows the same pixels as a decode of the file.
#include "emulator/render/draw/ScreenPictures.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

#include "emulator/render/draw/ImageOps.h"
#include "emulator/render/draw/PictureFile.h"
#include "emulator/render/controls/TouchFields.h"
#include "tests/emulator/core/RuntimeFixture.h"

namespace {

using rtfix::Bytes;

class ScreenPicturesTest : public rtfix::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    ClearScreenPictures();
    SetScreenPictureBudget(kScreenPictureBudget);
  }
  void TearDown() override {
    SetScreenPictureBudget(kScreenPictureBudget);
    RuntimeFixture::TearDown();
  }
  std::string PathOf(int page) { return EmuGetPage(page)->picturePath; }
  std::shared_ptr<const ScreenPicture> Get(int page) { return LoadScreenPicture(PathOf(page), kW, kH); }
  size_t Reads() { return ScreenPictureTally().reads; }
  // The screen pixels of a picture file as a whole decode and conversion gives them.
  static Bytes Decoded(const std::string& path, int w, int h) {
    DecodedPicture* pic = DecodePagePicture(path);
    EXPECT_NE(pic, nullptr);
    ImageRecord* img = CreatImage(w, h, 2);
    PutPictureOnScreenImage(img, pic);
    Bytes rows = rtfix::Rows(img);
    ReleaseImage(&img);
    FreeDecodedPicture(pic);
    return rows;
  }
  static Bytes ScreenRows() { return rtfix::Rows(g_ScreenImage); }
  static uint16_t At(const Bytes& rows, int x, int y) {
    const size_t i = (size_t(y) * kW + x) * 2;
    return uint16_t(rows[i] | rows[i + 1] << 8);
  }
};

TEST_F(ScreenPicturesTest, ReadOnceThenFromMemoryUntilTheFileChanges) {
  AddPage();
  AddPage(true);
  Load();
  const size_t before = Reads();
  const auto first = Get(0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->image, nullptr);
  EXPECT_EQ(rtfix::Rows(first->image), rtfix::Expected565(kW, kH, 0));
  EXPECT_EQ(Get(0), first);
  EXPECT_EQ(Reads(), before + 1);
  EXPECT_EQ(ScreenPictureTally().entries, 1u);

  // New contents of the same size (written through a new file), then the same bytes with only
  // the modification time moved, then another size (scaled to the screen).
  ASSERT_TRUE(plat::WriteFile(PathOf(0), rtfix::Bmp24(kW, kH, 5)));
  const auto changed = Get(0);
  ASSERT_NE(changed, first);
  EXPECT_EQ(rtfix::Rows(changed->image), rtfix::Expected565(kW, kH, 5));
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, PathOf(0).c_str(), times, 0), 0);
  const auto touched = Get(0);
  EXPECT_NE(touched, changed);
  EXPECT_EQ(Get(0), touched);
  ASSERT_TRUE(plat::WriteFile(PathOf(0), rtfix::Bmp24(kW / 2, kH, 1)));
  const auto other = Get(0);
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->scaled);
  EXPECT_EQ(rtfix::Rows(other->image), Decoded(PathOf(0), kW, kH));
  EXPECT_EQ(ScreenPictureTally().entries, 1u);
  EXPECT_EQ(ScreenPictureTally().bytes, size_t(other->image->size));

  // A JPEG page: the strip decode gives what the whole decode and conversion gives.
  const auto jpeg = Get(1);
  ASSERT_NE(jpeg, nullptr);
  EXPECT_FALSE(jpeg->scaled);
  EXPECT_EQ(rtfix::Rows(jpeg->image), Decoded(PathOf(1), kW, kH));

  // A missing file is refused with the readers' message and nothing is kept.
  ASSERT_TRUE(plat::DeleteFile(PathOf(1)));
  EXPECT_EQ(Get(1), nullptr);
  EXPECT_EQ(ScreenPictureTally().entries, 1u);
}

TEST_F(ScreenPicturesTest, LeastRecentlyUsedDroppedBeyondTheBudgetAndAllOnReload) {
  for (int n = 0; n < 4; ++n) AddPage(n == 3);
  Load();
  const size_t one = size_t(Get(0)->image->size);
  ClearScreenPictures();
  SetScreenPictureBudget(2 * one);
  const size_t start = Reads();
  const auto a = Get(0);
  Get(1);
  EXPECT_EQ(Get(0), a);  // page 0 is now the most recent
  Get(2);                // drops page 1
  EXPECT_EQ(ScreenPictureTally().entries, 2u);
  EXPECT_EQ(ScreenPictureTally().bytes, 2 * one);
  EXPECT_EQ(Reads(), start + 3);
  EXPECT_EQ(Get(0), a);
  EXPECT_EQ(Reads(), start + 3);
  Get(1);
  EXPECT_EQ(Reads(), start + 4);
  // A budget below one picture keeps nothing but still hands the picture out.
  SetScreenPictureBudget(one - 1);
  EXPECT_EQ(ScreenPictureTally().entries, 0u);
  const auto alone = Get(3);
  ASSERT_NE(alone, nullptr);
  EXPECT_NE(alone->image, nullptr);
  EXPECT_EQ(ScreenPictureTally().entries, 0u);

  SetScreenPictureBudget(kScreenPictureBudget);
  Get(0);
  Get(1);
  EXPECT_EQ(ScreenPictureTally().entries, 2u);
  ASSERT_EQ(EmuLoadProject(kEmuProjectPath), 1);
  EXPECT_EQ(ScreenPictureTally().entries, 0u);
  EXPECT_EQ(ScreenPictureTally().bytes, 0u);
}

// Shows of BMP and JPEG pages and of a page with swipe neighbours: the first show reads each
// picture once, later shows read none, and the screen and the window buffer's slots hold the
// pictures' pixels each time.
TEST_F(ScreenPicturesTest, PageShowsReadEachPictureOnce) {
  AddPage();
  AddPage(true);
  tarn::ProjectPage* swipe = AddPage();
  swipe->record.swipeEnabled = 1;
  swipe->record.swipeLeftPage = 0;
  swipe->record.swipeRightPage = 1;
  Load();
  const Bytes bmp = rtfix::Expected565(kW, kH, 0), jpeg = Decoded(PathOf(1), kW, kH);
  const Bytes third = rtfix::Expected565(kW, kH, 2);
  const size_t start = Reads();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ShowPage(0, 0);
    EXPECT_EQ(ScreenRows(), bmp);
    EXPECT_EQ(rtfix::Rows(g_PageBackImage), bmp);
    ShowPage(0, 1);
    EXPECT_EQ(ScreenRows(), jpeg);
    ShowPage(1, 2);
    EXPECT_EQ(ScreenRows(), third);
    FillWindowBufferSlots();
    for (int slot = 0; slot < 3; ++slot) {
      ImageRecord* view = CreatImage(kW, kH, 2);
      CopyImageRect(view, 0, 0, g_WindowBuffer, slot * kW, 0, kW, kH);
      EXPECT_EQ(rtfix::Rows(view), slot == 0 ? jpeg : slot == 1 ? third : bmp) << "slot " << slot;
      ReleaseImage(&view);
    }
    Events();
    EXPECT_EQ(Reads(), start + 3);
  }
}

// The background of a shown page is the picture in memory itself until something draws into
// it: a cut from another JPEG page (which also goes into the background) and a pop-up keeping
// the screen as background each give it its own copy first, so the picture in memory, the other
// pages and the next show of the page keep their pixels. A reload drops the pictures; the next
// show reads the file again.
TEST_F(ScreenPicturesTest, BackgroundSharesThePictureUntilSomethingDrawsIntoIt) {
  AddPage();
  AddPage(true);
  AddPage();
  Load();
  const Bytes page0 = rtfix::Expected565(kW, kH, 0), page2 = rtfix::Expected565(kW, kH, 2);
  const Bytes jpeg = Decoded(PathOf(1), kW, kH);
  const RectU16 cut{20, 10, 120, 60};
  struct Writer {
    const char* what;
    std::function<void()> draw;
    std::function<uint16_t(int, int)> expected;  // the background inside the cut afterwards
  } writers[] = {
      {"cut from a JPEG page", [&] { RestoreRectFromBack(&cut, 0, 0, 1); },
       [&](int x, int y) { return At(jpeg, x, y); }},
      {"screen kept under a pop-up",
       [&] {
         for (int y = cut.top; y < cut.bottom; ++y)
           for (int x = cut.left; x < cut.right; ++x) {
             g_ScreenImage->cptr[size_t(y) * g_ScreenImage->stride + 2 * x] = 0x34;
             g_ScreenImage->cptr[size_t(y) * g_ScreenImage->stride + 2 * x + 1] = 0x12;
           }
         touchf::KeepRenderInBackground(0, 0, kW, kH);
       },
       [](int, int) { return uint16_t(0x1234); }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.what);
    ShowPage(0, 0);
    const auto shown = Get(0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(g_PageBackImage->cptr, shown->image->cptr);  // no copy made
    EXPECT_EQ(rtfix::Rows(g_PageBackImage), page0);
    w.draw();
    EXPECT_NE(g_PageBackImage->cptr, shown->image->cptr);
    EXPECT_EQ(rtfix::Rows(shown->image), page0);
    EXPECT_EQ(rtfix::Rows(Get(2)->image), page2);
    const Bytes back = rtfix::Rows(g_PageBackImage);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool inside = x >= cut.left && x < cut.right && y >= cut.top && y < cut.bottom;
        const uint16_t want = inside ? w.expected(x, y) : At(page0, x, y);
        ASSERT_EQ(At(back, x, y), want) << x << "," << y;
      }
    ShowPage(0, 2);
    EXPECT_EQ(rtfix::Rows(g_PageBackImage), page2);
    ShowPage(2, 0);
    EXPECT_EQ(rtfix::Rows(g_PageBackImage), page0);
    EXPECT_EQ(ScreenRows(), page0);
  }
  // A JPEG page's cut of itself at its own place leaves the background shared.
  ShowPage(0, 1);
  RestoreRectFromBack(&cut, 0, 0, 1);
  EXPECT_EQ(g_PageBackImage->cptr, Get(1)->image->cptr);
  EXPECT_EQ(rtfix::Rows(g_PageBackImage), jpeg);
  const size_t reads = Reads();
  ASSERT_EQ(EmuLoadProject(kEmuProjectPath), 1);
  EXPECT_EQ(ScreenPictureTally().entries, 0u);
  ShowPage(0, 0);
  EXPECT_EQ(Reads(), reads + 1);
  EXPECT_EQ(g_PageBackImage->cptr, Get(0)->image->cptr);
  EXPECT_EQ(rtfix::Rows(g_PageBackImage), page0);
}

}  // namespace
