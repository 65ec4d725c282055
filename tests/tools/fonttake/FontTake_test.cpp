/*
 * Drives the font tool's window as a user would: a scripted file picker supplies the font,
 * simulated clicks choose the character set and raise the preview and the save, and the saved .TMK
 * is read back through the font file reader. The order matters throughout: a font first, then the
 * radios, size and text, then the preview, and only then a save. Tests that need glyphs skip when
 * no CJK font is installed. The last two tests call the text and hash functions directly, without
 * a window.
 */
#include "tools/fonttake/FontTake.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "platform/fs/Fs.h"
#include "platform/vcl/Sim.h"
#include "shared/fonts/FontFile.h"
#include "tests/tools/fonttake/TestFont.h"
#include "tools/fonttake/FontLang.h"

namespace {

// Creates only the last folder level, so the test output folder must exist already. The result of
// mkdir is ignored because the folder is usually there from an earlier run; its old files stay,
// which is why some tests remove their target first. The path comes back without a trailing slash.
std::string OutDir(const std::string& sub) {
  std::string d = std::string(TARN_TEST_OUT) + "/" + sub;
  ::mkdir(d.c_str(), 0755);
  return d;
}

// GoogleTest builds a new fixture for each test, so no test inherits another's font, radios or
// preview. The form's creation step runs in SetUp, before a test body touches a control.
class FontTakeWindow : public ::testing::Test {
 protected:
  void SetUp() override { form.DoCreate(); }
  // Opens the font through the file picker.
  void OpenFont(TModalScript& script, const std::string& path) {
    // The answer has to be queued before the click, since the click itself opens the dialog and
    // runs this handler. The path is captured by value, so the handler holds its own copy.
    script.Open([path](TOpenDialog& d) {
      EXPECT_EQ(d.Filter, "BIN file|*.ttf;*.ttc");
      d.FileName = path;
      return true;
    });
    vcl::SimClick(form.Button1);
  }
  TForm1 form{nullptr};
};

// Radio buttons take clicks on their box and caption only.
void ClickRadio(TRadioButton* r) { vcl::SimClick(r, 6, r->Height() / 2); }

// A file that is missing or cannot be opened gives an empty vector, not an error. The tests rely
// on that: empty means nothing was written.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

}  // namespace

// Walks the whole GB2312 path: the start-up state, the controls a font unlocks, a 12-pixel
// preview, the saved bytes and the cleared window after closing.
TEST_F(FontTakeWindow, PreviewAndSaveGb2312) {
  const std::string font = TestFontPath();
  if (font.empty()) GTEST_SKIP() << "no CJK TrueType font installed";
  EXPECT_FALSE(form.tarNewWid->Visible());
  EXPECT_FALSE(form.Tabsheet1->TabVisible());
  EXPECT_FALSE(form.Button2->Enabled());
  TModalScript script;
  OpenFont(script, font);
  EXPECT_EQ(form.Edit1->Text(), font);
  EXPECT_TRUE(form.Button2->Enabled());
  // This radio is checked yet disabled, so it shows a fixed choice the user cannot change here.
  EXPECT_FALSE(form.RadioButton3->Enabled());
  EXPECT_TRUE(form.RadioButton3->Checked());
  EXPECT_TRUE(form.Memo1->Enabled());

  ClickRadio(form.RadioButton5);
  EXPECT_TRUE(form.tarNewWid->Visible());
  EXPECT_TRUE(form.RadioButton9->Enabled());
  // The size is set after the Chinese radio is clicked, because the size control stays hidden
  // until then.
  form.tarNewWid->SetValue(12);
  vcl::SimClick(form.Button2);
  EXPECT_TRUE(form.Button3->Enabled());
  // GB2312 has 94 rows of 94 positions, and the full set gives every position a cell: 94 * 94 =
  // 8836, unassigned ones included.
  EXPECT_EQ(form.cellCount, 8836);
  EXPECT_EQ(form.Label2->Caption(), "8836");
  // A 12-pixel glyph takes a 13-pixel cell, with one closing pixel at the edge: 17 * 13 + 1 = 222
  // wide. At 16 glyphs a row, 8836 glyphs fill 553 rows, so 17 by 554 cells leaves one extra
  // column and one extra row.
  EXPECT_EQ(form.tarImage->Picture()->Width(), 17 * 13 + 1);
  EXPECT_EQ(form.tarImage->Picture()->Height(), 554 * 13 + 1);

  form.drive = OutDir("fonttake_window");
  form.Edit3->SetText("song");
  form.Edit4->SetText("007");
  vcl::SimClick(form.Button3);
  const std::string path = form.drive + "/007_song.TMK";
  EXPECT_EQ(form.Edit2->Text(), path);
  const std::vector<uint8_t> bytes = ReadAll(path);
  ASSERT_GT(bytes.size(), 0x40000u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4),
            (std::vector<uint8_t>{12, 12, 0x82, 8}));
  fonts::FontFile f;
  ASSERT_TRUE(f.Load(bytes));
  int w, h;
  std::vector<uint8_t> px;
  // 0xB0A1 is the GB2312 code of 啊. The blank picture it is compared with has 12 * 12 = 144
  // entries, one for each pixel.
  ASSERT_TRUE(f.ReadGlyph(fonts::Gb2312GlyphIndex(0xB0A1), &w, &h, &px));
  EXPECT_NE(px, std::vector<uint8_t>(144, 0)) << "啊 has ink";
  EXPECT_TRUE(script.Done()) << script.Errors().size();
  std::remove(path.c_str());

  // The close handler is called directly, so its effect can be checked while the form still
  // exists.
  TCloseAction action = caHide;
  form.FormClose(&form, action);
  EXPECT_EQ(form.Edit1->Text(), "");
  EXPECT_TRUE(form.grid.Empty());
}

