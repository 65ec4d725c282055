// The screen image's blits and restores: alignment, partial images, alpha, page picture
// rectangles from BMP and JPEG pages, and rectangles that reach the screen's edges.
#include "emulator/render/draw/ScreenImage.h"

#include "emulator/render/draw/PictureFile.h"
#include "tests/emulator/render/RenderFixture.h"

namespace {

using namespace rfix;
using rtfix::Bytes;

// A w x h image of `bytesPerPixel` whose pixel (x, y) is made by `pixel`.
template <class F>
ImageRecord* MakeImage(int w, int h, int bytesPerPixel, F pixel) {
  ImageRecord* img = CreatImage(w, h, bytesPerPixel);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixel(img->cptr + size_t(y) * img->stride + size_t(x) * bytesPerPixel, x, y);
  return img;
}

// Screen-image RGB565 of column x in a 2-byte test image (distinct per column).
uint16_t ColumnColour(int x) { return uint16_t(0x0841 * (x + 1)); }

class ScreenImageTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    AddPage();
    AddPage();
    AddPage(true);
    Load();
    ShowPage(0, 0);
    Events();
  }
  // The screen's pixels of the page picture file, as the emulator decodes it.
  Bytes PagePixels(int page) {
    DecodedPicture* pic = DecodePagePicture(EmuGetPage(page)->picturePath);
    EXPECT_NE(pic, nullptr);
    ImageRecord* img = CreatImage(kW, kH, 2);
    PutPictureOnScreenImage(img, pic);
    Bytes rows = rtfix::Rows(img);
    ReleaseImage(&img);
    FreeDecodedPicture(pic);
    return rows;
  }
  static uint16_t At(const Bytes& rows, int x, int y) {
    const size_t i = (size_t(y) * kW + x) * 2;
    return uint16_t(rows[i] | rows[i + 1] << 8);
  }
  // True when the rectangle of the screen shows page `page`'s picture moved by (dx, dy).
  bool ShowsPage(const Bytes& page, int x, int y, int w, int h, int dx = 0, int dy = 0) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (Screen(i + dx, j + dy) != At(page, i, j)) return false;
    return true;
  }
};

TEST_F(ScreenImageTest, RightAlignedImageEndsBeforeX) {
  ImageRecord* img = MakeImage(30, 4, 2, [](uint8_t* p, int x, int) {
    p[0] = uint8_t(ColumnColour(x));
    p[1] = uint8_t(ColumnColour(x) >> 8);
  });
  DrawImageToScreen(img, 1, 100, 20, 1);
  EXPECT_EQ(Posted(), (Box4{70, 20, 100, 24}));
  EXPECT_EQ(Screen(70, 20), ColumnColour(0));
  EXPECT_EQ(Screen(99, 23), ColumnColour(29));
  EXPECT_EQ(Screen(100, 20), Back(100, 20));
  EXPECT_EQ(Screen(69, 20), Back(69, 20));
  ReleaseImage(&img);
}

// The progress bar's blit: 2-byte images put their last n columns from x on, colour-key images
// always with the key test; images with alpha blend their first n columns.
TEST_F(ScreenImageTest, TailOfAnImage) {
  const uint16_t key = 0xF81F;
  ImageRecord* keyed = MakeImage(10, 3, 2, [&](uint8_t* p, int x, int) {
    const uint16_t c = x == 8 ? key : ColumnColour(x);
    p[0] = uint8_t(c >> 8);  // colour-key images are stored high byte first
    p[1] = uint8_t(c);
  });
  keyed->kind = kImageKeyed;
  keyed->key = key;
  ImageRecord* plain = MakeImage(10, 3, 2, [](uint8_t* p, int x, int) {
    p[0] = uint8_t(ColumnColour(x));
    p[1] = uint8_t(ColumnColour(x) >> 8);
  });
  ImageRecord* alpha = MakeImage(10, 3, 3, [](uint8_t* p, int, int) {
    p[0] = 0x12;  // 0x1234, opaque
    p[1] = 0x34;
    p[2] = 255;
  });
  ImageRecord* bgra = MakeImage(10, 3, 4, [](uint8_t* p, int, int) {
    p[0] = 0xFF;  // pure blue, opaque
    p[1] = 0;
    p[2] = 0;
    p[3] = 255;
  });
  DrawImageTailToScreen(keyed, 1, 50, 30, 4, 0, 0);
  EXPECT_EQ(Posted(), (Box4{50, 30, 54, 33}));
  EXPECT_EQ(Screen(50, 30), ColumnColour(6));
  EXPECT_EQ(Screen(51, 31), ColumnColour(7));
  EXPECT_EQ(Screen(52, 32), Back(52, 32));  // the key column shows what was there
  EXPECT_EQ(Screen(53, 30), ColumnColour(9));
  EXPECT_EQ(Screen(54, 30), Back(54, 30));

  DrawImageTailToScreen(plain, 0, 50, 40, 3, 0, 0);
  EXPECT_EQ(Posted(), (Box4{50, 40, 53, 43}));
  EXPECT_EQ(Screen(50, 40), ColumnColour(7));
  EXPECT_EQ(Screen(52, 42), ColumnColour(9));
  EXPECT_EQ(Screen(53, 40), Back(53, 40));

  DrawImageTailToScreen(alpha, 0, 50, 50, 2, 0, 0);
  EXPECT_EQ(Posted(), (Box4{50, 50, 52, 53}));
  EXPECT_TRUE(Solid(50, 50, 2, 3, 0x1234));
  EXPECT_EQ(Screen(52, 50), Back(52, 50));

  DrawImageTailToScreen(bgra, 0, 60, 50, 5, 0, 1);  // right-aligned: from 60 - 10
  EXPECT_EQ(Posted(), (Box4{50, 50, 55, 53}));
  EXPECT_TRUE(Solid(50, 50, 5, 3, 0x001F));
  EXPECT_EQ(Screen(55, 50), Back(55, 50));

  // Nothing for no columns, and never more than the image has.
  DrawImageTailToScreen(plain, 0, 50, 60, 0, 0, 0);
  DrawImageTailToScreen(plain, 0, 50, 60, -3, 0, 0);
  EXPECT_EQ(Posted(), (Box4{0, 0, 0, 0}));
  DrawImageTailToScreen(plain, 0, 50, 60, 40, 0, 0);
  EXPECT_EQ(Posted(), (Box4{50, 60, 60, 63}));
  for (ImageRecord* img : {keyed, plain, alpha, bgra}) ReleaseImage(&img);
}

