#include "shared/fonts/FontResFiles.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/fs/Fs.h"
#include "shared/fonts/GlyphDecoder.h"

using namespace fonts;

namespace {

std::vector<uint8_t> Head(const FontResRecord& r) { return {r.begin(), r.begin() + 7}; }

// A packed 8-bit ASCII font image with one glyph: '!' at size 4 (4 x 8), inked at columns 1
// and 2 of row 0 with values 200 and 100.
std::vector<uint8_t> OneGlyphTmk() {
  std::vector<uint8_t> f(4 + 6 * 5856, 0);
  f[0] = 64, f[1] = 128, f[2] = 0x81, f[3] = 8;
  const uint32_t at = uint32_t(f.size());
  const size_t index = 4 + 6 * 1;  // size 4, character 33
  f[index] = uint8_t(at >> 24), f[index + 1] = uint8_t(at >> 16), f[index + 2] = uint8_t(at >> 8),
  f[index + 3] = uint8_t(at), f[index + 5] = '!';
  const uint8_t entry[] = {0, 11, 0, 9, 0x80, 0, 0, 0, 0, 0, 0, 0, 0x60, 200, 100};
  f.insert(f.end(), entry, entry + sizeof entry);
  return f;
}

}  // namespace

TEST(GlyphDecoder, UnpacksRowsInOrderAndIsBounded) {
  // 9 pixels wide, 2 rows: R = 2, M = 1. Row 0 inks column 8 (bit 0x80 of coverage byte 1),
  // row 1 inks columns 0 and 1; the values run across rows.
  const uint8_t data[] = {0x40, 0x80, 0x80, 0xC0, 7, 8, 9};
  GlyphRecord g;
  g.width = 9, g.height = 2, g.dataSize = sizeof data, g.pixelOffset = 4, g.data = data;
  uint8_t out[18];
  ASSERT_EQ(DecodeGlyph(g, out, sizeof out), 18u);
  std::vector<uint8_t> want(18, 0);
  want[8] = 7, want[9] = 8, want[10] = 9;
  EXPECT_EQ(std::vector<uint8_t>(out, out + 18), want);

  // All masks clear: zeros, no coverage or value read (none exist).
  const uint8_t blank[] = {0, 0};
  g.dataSize = 2, g.pixelOffset = 2, g.data = blank;
  ASSERT_EQ(DecodeGlyph(g, out, sizeof out), 18u);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 18), std::vector<uint8_t>(18, 0));

  // Masks naming bytes past the data, a buffer too small, a glyph above the work areas: 0.
  g.data = data, g.dataSize = 5, g.pixelOffset = 4;
  EXPECT_EQ(DecodeGlyph(g, out, sizeof out), 0u);
  g.dataSize = sizeof data;
  EXPECT_EQ(DecodeGlyph(g, out, 17), 0u);
  g.width = 300, g.height = 300;
  std::vector<uint8_t> big(90000);
  EXPECT_EQ(DecodeGlyph(g, big.data(), big.size()), 0u);
}

TEST(GlyphDecoder, ReadFontGlyphPackedAndPlain) {
  const std::vector<uint8_t> tmk = OneGlyphTmk();
  const FontResRecord rec = ImportedFontRecord("5_b.TMK", tmk.data());
  std::vector<uint8_t> g = ReadFontGlyph(rec.data(), tmk, 4 + 6, 4, 8);
  ASSERT_EQ(g.size(), 32u);
  EXPECT_EQ(g[1], 200);
  EXPECT_EQ(g[2], 100);
  EXPECT_TRUE(ReadFontGlyph(rec.data(), tmk, int64_t(tmk.size()) - 2, 4, 8).empty());
  // A glyph offset past the file.
  std::vector<uint8_t> cut(tmk.begin(), tmk.end() - 3);
  EXPECT_TRUE(ReadFontGlyph(rec.data(), cut, 4 + 6, 4, 8).empty());
  // Unpacked: H rows of ceil(W/8) bytes as they are.
  const FontResRecord dzk = ProgramFontRecord("0_a.DZK", nullptr);
  const std::vector<uint8_t> plain = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(ReadFontGlyph(dzk.data(), plain, 2, 9, 2), (std::vector<uint8_t>{3, 4, 5, 6}));
  EXPECT_TRUE(ReadFontGlyph(dzk.data(), plain, 3, 9, 2).empty());
}