TEST_F(FontTakeWindow, CustomTextIsNormalisedAndSaved) {
  const std::string font = TestFontPath();
  if (font.empty()) GTEST_SKIP() << "no CJK TrueType font installed";
  TModalScript script;
  OpenFont(script, font);
  ClickRadio(form.RadioButton5);
  ClickRadio(form.RadioButton8);
  EXPECT_TRUE(form.Memo1->Enabled());
  EXPECT_FALSE(form.RadioButton4->Enabled());
  form.tarNewWid->SetValue(16);
  form.Memo1->SetText("  你好你~好 \n");
  vcl::SimClick(form.Button2);
  // Blanks at the ends and the tilde go, then repeats: 你好你好 keeps its first two characters. The
  // memo itself is rewritten, so the user sees exactly the text that gets cells.
  EXPECT_EQ(form.Memo1->Text(), "你好");
  EXPECT_EQ(form.cellCount, 2);

  form.drive = OutDir("fonttake_custom");
  form.Edit3->SetText("hi");
  form.Edit4->SetText("5");
  vcl::SimClick(form.Button3);
  fonts::FontFile f;
  ASSERT_TRUE(f.LoadFile(form.drive + "/5_hi.TMK"));
  EXPECT_EQ(f.Header().setCode, 0x8A);
  // Entries follow the order of the text: 你 is 0xC4E3 and 好 is 0xBAC3. With two glyphs the entries
  // 0 and 1 are used, and entry 2 has offset 0.
  EXPECT_EQ(f.EntryCode(0), 0xC4E3);
  EXPECT_EQ(f.EntryCode(1), 0xBAC3);
  EXPECT_EQ(f.EntryOffset(2), 0u);
  EXPECT_TRUE(script.Done());
}