TEST_F(ScreenImageTest, AlphaBlendsLeaveNoRegion) {
  Paint(0, 0, 40, 10, 0xFFFF);
  ImageRecord* alpha = MakeImage(4, 2, 3, [](uint8_t* p, int x, int) {
    p[0] = 0x00;  // black
    p[1] = 0x00;
    p[2] = uint8_t(x == 0 ? 0 : x == 1 ? 255 : 128);
  });
  BlendAlpha565ToScreen(alpha, 0, 0);
  EXPECT_EQ(Screen(0, 0), 0xFFFF);
  EXPECT_EQ(Screen(1, 0), 0x0000);
  // White (248, 252, 248 widened) under black of alpha 128: (c * 127) >> 8 gives 123, 125, 123.
  EXPECT_EQ(Screen(2, 1), 0x7BEF);
  BlendAlpha565ColsToScreen(alpha, 10, 0, 2);
  EXPECT_EQ(Screen(11, 0), 0x0000);
  EXPECT_EQ(Screen(12, 0), 0xFFFF);
  BlendBgraToScreen(alpha, 20, 0);  // a 3-byte image is not BGRA: nothing
  EXPECT_EQ(Screen(21, 0), 0xFFFF);
  EXPECT_EQ(Posted(), (Box4{0, 0, 0, 0}));
  ReleaseImage(&alpha);
}

TEST_F(ScreenImageTest, PagePictureRectangleFromBmpAndJpegPages) {
  const Bytes page1 = PagePixels(1), page2 = PagePixels(2), back0 = rtfix::Rows(g_PageBackImage);
  // BMP: read by rectangle, drawn at the destination; the background stays page 0.
  DrawPagePictureRect(1, 200, 100, 30, 40, 50, 20);
  EXPECT_EQ(Posted(), (Box4{200, 100, 250, 120}));
  EXPECT_TRUE(ShowsPage(page1, 30, 40, 50, 20, 170, 60));
  EXPECT_EQ(rtfix::Rows(g_PageBackImage), back0);
  // JPEG: decoded whole; the rectangle also goes into the background; the whole screen is posted.
  DrawPagePictureRect(2, 10, 10, 10, 10, 60, 30);
  EXPECT_EQ(Posted(), (Box4{0, 0, kW, kH}));
  EXPECT_TRUE(ShowsPage(page2, 10, 10, 60, 30));
  EXPECT_TRUE(ShowsBack(10, 10, 60, 30));
  EXPECT_EQ(Back(9, 9), At(back0, 9, 9));
  // A page that does not exist draws nothing.
  DrawPagePictureRect(7, 0, 0, 0, 0, 10, 10);
  EXPECT_EQ(Posted(), (Box4{0, 0, 0, 0}));
}

// Rectangles that reach past the right and bottom edges are cut there, for both picture kinds.
TEST_F(ScreenImageTest, RestoresAtTheScreenEdge) {
  const Bytes page1 = PagePixels(1), page2 = PagePixels(2);
  const RectU16 corner{440, 250, 520, 300};
  RestoreRectFromBack(&corner, 0, 0, 1);
  EXPECT_TRUE(ShowsPage(page1, 440, 250, kW - 440, kH - 250));
  Posted();
  RestoreRectFromBack(&corner, 0, 0, 2);
  EXPECT_TRUE(ShowsPage(page2, 440, 250, kW - 440, kH - 250));
  Posted();
  // Moved by an open pop-up's offset: the source rectangle of the page, drawn further on.
  const RectU16 key{100, 20, 150, 40};
  RestoreRectFromBack(&key, 300, 200, 1);
  EXPECT_TRUE(ShowsPage(page1, 100, 20, 50, 20, 300, 200));
  EXPECT_EQ(Posted(), (Box4{100, 20, 450, 240}));  // the drawn rectangle and the control's own

  // The background back over the whole width up to and with the last column and row.
  Paint(0, 0, kW, kH, 0x0000);
  RestoreBackgroundRect(kW - 5, kH - 3, 40, 40);
  EXPECT_TRUE(ShowsBack(kW - 5, kH - 3, 5, 3));
  EXPECT_EQ(Screen(kW - 6, kH - 1), 0x0000);
  EXPECT_EQ(Posted(), (Box4{0, 0, 0, 0}));
}

TEST_F(ScreenImageTest, WindowBufferRemadeForTheFrame) {
  ASSERT_EQ(InitWindowBuffer(), 1);
  ASSERT_NE(g_WindowBuffer, nullptr);
  EXPECT_EQ(g_WindowBuffer->width, 3 * kW);
  EXPECT_EQ(g_WindowBuffer->height, kH);
  EXPECT_EQ(g_WindowBuffer->stride, (6 * kW + 3) & ~3);
  EXPECT_EQ(g_WindowBuffer->cptr[0], 0);
}

}  // namespace
