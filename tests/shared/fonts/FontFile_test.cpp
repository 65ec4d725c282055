/*
 * Tests the font file code in both directions. Packed glyphs in a list go through the builders to
 * a byte image, which is compared with fixed bytes or loaded into a FontFile and unpacked to one
 * value per pixel. At the widths used here a packed glyph has one mask byte per row, then the
 * coverage bytes that the masks name, then one value per inked pixel from valueOffset on. The
 * full-code layout finds a glyph by position alone, while the indexed one stores a code beside
 * each offset.
 */
#include "shared/fonts/FontFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace fonts;

namespace {

// A glyph record built by hand from its packed bytes.
PackedGlyph Glyph(uint16_t code, std::vector<uint8_t> data, uint16_t valueOffset) {
  PackedGlyph g;
  g.code = code;
  // The size must be read before data is moved from below. It is kept in 16 bits, so data has to
  // stay under 65536 bytes.
  g.dataSize = uint16_t(data.size());
  g.valueOffset = valueOffset;
  g.data = std::move(data);
  return g;
}

// Frees the list nodes on scope exit, also when a failed ASSERT returns early. The tests declare
// it after their glyphs, so it is destroyed first, while the glyphs still exist.
struct ListHolder {
  GenericList list = nullptr;
  ~ListHolder() { ListFreeNodes(&list); }
};

uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
  // The bytes are widened before the shift because a uint8_t promotes to signed int. There is no
  // bounds check, so at + 3 must lie inside b.
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) |
         b[at + 3];
}

}  // namespace