// Checks how the three radio groups combine. ASCII wins over the range choice, so its custom-text
// row still gives Ascii; with Chinese, custom text wins over the GBK coding, and the coding
// decides only for the full code. No font is needed, as nothing is rendered.
TEST_F(FontTakeWindow, SetFollowsTheRadios) {
  using fonttake::CharSet;
  struct Case {
    TRadioButton* kind;    // ASCII or Chinese
    TRadioButton* coding;  // GB2312 or GBK
    TRadioButton* range;   // full code or custom text
    CharSet want;
  } cases[] = {
      {form.RadioButton4, form.RadioButton9, form.RadioButton7, CharSet::Ascii},
      {form.RadioButton4, form.RadioButton9, form.RadioButton8, CharSet::Ascii},
      {form.RadioButton5, form.RadioButton9, form.RadioButton7, CharSet::Gb2312},
      {form.RadioButton5, form.RadioButton10, form.RadioButton7, CharSet::Gbk},
      {form.RadioButton5, form.RadioButton10, form.RadioButton8, CharSet::Custom},
  };
  for (const Case& c : cases) {
    c.kind->SetChecked(true);
    c.coding->SetChecked(true);
    c.range->SetChecked(true);
    EXPECT_EQ(form.ChosenSet(), c.want) << c.kind->Name() << c.coding->Name() << c.range->Name();
  }
}

TEST_F(FontTakeWindow, SaveChecksNameIdAndTarget) {
  // The ID limit is exclusive: 127 is refused and 126 accepted. The twenty-digit ID is larger than
  // 64 bits can hold, so it must be refused and not wrap into range. A slash in the name would
  // change the folder, so it has its own message.
  struct Case {
    const char* name;
    const char* id;
    const char* message;  // expected message start; null: written
  } cases[] = {
      {"", "1", "请输入字库字体名称。"},
      {"song", "", "请输入字库ID识别号。且ID号小于127."},
      {"song", "127", "请输入字库ID识别号。且ID号小于127."},
      {"song", "99999999999999999999", "请输入字库ID识别号。且ID号小于127."},
      {"a/b", "1", "字库字体名称不能含有路径字符。"},
      {"song", "0126", nullptr},
  };
  const std::string font = TestFontPath();
  if (font.empty()) GTEST_SKIP() << "no CJK TrueType font installed";
  {
    // This script ends with its block, before the loop sets up a script of its own for each case.
    TModalScript open;
    OpenFont(open, font);
  }
  ClickRadio(form.RadioButton5);
  ClickRadio(form.RadioButton8);
  form.tarNewWid->SetValue(12);
  form.Memo1->SetText("啊");
  vcl::SimClick(form.Button2);
  ASSERT_TRUE(form.Button3->Enabled());
  form.drive = OutDir("fonttake_checks");
  for (const Case& c : cases) {
    TModalScript script;
    std::string shown;
    // A message is expected only for a refused case. The accepted row queues nothing, so its save
    // has to finish without a dialog.
    if (c.message) script.Message([&](const TMessageRequest& r) {
      shown = r.text;
      return mrOk;
    });
    form.Edit3->SetText(c.name);
    form.Edit4->SetText(c.id);
    vcl::SimClick(form.Button3);
    EXPECT_TRUE(script.Done()) << c.name << " " << c.id;
    if (c.message) {
      EXPECT_EQ(shown, c.message) << c.name << " " << c.id;
    } else {
      // The ID goes into the file name as typed: "0126" keeps its leading zero although its value
      // is 126.
      EXPECT_FALSE(ReadAll(form.drive + "/0126_song.TMK").empty());
    }
  }
  // The ID edit keeps digits only.
  form.Edit4->SetText("1a2");
  EXPECT_EQ(form.Edit4->Text(), "12");

  // A drive whose root cannot be written: the working folder, its real path shown.
  const std::string here = plat::CurrentDir();
  const std::string work = OutDir("fonttake_work") + "/";
  // The fallback folder is the process's working folder, so the test moves into a folder of its
  // own and goes back at the end. Later tests would otherwise run from here.
  ASSERT_EQ(::chdir(work.c_str()), 0);
  form.drive = std::string(TARN_TEST_OUT) + "/no-such-folder";
  form.Edit3->SetText("song");
  form.Edit4->SetText("1");
  // A copy left by an earlier run would satisfy the check for a written file below, so it goes
  // first.
  std::remove((work + "1_song.TMK").c_str());
  {
    TModalScript quiet;
    vcl::SimClick(form.Button3);
    EXPECT_TRUE(quiet.Done());
  }
  EXPECT_EQ(form.Edit2->Text(), plat::CurrentDir() + "1_song.TMK");
  EXPECT_FALSE(ReadAll(work + "1_song.TMK").empty());

  // A folder that cannot take the file is reported with the path.
  form.Edit4->SetText("2");
  ::mkdir((work + "2_song.TMK").c_str(), 0755);  // a folder in the file's place
  TModalScript script;
  std::string shown;
  script.Message([&](const TMessageRequest& r) {
    shown = r.text;
    return mrOk;
  });
  vcl::SimClick(form.Button3);
  EXPECT_EQ(shown, "无法写入字库文件：" + plat::CurrentDir() + "2_song.TMK");
  ASSERT_EQ(::chdir(here.c_str()), 0);
}

