// A font from the font tool to the emulator's screen: "啊" as a custom-text font and the ASCII
// set rendered and saved by the tool, imported and registered by the font manager, staged, read
// by the emulator's font table and drawn by its text output, pixel for pixel as the tool's grid.
#include <gtest/gtest.h>

#include "editor/resources/GetFontFile.h"
#include "emulator/render/draw/TextOut.h"
#include "tests/editor/e2e/EndToEndFixture.h"
#include "tests/tools/fonttake/TestFont.h"
#include "tools/fonttake/GlyphRender.h"

namespace {

using e2e::EndToEndTest;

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

  TgetFontFile manager(nullptr);
  manager.ListFontFiles();
  manager.CheckFontResource();
  for (const char* name : {"16_song.TMK", "1_asc.TMK"}) {
    TModalScript script;
    script.Open([&](TOpenDialog& d) {
      d.FileName = src + name;
      return true;
    });
    std::string said;
    script.Message([&said](const TMessageRequest& m) {
      said = m.text;
      return mrOk;
    });
    manager.Button6Click(nullptr);
    EXPECT_TRUE(script.Done()) << name;
    EXPECT_NE(said.find("生成资源文件"), std::string::npos) << said;
  }
  manager.Button5Click(nullptr);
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

}  // namespace