TEST(FontFile, GlyphIndexesBySet) {
  // A GBK row has 63 trail bytes from 40 to 7E and 127 from 80 to FE, 190 in all, with 7F left
  // out. So FEFE is 125 x 190 + 189 = 23939. GB2312 has 94 rows of 94, and ASCII has 96 characters
  // for each size from 4 to 64, which puts 'A' at size 16 on 12 x 96 + 33 = 1185.
  struct Case {
    const char* what;
    int got, want;
  } cases[] = {
      {"gbk 8140", GbkGlyphIndex(0x8140), 0},
      {"gbk 817E", GbkGlyphIndex(0x817E), 62},
      {"gbk 8180", GbkGlyphIndex(0x8180), 63},
      {"gbk 8240", GbkGlyphIndex(0x8240), 190},
      {"gbk FEFE", GbkGlyphIndex(0xFEFE), 23939},
      {"gbk 817F", GbkGlyphIndex(0x817F), -1},
      {"gbk 80A1", GbkGlyphIndex(0x80A1), -1},
      {"gbk 81FF", GbkGlyphIndex(0x81FF), -1},
      {"gb2312 A1A1", Gb2312GlyphIndex(0xA1A1), 0},
      {"gb2312 B0A1", Gb2312GlyphIndex(0xB0A1), 15 * 94},
      {"gb2312 FEFE", Gb2312GlyphIndex(0xFEFE), 8835},
      {"gb2312 A1A0", Gb2312GlyphIndex(0xA1A0), -1},
      {"ascii 4 space", AsciiGlyphIndex(4, 32), 0},
      {"ascii 16 A", AsciiGlyphIndex(16, 'A'), 12 * 96 + 33},
      {"ascii 64 DEL", AsciiGlyphIndex(64, 127), 5855},
      {"ascii 65", AsciiGlyphIndex(65, 'A'), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // The indexes lie on both sides of the 7F gap (62 and 63) and of a row change (189 and 190),
  // where the inverse could slip by one.
  for (int i : {0, 62, 63, 189, 190, 23939}) EXPECT_EQ(GbkGlyphIndex(GbkCodeOfIndex(i)), i) << i;
  for (int i : {0, 93, 94, 8835}) EXPECT_EQ(Gb2312GlyphIndex(Gb2312CodeOfIndex(i)), i) << i;
}

TEST(FontFile, EmptyListsGiveHeaderAndIndexOnly) {
  std::vector<uint8_t> full, custom, ascii;
  // The full-code image has a fixed 0x40000-byte head even without glyphs. The indexed ones take 4
  // header bytes and 6 per entry, so their size depends on the entry count passed in.
  ASSERT_TRUE(BuildFullCodeFont(&full, 24, 24, kSetGb2312, 8, nullptr));
  ASSERT_TRUE(BuildIndexedFont(&custom, kCustomEntries, 16, 16, kSetCustom, 8, nullptr));
  ASSERT_TRUE(BuildIndexedFont(&ascii, kAsciiEntries, 64, 128, kSetAscii, 8, nullptr));
  EXPECT_EQ(full.size(), 262144u);
  EXPECT_EQ(custom.size(), 4u + 6 * 2000);
  EXPECT_EQ(ascii.size(), 4u + 6 * 5856);
  EXPECT_EQ(std::vector<uint8_t>(full.begin(), full.begin() + 4),
            (std::vector<uint8_t>{24, 24, 0x82, 8}));
  EXPECT_EQ(std::vector<uint8_t>(ascii.begin(), ascii.begin() + 4),
            (std::vector<uint8_t>{64, 128, 0x81, 8}));
  // ASSERT stops at the first nonzero byte, where EXPECT could report some 262,000 failures.
  for (size_t i = 4; i < full.size(); ++i) ASSERT_EQ(full[i], 0) << i;
}

TEST(FontFile, IndexedLayoutBytes) {
  // Single inked pixel at column 9 of row 0, 16 x 2: masks 40 00, group 40, value FF.
  PackedGlyph a = Glyph(0xB0A1, {0x40, 0x00, 0x40, 0xFF}, 3);
  PackedGlyph b = Glyph(0x4100, {0x00, 0x00}, 2);
  ListHolder h;
  ListAppend(&h.list, &a);
  ListAppend(&h.list, &b);
  std::vector<uint8_t> out;
  ASSERT_TRUE(BuildIndexedFont(&out, kCustomEntries, 16, 2, kSetCustom, 8, h.list));
  const size_t first = 12004;
  // Each stored glyph is a 2-byte size, a 2-byte value offset and its data, so these two take 8
  // and 6 bytes. The second offset is therefore 12004 + 8 = 12012. Entries keep list order and are
  // not sorted by code.
  ASSERT_EQ(out.size(), first + 4 + 4 + 4 + 2);
  const uint8_t entries[] = {0x00, 0x00, 0x2E, 0xE4, 0xB0, 0xA1,   // 12004, B0A1
                             0x00, 0x00, 0x2E, 0xEC, 0x41, 0x00};  // 12012, 4100
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 4, out.begin() + 16),
            std::vector<uint8_t>(std::begin(entries), std::end(entries)));
  for (size_t i = 16; i < first; ++i) ASSERT_EQ(out[i], 0) << i;
  const uint8_t glyphs[] = {0, 4, 0, 3, 0x40, 0x00, 0x40, 0xFF, 0, 2, 0, 2, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + first, out.end()),
            std::vector<uint8_t>(std::begin(glyphs), std::end(glyphs)));

  // More glyphs than index entries: only `count` are stored.
  std::vector<uint8_t> cut;
  ASSERT_TRUE(BuildIndexedFont(&cut, 1, 16, 2, kSetCustom, 8, h.list));
  EXPECT_EQ(cut.size(), 4u + 6 + 8);
}