TEST_F(FontTakeWindow, SavingWaitsForAPreviewOfTheCurrentChoices) {
  const std::string font = TestFontPath();
  if (font.empty()) GTEST_SKIP() << "no CJK TrueType font installed";
  form.drive = OutDir("fonttake_stale");
  form.Edit3->SetText("stale");
  form.Edit4->SetText("3");
  const std::string path = form.drive + "/3_stale.TMK";
  // Brings the window to a fresh, savable preview of one character at 12 pixels; each case then
  // changes exactly one choice.
  auto previewCustom = [&] {
    ClickRadio(form.RadioButton5);
    ClickRadio(form.RadioButton8);
    form.tarNewWid->SetValue(12);
    form.Memo1->SetText("啊");
    vcl::SimClick(form.Button2);
  };
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"size", [&] { form.tarNewWid->SetValue(16); }},
      {"set", [&] { ClickRadio(form.RadioButton7); }},
      {"text", [&] {
         form.Memo1->SetFocus();
         vcl::SimType(form.Memo1, "x");
       }},
      {"font", [&] {
         // Picking another font is enough to turn saving off, even though this path cannot be
         // opened and no new preview is made.
         TModalScript s;
         s.Open([](TOpenDialog& d) {
           d.FileName = std::string(TARN_TEST_OUT) + "/no-such.ttf";
           return true;
         });
         vcl::SimClick(form.Button1);
       }},
  };
  // The font is opened again each round, because the last round's change may still stand; the font
  // case leaves an unusable path behind.
  for (const Case& c : cases) {
    TModalScript open;
    OpenFont(open, font);
    previewCustom();
    ASSERT_TRUE(form.Button3->Enabled()) << c.what;
    c.change();
    EXPECT_FALSE(form.Button3->Enabled()) << c.what;
    std::remove(path.c_str());
    // Even when pressed, the stale grid is not saved, and the user is told why.
    form.Button3->SetEnabled(true);
    std::string shown;
    TModalScript refused;
    refused.Message([&](const TMessageRequest& r) {
      shown = r.text;
      return mrOk;
    });
    vcl::SimClick(form.Button3);
    EXPECT_TRUE(refused.Done()) << c.what;
    EXPECT_EQ(shown, "预览之后更改了字体、字符集、大小或文本，请先预览生成数据。") << c.what;
    // The refusal also turns the button off again, after the test had enabled it by force.
    EXPECT_FALSE(form.Button3->Enabled()) << c.what;
    EXPECT_TRUE(ReadAll(path).empty()) << c.what;
  }
  // A preview that fails (an unopenable font) leaves saving off.
  TModalScript script;
  OpenFont(script, font);
  previewCustom();
  script.Open([](TOpenDialog& d) {
    d.FileName = std::string(TARN_TEST_OUT) + "/no-such.ttf";
    return true;
  });
  vcl::SimClick(form.Button1);
  // The message is queued for the preview, not for the picker: choosing an unopenable font raises
  // no dialog, and the failure shows only when the preview tries to use it.
  script.Message([](const TMessageRequest&) { return mrOk; });
  vcl::SimClick(form.Button2);
  EXPECT_FALSE(form.Button3->Enabled());
}