TEST(FontResFiles, RecordBytes) {
  const uint8_t header[4] = {16, 16, 0x85, 8};
  struct Case {
    FontResRecord got;
    std::vector<uint8_t> want;
  } cases[] = {
      {ProgramFontRecord("24_x.DZK", nullptr), {1, 0, 2, 24, 24, 24, 0}},
      {ProgramFontRecord("0_x.DZK", nullptr), {1, 0, 1, 0, 0, 0, 1}},
      {ProgramFontRecord("3_y.DZK", nullptr), {1, 0, 1, 0, 0, 3, 1}},
      {ProgramFontRecord("16_s.TMK", header), {1, 0, 0x85, 16, 16, 16, 0}},
      {ImportedFontRecord("16_s.TMK", header), {8, 1, 0x85, 16, 16, 16, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Head(c.got), c.want) << FontResName(c.got.data());
  EXPECT_EQ(FontResName(cases[0].got.data()), "24_x.DZK");
  EXPECT_EQ(cases[0].got.size(), kFontResRecordSize);
}

TEST(FontResFiles, NamingRuleAndGapTables) {
  EXPECT_EQ(GapFontNumber("0_a.DZK"), 0);
  EXPECT_EQ(GapFontNumber("5_b.TMK"), 5);
  EXPECT_EQ(GapFontNumber("12_c.TMK"), 12);
  EXPECT_EQ(GapFontNumber("123_d.TMK"), 1);
  EXPECT_EQ(GapFontNumber("x_d.TMK"), -1);
  EXPECT_EQ(GapFileName("0_song.DZK"), "0_song.gap");
  EXPECT_EQ(GapFileName("5_b.v2.TMK"), "5_b.gap");

  // Synthetic DZK: size 8, 'A' inked in its leftmost column only; everything else blank.
  std::vector<uint8_t> dzk(size_t(AsciiFontSize()), 0);
  for (int r = 0; r < 16; ++r) dzk[size_t(AsciiGlyphOffset(8, 'A') + r)] = 0x80;
  const std::vector<uint8_t> tmk = OneGlyphTmk();
  const std::map<std::string, std::vector<uint8_t>> files = {
      {"0_a.DZK", dzk}, {"5_b.TMK", tmk}, {"12_c.TMK", tmk}, {"123_d.TMK", tmk}};
  const std::vector<FontResRecord> records = {
      ProgramFontRecord("0_a.DZK", nullptr), ImportedFontRecord("5_b.TMK", tmk.data()),
      ImportedFontRecord("12_c.TMK", tmk.data()), ImportedFontRecord("123_d.TMK", tmk.data())};
  const FontResFiles out = BuildFontResFiles(records, [&](const std::string& n, std::vector<uint8_t>* b) {
    auto it = files.find(n);
    if (it == files.end()) return false;
    *b = it->second;
    return true;
  });
  ASSERT_EQ(out.table.size(), 4 * kFontResRecordSize);
  EXPECT_EQ(std::vector<uint8_t>(out.table.begin() + 148, out.table.begin() + 296), records[1]);
  ASSERT_EQ(out.gaps.size(), 3u);
  EXPECT_EQ(out.gaps[0].first, "0_a.gap");
  EXPECT_EQ(out.gaps[1].first, "5_b.gap");
  EXPECT_EQ(out.gaps[2].first, "123_d.gap");
  std::vector<uint8_t> dzkGap(kGapTableSize, 0);
  dzkGap[(8 - 4) * 256 + 2 * 'A'] = 8;
  dzkGap[(8 - 4) * 256 + 2 * 'A' + 1] = 8;
  EXPECT_EQ(out.gaps[0].second, dzkGap);
  std::vector<uint8_t> tmkGap(kGapTableSize, 0);
  tmkGap[2] = 1;  // '!' of size 4: first inked column 1, last 2 (+1)
  tmkGap[3] = 3;
  EXPECT_EQ(out.gaps[1].second, tmkGap);

  // Written whole: a gap table that cannot be written stops before fontfile.res.
  const std::string dir = std::string(TARN_TEST_OUT) + "/fontres/";
  plat::DeleteTree(dir);
  plat::CreateFolder(dir);
  ASSERT_TRUE(plat::WriteFile(dir + "fontfile.res", std::vector<uint8_t>{1, 2, 3}));
  plat::CreateFolder(dir + "5_b.gap");  // a folder in the table's place
  std::string error;
  EXPECT_FALSE(WriteFontResFiles(dir, out, &error));
  EXPECT_NE(error.find("5_b.gap"), std::string::npos) << error;
  std::vector<uint8_t> kept;
  ASSERT_TRUE(plat::ReadFile(dir + "fontfile.res", kept));
  EXPECT_EQ(kept, (std::vector<uint8_t>{1, 2, 3}));
  plat::DeleteTree(dir + "5_b.gap");
  ASSERT_TRUE(WriteFontResFiles(dir, out, &error)) << error;
  ASSERT_TRUE(plat::ReadFile(dir + "fontfile.res", kept));
  EXPECT_EQ(kept, out.table);
}

TEST(FontResFiles, PlainTmkGetsTheHeaderlessGapTable) {
  // A .TMK of 1-bit glyphs (set code 0x01, bit 7 clear): its glyph bytes lie where those of a
  // headerless font lie. Size 8: 'A' inked in its leftmost column on every row, 'i' in pixel
  // columns 3 and 4 of one row; size 64 (the end of the file): '~' in its rightmost column.
  std::vector<uint8_t> font(size_t(AsciiFontSize()), 0);
  font[0] = 8, font[1] = 16, font[2] = 0x01, font[3] = 1;
  for (int r = 0; r < 16; ++r) font[size_t(AsciiGlyphOffset(8, 'A') + r)] = 0x80;
  font[size_t(AsciiGlyphOffset(8, 'i') + 5)] = 0x18;
  font[size_t(AsciiGlyphOffset(64, '~') + 127 * 8 + 7)] = 0x01;
  const FontResRecord rec = ImportedFontRecord("7_p.TMK", font.data());
  ASSERT_EQ(rec[2], 0x01);
  const FontResFiles out = BuildFontResFiles({rec}, [&](const std::string&, std::vector<uint8_t>* b) {
    *b = font;
    return true;
  });
  ASSERT_EQ(out.gaps.size(), 1u);
  EXPECT_EQ(out.gaps[0].first, "7_p.gap");
  const std::vector<uint8_t>& gap = out.gaps[0].second;
  ASSERT_EQ(gap.size(), kGapTableSize);
  // Entry (s - 4) x 256 + 2c; positions counted from the right end of the row, from 1.
  EXPECT_EQ(gap[4 * 256 + 2 * 'A'], 8);
  EXPECT_EQ(gap[4 * 256 + 2 * 'A' + 1], 8);
  EXPECT_EQ(gap[4 * 256 + 2 * 'i'], 5);
  EXPECT_EQ(gap[4 * 256 + 2 * 'i' + 1], 4);
  EXPECT_EQ(gap[60 * 256 + 2 * '~'], 1);
  EXPECT_EQ(gap[60 * 256 + 2 * '~' + 1], 1);
  // The header bytes are glyph bytes of size 4 in this layout, as the panel reads them: code 0
  // row 0 = 8 (0x08: position 4), row 1 = 16 (0x10: position 5), row 2 = 0x01, row 3 = 1.
  EXPECT_EQ(gap[0], 5);
  EXPECT_EQ(gap[1], 1);
  size_t inked = 0;
  for (uint8_t b : gap) inked += b != 0;
  EXPECT_EQ(inked, 8u) << "nothing but these four entries";

  // A short plain .TMK: what lies past its end reads blank, nothing is read past the buffer.
  const std::vector<uint8_t> head(font.begin(), font.begin() + 4);
  const std::vector<uint8_t> shortGap = TmkGapTable(rec.data(), head);
  ASSERT_EQ(shortGap.size(), kGapTableSize);
  EXPECT_EQ(shortGap[0], 5);
  EXPECT_EQ(shortGap[4 * 256 + 2 * 'A'], 0);
}