TEST(FontFile, FullCodeOffsetsFollowEachOther) {
  // The codes are all 0 because this layout places glyphs by list position. With 4 bytes before
  // each, they take 7, 6 and 8 bytes, which gives the offsets 0, 7 and 13 and the end at 21.
  PackedGlyph g[3] = {Glyph(0, {0x80, 0x80, 7}, 2), Glyph(0, {0, 0}, 2),
                      Glyph(0, {0x40, 0x00, 0x40, 9}, 3)};
  ListHolder h;
  for (auto& x : g) ListAppend(&h.list, &x);
  std::vector<uint8_t> out;
  ASSERT_TRUE(BuildFullCodeFont(&out, 16, 2, kSetGbk, 8, h.list));
  EXPECT_EQ(Be32(out, 4), 0x40000u);
  EXPECT_EQ(Be32(out, 8), 0x40000u + 7);
  EXPECT_EQ(Be32(out, 12), 0x40000u + 13);
  EXPECT_EQ(out.size(), 0x40000u + 21);
}

TEST(FontFile, ReaderDecodesAndRejectsDamage) {
  // 16 x 2 glyph: row 0 pixels 1 and 9, row 1 pixel 15.
  PackedGlyph g = Glyph(0xC4E3, {0xC0, 0x40, 0x40, 0x40, 0x01, 10, 20, 30}, 5);
  ListHolder h;
  ListAppend(&h.list, &g);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(BuildIndexedFont(&bytes, kCustomEntries, 16, 2, kSetCustom, 8, h.list));
  FontFile f;
  ASSERT_TRUE(f.Load(bytes));
  EXPECT_EQ(f.FindCode(0xC4E3), 0);
  // The unused index entries hold code 0, so a search for 0 must not match one of them.
  EXPECT_EQ(f.FindCode(0x0000), -1);
  int w = 0, ht = 0;
  std::vector<uint8_t> px;
  ASSERT_TRUE(f.ReadGlyph(0, &w, &ht, &px));
  std::vector<uint8_t> want(32, 0);
  want[1] = 10;
  want[9] = 20;
  want[16 + 15] = 30;
  EXPECT_EQ(px, want);
  EXPECT_FALSE(f.ReadGlyph(1, &w, &ht, &px));

  struct Bad {
    const char* what;
    std::vector<uint8_t> data;
    int valueOffset;
  } bad[] = {
      {"values cut", {0xC0, 0x40, 0x40, 0x40, 0x01, 10, 20}, 5},
      {"groups cut", {0xC0, 0x40, 0x40}, 3},
      {"masks cut", {0xC0}, 1},
  };
  for (const Bad& b : bad)
    EXPECT_FALSE(UnpackGlyph(b.data.data(), b.data.size(), b.valueOffset, 16, 2, &px)) << b.what;
  // The values are read from the stated offset on, wherever it points: one byte early gives the
  // last coverage byte as the first value.
  const std::vector<uint8_t> early = {0xC0, 0x40, 0x40, 0x40, 0x01, 10, 20, 30};
  ASSERT_TRUE(UnpackGlyph(early.data(), early.size(), 4, 16, 2, &px));
  want.assign(32, 0);
  want[1] = 1;
  want[9] = 10;
  want[16 + 15] = 20;
  EXPECT_EQ(px, want);

  // A truncated file: index entries point past the end.
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 12006);
  ASSERT_TRUE(f.Load(cut));
  EXPECT_FALSE(f.ReadGlyph(0, &w, &ht, &px));
  EXPECT_FALSE(f.Load({1, 2, 3}));
}

TEST(FontFile, UnwritablePathIsReported) {
  const std::string dir = std::string(TARN_TEST_OUT) + "/no-such-folder/x.TMK";
  EXPECT_FALSE(WriteFontLibrary(dir, 16, 16, kSetGb2312, 8, nullptr));
  const std::string ok = std::string(TARN_TEST_OUT) + "/empty_full.TMK";
  ASSERT_TRUE(WriteFontLibrary(ok, 16, 16, kSetGb2312, 8, nullptr));
  // Opened at the end, so tellg gives the file size.
  std::ifstream in(ok, std::ios::binary | std::ios::ate);
  EXPECT_EQ(size_t(in.tellg()), 262144u);
  std::remove(ok.c_str());
}