// A custom text without characters is refused at the preview; a character beyond the BMP (a
// surrogate pair) stays one character with one cell.
TEST_F(FontTakeWindow, CustomTextOfNoCharactersIsRefusedAndPairsStayWhole) {
  const std::string font = TestFontPath();
  if (font.empty()) GTEST_SKIP() << "no CJK TrueType font installed";
  TModalScript script;
  OpenFont(script, font);
  form.drive = OutDir("fonttake_empty");  // after the font, which sets it
  std::remove((form.drive + "/6_none.TMK").c_str());
  form.Edit3->SetText("none");
  form.Edit4->SetText("6");
  ClickRadio(form.RadioButton5);
  ClickRadio(form.RadioButton8);
  form.tarNewWid->SetValue(16);
  // The second text is not empty as typed, but spaces, tildes and the line break all drop out, so
  // it ends up like the first.
  for (const char* text : {"", "  ~~\n"}) {
    std::string shown;
    script.Message([&](const TMessageRequest& r) {
      shown = r.text;
      return mrOk;
    });
    form.Memo1->SetText(text);
    vcl::SimClick(form.Button2);
    EXPECT_EQ(shown, "自定义文本中没有可提取的字符，请输入自定义文本。") << text;
    EXPECT_FALSE(form.Button3->Enabled()) << text;
    EXPECT_TRUE(form.grid.Empty()) << text;
  }
  EXPECT_TRUE(ReadAll(form.drive + "/6_none.TMK").empty());

  form.Memo1->SetText("\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x80啊");  // 😀😁😀啊
  vcl::SimClick(form.Button2);
  EXPECT_EQ(form.Memo1->Text(), "\xF0\x9F\x98\x80\xF0\x9F\x98\x81啊");
  ASSERT_EQ(form.cellCount, 3);
  // GBK has no code for either emoji, so both get the same 0x3F00. They still remain two glyphs:
  // repeats are judged by the character and not by its code.
  EXPECT_EQ(form.fontData.glyphs[0].code, 0x3F00);
  EXPECT_EQ(form.fontData.glyphs[1].code, 0x3F00);
  EXPECT_EQ(form.fontData.glyphs[2].code, 0xB0A1);
  ASSERT_TRUE(form.Button3->Enabled());
  vcl::SimClick(form.Button3);
  fonts::FontFile f;
  ASSERT_TRUE(f.LoadFile(form.drive + "/6_none.TMK"));
  EXPECT_EQ(f.EntryCode(2), 0xB0A1);
  EXPECT_EQ(f.EntryOffset(3), 0u);
  EXPECT_TRUE(script.Done());
}

// The glyph grid (the pixel area) and the glyph records each have their own message when they
// cannot be allocated; the preview stops with the grid empty and saving off.
TEST_F(FontTakeWindow, APreviewThatCannotAllocateSaysWhat) {
  const std::string font = TestFontPath();
  if (font.empty()) GTEST_SKIP() << "no CJK TrueType font installed";
  using fonttake::PreviewAllocation;
  const struct {
    PreviewAllocation failing;
    const char* message;
  } cases[] = {
      {PreviewAllocation::PixelArea, "malloc srcFileData->pDataBuf error!"},
      {PreviewAllocation::GlyphRecords, "malloc srcFileData->pPropOfChar error!"},
  };
  TModalScript script;
  OpenFont(script, font);
  for (const auto& c : cases) {
    // Each failure is tried with the ASCII set and the Chinese set, so both must report it and
    // leave the same empty state.
    for (bool chinese : {false, true}) {
      SCOPED_TRACE(c.message);
      ClickRadio(chinese ? form.RadioButton5 : form.RadioButton4);
      std::string shown;
      script.Message([&](const TMessageRequest& r) {
        shown = r.text;
        return mrOk;
      });
      // The hook is asked about each kind of allocation and fails just the one under test. It is
      // set outside the form, so it is cleared straight after the click; left in place, it would
      // reach later previews and refer to a case that is gone.
      fonttake::SetPreviewAllocationFault([&](PreviewAllocation a) { return a == c.failing; });
      vcl::SimClick(form.Button2);
      fonttake::SetPreviewAllocationFault(nullptr);
      EXPECT_EQ(shown, c.message) << chinese;
      EXPECT_TRUE(form.grid.Empty()) << chinese;
      EXPECT_TRUE(form.fontData.glyphs.empty()) << chinese;
      EXPECT_FALSE(form.Button3->Enabled()) << chinese;
    }
  }
  EXPECT_TRUE(script.Done());
}

