#include "emulator/render/controls/MemoRender.h"

#include <gtest/gtest.h>

#include <string>

#include "emulator/state/PanelConfig.h"
#include "emulator/render/draw/Fonts.h"
#include "shared/fonts/FontRes.h"
#include "tests/emulator/render/RenderFixture.h"

namespace {

using namespace layout;

constexpr uint16_t kRed = 0xF800, kBlue = 0x001F;

const std::string kHead =
    "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n\\viewkind4\\uc1\\pard\\lang2052";

class MemoRenderTest : public rfix::RenderFixture {
 protected:
  // Font 0 where 'A' inks a full 8-column cell at size 16 (width 8) and 8 of 12 columns at size 24.
  void StageFont() {
    std::vector<uint8_t> f(size_t(fonts::AsciiGlyphOffset(13, 0)), 0);
    for (int w : {8, 12}) {
      const int64_t at = fonts::AsciiGlyphOffset(w, 'A');
      const int rowBytes = (w + 7) / 8;
      for (int r = 0; r < 2 * w; ++r) f[size_t(at + r * rowBytes)] = 0xFF;
    }
    ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/0_tarn.DZK", f));
    OpenFontByNumber();
  }
  void WriteText(const std::string& rel, const std::string& text) {
    ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/Tarn_Set/" + rel, text.data(), text.size()));
  }
  void WriteMemoFile(const std::string& name, const std::string& body) { WriteText("Tarn_Res/" + name, kHead + body); }
  // A memo record over (l, t)-(r, b) naming the file.
  static void MakeMemo(EmuRecord& m, const std::string& file, int l, int t, int r, int b) {
    m.list = tarn::ControlList::Special;
    m.kind = 3;
    m.bytes.assign(memo_text::size, 0);
    Put(m, place::x1, l);
    Put(m, place::y1, t);
    Put(m, place::x2, r);
    Put(m, place::y2, b);
    Put(m, special::typeCode, 0xA503);
    std::copy(file.begin(), file.end(), m.bytes.begin() + memo_text::fileName);
  }
  void Start() {
    Stage(0);
    StageFont();
  }
};

TEST_F(MemoRenderTest, ParagraphsAdvanceByOneAndAHalfOfTheirLargestSize) {
  Start();
  WriteMemoFile("two.rtf", "\\cf1\\f0\\fs24 A\\par A\\par}");
  EmuRecord m;
  MakeMemo(m, "two.rtf", 10, 20, 200, 100);
  TmemoTextProc(&m, EB_SHOW_PAGE, 0, 0);
  EXPECT_TRUE(Solid(10, 20, 8, 16, kRed));  // first line at Top
  EXPECT_TRUE(ShowsBack(10, 36, 8, 8));
  EXPECT_TRUE(Solid(10, 44, 8, 16, kRed));  // second at Top + 24
  EXPECT_TRUE(ShowsBack(10, 60, 8, 40));
  EXPECT_EQ(Posted(), (rfix::Box4{0, 0, 0, 0}));  // the page show posts the screen
}

TEST_F(MemoRenderTest, SmallerRunsSitOnTheLineBottomAfterTheLargerOne) {
  Start();
  // Size 24 then 16 on one line; then a colour change alone splits a style run.
  WriteMemoFile("mix.rtf", "\\cf1\\f0\\fs36 A\\fs24 A\\par\\cf1 A\\cf2 A\\par}");
  EmuRecord m;
  MakeMemo(m, "mix.rtf", 10, 20, 200, 120);
  TmemoTextProc(&m, EB_SHOW_PAGE, 0, 0);
  EXPECT_TRUE(Solid(10, 20, 8, 24, kRed));
  EXPECT_TRUE(ShowsBack(19, 20, 8, 8));     // the size-16 run starts 8 pixels lower
  EXPECT_TRUE(Solid(19, 28, 8, 16, kRed));  // where the first ended (8 ink + 1)
  // Second line at 20 + 36: red then blue, the blue run after the red one.
  EXPECT_TRUE(Solid(10, 56, 8, 16, kRed));
  EXPECT_TRUE(ShowsBack(18, 56, 1, 16));
  EXPECT_TRUE(Solid(19, 56, 8, 16, kBlue));
}

TEST_F(MemoRenderTest, NothingIsDrawnBelowTheBottom) {
  Start();
  WriteMemoFile("long.rtf", "\\cf1\\f0\\fs24 A\\par A\\par A\\par A\\par}");
  EmuRecord m;
  MakeMemo(m, "long.rtf", 10, 20, 200, 50);
  TmemoTextProc(&m, EB_SHOW_PAGE, 0, 0);
  EXPECT_TRUE(Solid(10, 20, 8, 16, kRed));
  EXPECT_TRUE(Solid(10, 44, 8, 6, kRed));  // the second line is cut at Bottom
  EXPECT_TRUE(ShowsBack(0, 50, 480, 222));
}

TEST_F(MemoRenderTest, TheDocumentIsReadOnceAndTouchesRedrawIt) {
  Start();
  WriteMemoFile("once.rtf", "\\cf1\\f0\\fs24 A\\par}");
  EmuRecord m;
  MakeMemo(m, "once.rtf", 10, 20, 200, 100);
  TmemoTextProc(&m, EB_SHOW_PAGE, 0, 0);
  const rtfix::Bytes first = rtfix::Rows(g_ScreenImage);
  WriteMemoFile("once.rtf", "\\cf2\\f0\\fs24 AAAA\\par A\\par}");
  for (int code : {EB_PRESS, EB_MOVE, EB_RELEASE, EB_SHOW_PAGE}) TmemoTextProc(&m, code, 0, rtfix::XY(12, 22));
  EXPECT_EQ(rtfix::Rows(g_ScreenImage), first);
  // Another control reads the file as it is now.
  EmuRecord other;
  MakeMemo(other, "once.rtf", 10, 20, 200, 100);
  TmemoTextProc(&other, EB_SHOW_PAGE, 0, 0);
  EXPECT_TRUE(Solid(10, 20, 8, 16, kBlue));
}

TEST_F(MemoRenderTest, NamesOutsideTheResourceFolderAndBadFilesDrawNothing) {
  Start();
  const std::string body = "\\cf1\\f0\\fs24 A\\par}";
  WriteText("out.rtf", kHead + body);
  WriteText("Tarn_Res/plain.rtf", body);  // no rich-text header
  WriteMemoFile("huge.rtf", "\\fs99999 AAAA\\par}");  // a size no font is numbered
  for (const char* name : {"../out.rtf", "..\\out.rtf", "missing.rtf", "plain.rtf", "huge.rtf", ""}) {
    EmuRecord m;
    MakeMemo(m, name, 10, 20, 200, 100);
    TmemoTextProc(&m, EB_SHOW_PAGE, 0, 0);
    EXPECT_TRUE(ShowsBack(0, 0, 480, 272)) << name;
  }
}

// A record of a DGUS import names its file in GBK: "备忘.rtf" opens the staged file of the UTF-8
// name. The file is shaped as the system's original rich-text control writes it: its header and
// paragraph lines end with CR LF, which are not text.
TEST_F(MemoRenderTest, AGbkFileNameOpensTheUtf8FileAndLineEndsAreNotText) {
  Start();
  WriteText("Tarn_Res/\xE5\xA4\x87\xE5\xBF\x98.rtf",
            "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
            "{\\colortbl ;\\red255\\green0\\blue0;}\r\n\\viewkind4\\uc1 \r\n"
            "\\pard\\sa200\\sl276\\slmult1\\cf1\\f0\\fs24 A\\par\r\n}\r\n");
  EmuRecord m;
  MakeMemo(m, "\xB1\xB8\xCD\xFC.rtf", 10, 20, 200, 100);
  TmemoTextProc(&m, EB_SHOW_PAGE, 0, 0);
  EXPECT_TRUE(Solid(10, 20, 8, 16, kRed));  // the first paragraph is the text, at Top
  EXPECT_TRUE(ShowsBack(18, 20, 182, 80));
}

TEST_F(MemoRenderTest, TurnedScreenLinesStepLeftFromTheRight) {
  Start();
  WriteMemoFile("turn.rtf", "\\cf1\\f0\\fs24 A\\par A\\par}");
  SetPanelConfigByte(1, 0x80);
  EmuRecord m;
  MakeMemo(m, "turn.rtf", 10, 20, 200, 100);
  TmemoTextProc(&m, EB_SHOW_PAGE, 0, 0);
  // Each line is a column from the right edge: the first in 184..199, the next 24 further left.
  EXPECT_FALSE(ShowsBack(184, 20, 16, 8));
  EXPECT_TRUE(ShowsBack(200, 0, 280, 272));
  EXPECT_FALSE(ShowsBack(160, 20, 16, 8));
  EXPECT_TRUE(ShowsBack(176, 20, 8, 80));
  EXPECT_TRUE(ShowsBack(10, 20, 150, 80));
}

}  // namespace
