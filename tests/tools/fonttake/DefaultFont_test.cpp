// The default font 0_tarn.DZK against FreeType's own hinted monochrome render: every width's
// glyphs are that render, on one baseline.
#include "tools/fonttake/DefaultFont.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/tools/fonttake/TestFont.h"

namespace {

// The file's own layout, written out: for each width w from 4, 128 glyphs of 2w rows of
// ceil(w / 8) bytes, leftmost pixel in the top bit.
size_t GlyphAt(int w, int c) {
  size_t at = 0;
  for (int v = 4; v < w; ++v) at += size_t(128) * 2 * v * ((v + 7) / 8);
  return at + size_t(c) * 2 * w * ((w + 7) / 8);
}

// A 1-bit picture: rows of booleans.
struct Bits {
  int width = 0, height = 0;
  std::vector<bool> on;
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && on[size_t(y) * width + x];
  }
  int Ink() const { return int(std::count(on.begin(), on.end(), true)); }
  // Top-left of the inked box; false when blank.
  bool InkOrigin(int* x0, int* y0) const {
    *x0 = width;
    *y0 = height;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (At(x, y)) {
          *x0 = std::min(*x0, x);
          *y0 = std::min(*y0, y);
        }
    return *x0 < width;
  }
};

Bits FontGlyph(const std::vector<uint8_t>& font, int w, int c) {
  Bits b{w, 2 * w, std::vector<bool>(size_t(w) * 2 * w)};
  const uint8_t* g = font.data() + GlyphAt(w, c);
  const int rowBytes = (w + 7) / 8;
  for (int y = 0; y < 2 * w; ++y)
    for (int x = 0; x < w; ++x) b.on[size_t(y) * w + x] = g[y * rowBytes + x / 8] & (0x80 >> (x % 8));
  return b;
}

// FreeType's hinted monochrome render of the character at w x 2w pixels, called directly.
class Reference {
 public:
  explicit Reference(const std::string& path) {
    ok_ = FT_Init_FreeType(&lib_) == 0 && FT_New_Face(lib_, path.c_str(), 0, &face_) == 0;
  }
  ~Reference() {
    if (face_) FT_Done_Face(face_);
    if (lib_) FT_Done_FreeType(lib_);
  }
  bool Ok() const { return ok_; }
  Bits Render(int w, int c) {
    Bits b;
    if (FT_Set_Pixel_Sizes(face_, FT_UInt(w), FT_UInt(2 * w)) ||
        FT_Load_Char(face_, FT_ULong(c), FT_LOAD_TARGET_MONO) ||
        FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_MONO))
      return b;
    const FT_Bitmap& bm = face_->glyph->bitmap;
    b.width = int(bm.width);
    b.height = int(bm.rows);
    b.on.resize(size_t(b.width) * b.height);
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x)
        b.on[size_t(y) * b.width + x] = bm.buffer[y * bm.pitch + x / 8] & (0x80 >> (x % 8));
    return b;
  }

 private:
  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
  bool ok_ = false;
};

// The share of the larger ink of the two that both ink, their inked boxes laid on each other.
double Overlap(const Bits& a, const Bits& b) {
  int ax, ay, bx, by;
  const bool inkA = a.InkOrigin(&ax, &ay), inkB = b.InkOrigin(&bx, &by);
  if (!inkA || !inkB) return inkA == inkB ? 1.0 : 0.0;
  int both = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      both += a.At(x, y) && b.At(x - ax + bx, y - ay + by);
  return double(both) / std::max(a.Ink(), b.Ink());
}

class DefaultFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = TestFontPath();
    if (path_.empty()) GTEST_SKIP() << "no CJK TrueType font installed";
    fonttake::FontFace face;
    ASSERT_TRUE(face.Open(path_));
    font_ = fonttake::BuildDefaultFont(face);
    ASSERT_EQ(font_.size(), GlyphAt(65, 0));
  }
  std::string path_;
  std::vector<uint8_t> font_;
};

const int kWidths[] = {8, 12, 16, 24, 32};

TEST_F(DefaultFontTest, GlyphsAreFreeTypesHintedMonochromeRender) {
  Reference ref(path_);
  ASSERT_TRUE(ref.Ok());
  for (int w : kWidths) {
    for (char c : std::string("AaBbeg8RsWxy&")) {
      const double o = Overlap(FontGlyph(font_, w, c), ref.Render(w, c));
      EXPECT_GE(o, 0.8) << w << "x" << 2 * w << " '" << c << "'";
    }
  }
  // The figures of every printable character, for the record.
  for (int w : kWidths) {
    double sum = 0, least = 1;
    char worst = ' ';
    for (int c = 33; c <= 126; ++c) {
      const double o = Overlap(FontGlyph(font_, w, c), ref.Render(w, c));
      sum += o;
      if (o < least) {
        least = o;
        worst = char(c);
      }
    }
    std::printf("%dx%d: mean overlap %.3f, least %.3f ('%c')\n", w, 2 * w, sum / 94, least, worst);
  }
}

TEST_F(DefaultFontTest, LettersOfAWidthShareTheirRows) {
  for (int w : kWidths) {
    SCOPED_TRACE(w);
    auto top = [&](char c) {
      int x0, y0;
      EXPECT_TRUE(FontGlyph(font_, w, c).InkOrigin(&x0, &y0)) << c;
      return y0;
    };
    auto bottom = [&](char c) {
      const Bits b = FontGlyph(font_, w, c);
      int last = -1;
      for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
          if (b.At(x, y)) last = y;
      return last;
    };
    EXPECT_EQ(top('x'), top('y')) << "x-height";
    EXPECT_EQ(top('x'), top('z'));
    EXPECT_EQ(bottom('x'), bottom('z')) << "baseline";
    EXPECT_EQ(bottom('x'), bottom('H'));
    EXPECT_GT(bottom('g'), bottom('x')) << "descender";
    EXPECT_GT(bottom('y'), bottom('x'));
    // Codes below 32 stay blank.
    EXPECT_EQ(FontGlyph(font_, w, 'A' - 64).Ink(), 0);
  }
}

}  // namespace