TEST_F(FontTakeWindow, LanguageSwitch) {
  const std::string dir = OutDir("fonttake_lang");
  form.langFile = dir + "/Lang.xml";
  {
    // The stream lives in its own block so that the file is flushed and closed before the language
    // button reads it.
    std::ofstream x(form.langFile);
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><network><nodes>"
         "<node name=\"Button1\"><Lang_cn>打开</Lang_cn><Lang_English>Open</Lang_English>"
         "<Belong>FontTake</Belong></node>"
         "<node name=\"Tabsheet\"><Lang_cn>修改</Lang_cn><Lang_English>Edit</Lang_English>"
         "<Belong>FontTake</Belong></node>"
         "<node name=\"BtCancel\"><Lang_English>Cancel</Lang_English>"
         "<Belong>FontTake</Belong></node>"
         "</nodes></network></root>";
  }
  // The steps build on each other: each press toggles from the language the last one left, and the
  // file is gone from the third step on. The button names the language the next press would bring,
  // so "Chinese" goes with English texts.
  struct Step {
    bool removeFile;
    const char* caption;  // Button5 after the press
    const char* button1;
    const char* tab;
    const char* cancel;
  } steps[] = {
      {false, "Chinese", "Open", "Edit", "Cancel"},
      {false, "English", "打开", "修改", "Cancel"},  // no Chinese text: the English one stays
      {true, "Chinese", "打开", "修改", "Cancel"},   // no file: the last load still answers
  };
  EXPECT_EQ(form.Button5->Caption(), "语言切换");
  for (const Step& s : steps) {
    if (s.removeFile) std::remove(form.langFile.c_str());
    vcl::SimClick(form.Button5);
    EXPECT_EQ(form.Button5->Caption(), s.caption);
    EXPECT_EQ(form.Button1->Caption(), s.button1);
    // The file's key is "Tabsheet" while the control is Tabsheet1, so this caption is found under
    // a key other than the control's name.
    EXPECT_EQ(form.Tabsheet1->Caption(), s.tab);
    EXPECT_EQ(form.Find<TControl>("BtCancel")->Caption(), s.cancel);
    EXPECT_EQ(form.Label3->Caption(), "生成字体的名称：") << "a key no load brought";
  }
  form.langFile.clear();
}

TEST(FontTakeText, NormaliseCustomText) {
  // A space inside the text counts as a character and is kept once: "a b a" loses its second space
  // and second a, leaving "a b". The two emoji share their first 16-bit unit, so comparing single
  // units would break the second pair. A surrogate without its partner counts as one character,
  // and its repeat is dropped.
  struct Case {
    std::u16string in, out;
  } cases[] = {
      {u"你好你~好", u"你好"},
      {u" \t~~a b a\r\n", u"a b"},
      {u"~", u""},
      {u"", u""},
      {u"\U0001F600\U0001F601\U0001F600a", u"\U0001F600\U0001F601a"},
      {std::u16string{char16_t(0xD83D), u'a', char16_t(0xD83D)}, std::u16string{char16_t(0xD83D), u'a'}},
  };
  for (const Case& c : cases) EXPECT_EQ(NormaliseCustomText(c.in), c.out);
}

TEST(FontTakeText, LanguageKeysHash) {
  // The text table's hash over 16-bit units.
  EXPECT_EQ(U16StringHash()(u"ab"), 12514u);
  // A single character hashes to its own code unit: 中 is 0x4E2D, which is 20013.
  EXPECT_EQ(U16StringHash()(u"中"), 20013u);
  EXPECT_EQ(fonttake::FontTexts().Bucket(u"ab"), 14u);
  EXPECT_EQ(fonttake::FontTexts().Bucket(u"中"), 13u);
}
