// A font from the font tool to the emulator's screen: "啊" as a custom-text font and the ASCII
// set rendered and saved by the tool, imported and registered by the font manager, staged, read
// by the emulator's font table and drawn by its text output, pixel for pixel as the tool's grid.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/resources/GetFontFile.h"
#include "emulator/render/draw/Fonts.h"
#include "emulator/render/draw/TextOut.h"
#include "tests/editor/e2e/EndToEndFixture.h"
#include "tests/tools/fonttake/TestFont.h"
#include "tools/fonttake/GlyphRender.h"

namespace {

using e2e::EndToEndTest;

// The font files imported through the font manager's add button, one after another, then saved.
void ImportFonts(const std::vector<std::string>& paths) {
  TgetFontFile manager(nullptr);
  manager.ListFontFiles();
  manager.CheckFontResource();
  for (const std::string& path : paths) {
    TModalScript script;
    script.Open([&](TOpenDialog& d) {
      d.FileName = path;
      return true;
    });
    // The import says that the resource file must be made before the font can be used.
    std::string said;
    script.Message([&said](const TMessageRequest& m) {
      said = m.text;
      return mrOk;
    });
    manager.Button6Click(nullptr);
    EXPECT_TRUE(script.Done()) << path;
    EXPECT_NE(said.find("生成资源文件"), std::string::npos) << said;
  }
  manager.Button5Click(nullptr);
}

TEST_F(EndToEndTest, ToolFontRegisteredByTheManagerIsDrawnByTheEmulator) {
  const std::string ttf = TestFontPath();
  if (ttf.empty()) GTEST_SKIP() << "no CJK TrueType font installed";
  NewProject("e2e-fontroundtrip");
  const std::string src = project_.base + "fonts/";
  plat::CreateFolder(src);
  fonttake::FontFace face;
  ASSERT_TRUE(face.Open(ttf));
  fonttake::GlyphGrid chinese, ascii;
  fonttake::FontData cdata, adata;
  ASSERT_EQ(fonttake::RenderCustomTextGlyphs(chinese, cdata, face, 16, u"啊"), 1);
  ASSERT_TRUE(fonttake::GenerateChineseFont(chinese, cdata, fonttake::CharSet::Custom, 1, 16,
                                            src + "16_song.TMK"));
  ASSERT_EQ(fonttake::RenderAsciiGlyphs(ascii, adata, face), 5856);
  ASSERT_TRUE(fonttake::GenerateAsciiFont(ascii, adata, src + "1_asc.TMK"));

  ImportFonts({src + "16_song.TMK", src + "1_asc.TMK"});
  ASSERT_TRUE(plat::FileExists(project_.set + "Tarn_Res/fontfile.res"));
  ASSERT_TRUE(plat::FileExists(project_.set + "Tarn_Res/1_asc.gap"));

  SaveAndStage();
  StartEmulator();
  ASSERT_NE(g_ScreenImage, nullptr);
  const int w = g_ScreenImage->width;
  std::vector<uint16_t> before;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) before.push_back(Screen(x, y));
  RectU16 rect{0, 0, uint16_t(std::min(w, 40)), 20};
  DrawTextInRect("\xB0\xA1" "A", &rect, 16, 16, 0xF800, 1, 0, 1, 0);

  // The tool's own samples: 啊 in cell 0 of the 16 table, 'A' in its 8 x 16 ASCII cell.
  std::vector<uint8_t> ah(16 * 16), a(8 * 16);
  int cx, cy;
  fonttake::TableCell(16, 0, &cx, &cy);
  fonttake::SampleGlyph(chinese, cx, cy, 16, 16, ah.data());
  fonttake::AsciiCell(8, 'A', &cx, &cy);
  fonttake::SampleGlyph(ascii, cx, cy, 8, 16, a.data());
  int inked = 0, bad = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) {
      const uint8_t v = x < 16 ? ah[size_t(y) * 16 + x] : a[size_t(y) * 8 + (x - 16)];
      const uint16_t old = before[size_t(y) * 24 + x], now = Screen(x, y);
      if (v == 0 && now != old && ++bad <= 5) ADD_FAILURE() << "ink outside the glyph at " << x << "," << y;
      if (v == 255 && now != 0xF800 && ++bad <= 5) ADD_FAILURE() << "full ink not drawn at " << x << "," << y;
      if (v >= 128 && now == old && ++bad <= 5) ADD_FAILURE() << "ink missing at " << x << "," << y;
      inked += v != 0;
    }
  EXPECT_EQ(bad, 0);
  EXPECT_GT(inked, 40);
}

// "Hello panel" placed by ink (proportional) in the default font beside the programs (font 0) and
// in an ASCII font the tool makes (font 1): the space between the words counts as its cell, 12
// pixels at size 12, so the words stay apart; inside a word no gap is that wide.
TEST_F(EndToEndTest, HelloPanelKeepsItsSpaceInTheDefaultAndAToolMadeFont) {
  const std::string ttf = TestFontPath();
  if (ttf.empty()) GTEST_SKIP() << "no CJK TrueType font installed";
  NewProject("e2e-hellopanel");
  const std::string src = project_.base + "fonts/";
  plat::CreateFolder(src);
  fonttake::FontFace face;
  ASSERT_TRUE(face.Open(ttf));
  fonttake::GlyphGrid ascii;
  fonttake::FontData adata;
  ASSERT_EQ(fonttake::RenderAsciiGlyphs(ascii, adata, face), 5856);
  ASSERT_TRUE(fonttake::GenerateAsciiFont(ascii, adata, src + "1_asc.TMK"));
  std::vector<std::string> files = {src + "1_asc.TMK"};
  std::vector<int> fonts = {1};
#ifdef TARN_PROGRAM_DIR
  std::vector<uint8_t> dzk;
  if (plat::ReadFile(std::string(TARN_PROGRAM_DIR) + "0_tarn.DZK", dzk)) {
    ASSERT_TRUE(plat::WriteFile(src + "0_tarn.DZK", dzk));
    files.push_back(src + "0_tarn.DZK");
    fonts.push_back(0);
  }
#endif
  ImportFonts(files);
  SaveAndStage();
  StartEmulator();
  for (int font : fonts) {
    SCOPED_TRACE(font);
    const EmuFontEntry *single = nullptr, *dbl = nullptr;
    SelectFontPair(font, &single, &dbl);
    ASSERT_NE(single, nullptr);
    WorkBuffer b;
    b.w = 200;
    b.h = 24;
    b.px.assign(size_t(b.w) * size_t(b.h) * 2, 0);
    DrawTextLine(single, dbl, &b, "Hello panel", 0, 12, font, 0xF800, 0, 1);
    std::vector<bool> inked(size_t(b.w), false);
    for (int x = 0; x < b.w; ++x)
      for (int y = 0; y < b.h; ++y) inked[size_t(x)] = inked[size_t(x)] || b.Get(x, y) != 0;
    std::vector<int> gaps;  // blank runs between inked columns
    int last = -1;
    for (int x = 0; x < b.w; ++x)
      if (inked[size_t(x)]) {
        if (last >= 0 && x - last - 1 > 0) gaps.push_back(x - last - 1);
        last = x;
      }
    ASSERT_FALSE(gaps.empty());
    std::string cols;
    for (int x = 0; x < b.w; ++x) cols += inked[size_t(x)] ? '#' : '.';
    SCOPED_TRACE(cols);

    const int wide = int(std::count_if(gaps.begin(), gaps.end(), [](int g) { return g >= 12; }));
    EXPECT_EQ(wide, 1) << "one gap of a cell, between the words: " << testing::PrintToString(gaps);
  }
}

}  // namespace
