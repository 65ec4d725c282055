// The font manager: fonts beside the program added to the project once, .TMK imports, deletion,
// and fontfile.res with its gap tables written and read back.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "editor/context/EditorPaths.h"
#include "editor/resources/GetFontFile.h"
#include "platform/vcl/Sim.h"
#include "tests/editor/resources/DataDialogFixture.h"

namespace {

// Runs the font manager form offscreen in the order a user would: font files are put on disk,
// ListFontFiles and then CheckFontResource fill the two lists, buttons copy, import, delete or
// write the tables, and the results are compared as bytes, records and control states. The fixture
// gives each test a new form and an emptied program folder, while each test opens its own project.
// The form's projectFonts records run parallel to the rows of ListBox1, so an index found in one
// is used in the other.
class GetFontFileTest : public testing::Test {
 protected:
  void SetUp() override {
    dialogtest::EnsureFormsAndTexts();
    form_ = std::make_unique<TgetFontFile>(nullptr);
    program_ = editortest::TempRoot() + "/fontprog/";
    // The tests check exact list counts, such as one system font in the Escape test, so a font
    // left in this folder by an earlier test would break them.
    plat::DeleteTree(program_);
    plat::CreateFolder(program_);
    // Held in an optional so that it is constructed after the folder exists and ended in TearDown,
    // before the form is destroyed with the fixture.
    programFolder_.emplace(program_);
  }
  void TearDown() override { programFolder_.reset(); }
  // "加载塔纳字库" with the open dialog answered by path; the texts of the message boxes shown.
  std::vector<std::string> Import(const std::string& path) {
    std::vector<std::string> texts;
    TModalScript script;
    script.Open([&](TOpenDialog& d) {
      EXPECT_EQ(d.Filter, "*.TMK");
      d.FileName = path;
      return true;
    });
    script.Message([&](const TMessageRequest& m) {
      texts.push_back(m.text);
      return mrOk;
    });
    form_->Button6Click(nullptr);
    // Fails when the scripted open dialog was not used, so an import that stopped early is not
    // mistaken for one that had nothing to say.
    EXPECT_TRUE(script.Done());
    return texts;
  }
  std::unique_ptr<TgetFontFile> form_;
  std::string program_;
  std::optional<editortest::ProgramFolder> programFolder_;
};

// Runs `action` and returns the texts of the plain message boxes it showed, each answered OK.
template <class F>
std::vector<std::string> PlainMessages(F action) {
  // An action that shows no box gives an empty vector. Callers compare the whole vector, so a
  // missing, extra or reordered message fails as well as a wrong text.
  std::vector<std::string> texts;
  TModalScript script;
  script.Message([&](const TMessageRequest& m) {
    texts.push_back(m.text);
    return mrOk;
  });
  action();
  return texts;
}

constexpr const char* kMakeTheTable = "字库已加入工程。请点击“生成资源文件”，控件才能使用该字库。";

// A font with a filled header and an index of zeros: 4 header bytes plus 5856 entries of 6 bytes,
// 35140 bytes in all. The import tests look at the header fields, so no glyph data follows.
std::vector<uint8_t> Tmk(uint8_t w, uint8_t h, uint8_t set) {
  std::vector<uint8_t> f(4 + 6 * 5856, 0);
  f[0] = w, f[1] = h, f[2] = set, f[3] = 8;
  return f;
}

TEST_F(GetFontFileTest, AddImportDeleteAndWriteTheTables) {
  dialogtest::OpenProject project("fontmanager");
  std::vector<uint8_t> dzk(size_t(fonts::AsciiFontSize()), 0);
  // Sets one pixel, the leftmost of the top row of the size 8 'A', so that the gap table has an
  // inked glyph to measure at a known place.
  dzk[size_t(fonts::AsciiGlyphOffset(8, 'A'))] = 0x80;
  ASSERT_TRUE(plat::WriteFile(program_ + "0_a.DZK", dzk));
  ASSERT_TRUE(plat::WriteFile(program_ + "24_x.DZK", std::vector<uint8_t>(64, 0)));
  ASSERT_TRUE(plat::WriteFile(project.settings + "9_keep.DZK", std::vector<uint8_t>{1}));
  form_->ListFontFiles();
  form_->CheckFontResource();  // no fontfile.res: nothing deleted, the project's font listed
  EXPECT_TRUE(plat::FileExists(project.settings + "9_keep.DZK"));
  ASSERT_EQ(form_->ListBox2->Items()->Count(), 2);
  ASSERT_EQ(form_->ListBox1->Items()->Count(), 1);
  EXPECT_EQ(form_->ListBox1->Items()->Strings(0), "9_keep.DZK");
  EXPECT_EQ(std::vector<uint8_t>(form_->projectFonts[0].begin(), form_->projectFonts[0].begin() + 7),
            (std::vector<uint8_t>{1, 0, 2, 9, 9, 9, 0}));
  form_->ListBox1->SetItemIndex(0);
  form_->Button4Click(nullptr);  // not wanted in this project
  EXPECT_FALSE(plat::FileExists(project.settings + "9_keep.DZK"));

  // The row is looked up by name because the order of the program's fonts is not part of what is
  // tested.
  const int a = form_->ListBox2->Items()->IndexOf("0_a.DZK");
  form_->ListBox2->SetItemIndex(a);
  form_->Button1Click(nullptr);
  // The same row is still selected, so the second click asks for a font the project now holds. The
  // message comes back and the list stays at one row.
  EXPECT_EQ(PlainMessages([&] { form_->Button1Click(nullptr); }),
            (std::vector<std::string>{"Project has same font."}));
  EXPECT_EQ(form_->ListBox1->Items()->Count(), 1);
  EXPECT_EQ(project.Bytes("0_a.DZK"), dzk);

  // Imports: a name without "_" is refused and not copied; 12_c.TMK is taken.
  const std::string src = editortest::TempRoot() + "/fontsrc/";
  plat::CreateFolder(src);
  ASSERT_TRUE(plat::WriteFile(src + "bad.TMK", Tmk(16, 16, 0x82)));
  ASSERT_TRUE(plat::WriteFile(src + "12_c.TMK", Tmk(16, 16, 0x85)));
  // The open dialog answered with the path; the texts of the message boxes shown, each OK.
  EXPECT_EQ(Import(src + "bad.TMK"), (std::vector<std::string>{"文件名命名不合法。无法导入工程。"}));
  EXPECT_FALSE(plat::FileExists(project.settings + "bad.TMK"));
  EXPECT_EQ(Import(src + "12_c.TMK"), (std::vector<std::string>{kMakeTheTable}));
  ASSERT_EQ(form_->projectFonts.size(), 2u);
  // The record is put together from header and name: 8 is header byte 3, 0x85 is the set code, 16
  // and 16 are width and height, and 12 is the number before the underscore in 12_c.TMK.
  EXPECT_EQ(std::vector<uint8_t>(form_->projectFonts[1].begin(), form_->projectFonts[1].begin() + 7),
            (std::vector<uint8_t>{8, 1, 0x85, 16, 16, 12, 0}));
  form_->ShowFontProperties(form_->projectFonts[1]);
  EXPECT_EQ(form_->Edit3->Text(), "12");
  EXPECT_TRUE(form_->RadioButton5->Checked());
  EXPECT_TRUE(form_->CheckBox1->Checked());

  form_->Button5Click(nullptr);
  const std::vector<uint8_t> res = project.Bytes("Tarn_Res/fontfile.res");
  // One fixed-size record per project font, in list order: the copied 0_a.DZK first, then the
  // imported 12_c.TMK.
  ASSERT_EQ(res.size(), 2 * fonts::kFontResRecordSize);
  EXPECT_EQ(fonts::FontResName(res.data()), "0_a.DZK");
  const std::vector<uint8_t> gap = project.Bytes("Tarn_Res/0_a.gap");
  ASSERT_EQ(gap.size(), fonts::kGapTableSize);
  // The table has 256 bytes per size, starting at size 4, and two bytes per character. Size 8
  // therefore starts at 4 * 256 = 1024, and 'A' (65) adds 130, which gives byte 1154.
  EXPECT_EQ(gap[(8 - 4) * 256 + 2 * 'A'], 8);
  EXPECT_FALSE(plat::FileExists(project.settings + "Tarn_Res/12_c.gap"));

  // Read back on the next showing; deleting removes the font's file and record.
  form_->ListFontFiles();
  form_->CheckFontResource();
  ASSERT_EQ(form_->ListBox1->Items()->Count(), 2);
  form_->ListBox1->SetItemIndex(1);
  form_->Button4Click(nullptr);
  EXPECT_FALSE(plat::FileExists(project.settings + "12_c.TMK"));
  EXPECT_EQ(form_->projectFonts.size(), 1u);
}

TEST_F(GetFontFileTest, EscapeClosesItAndFreesTheLists) {
  dialogtest::OpenProject project("fontmanager-esc");
  ASSERT_TRUE(plat::WriteFile(program_ + "0_a.DZK", std::vector<uint8_t>(16, 0)));
  form_->ListFontFiles();
  ASSERT_EQ(form_->systemFonts.size(), 1u);
  TModalScript script;
  // Queued before ShowModal, which does not return until the form closes; the key press has to
  // come from inside the modal loop.
  script.Form([](TForm& f) { vcl::SimKey(&f, VK_ESCAPE); });
  form_->ShowModal();
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(form_->systemFonts.empty());
  EXPECT_EQ(form_->ListBox2->Items()->Count(), 0);
}

TEST_F(GetFontFileTest, DepthAndSetShowTogether) {
  // Byte 0 chooses the depth button and byte 2 the set button. For example {8, 1, 0x85} ticks
  // RadioButton2 and RadioButton5 and leaves the other four clear.
  struct Case {
    std::vector<uint8_t> head;  // bytes 0 .. 2 of the record
    TRadioButton* depth;
    TRadioButton* set;
    bool packed;
  } cases[] = {
      {{8, 1, 0x85}, form_->RadioButton2, form_->RadioButton5, true},
      {{1, 0, 1}, form_->RadioButton1, form_->RadioButton3, false},
      {{8, 1, 0x82}, form_->RadioButton2, form_->RadioButton4, true},
      {{1, 0, 0x8A}, form_->RadioButton1, form_->RadioButton6, false},
  };
  const std::vector<TRadioButton*> all = {form_->RadioButton1, form_->RadioButton2, form_->RadioButton3,
                                          form_->RadioButton4, form_->RadioButton5, form_->RadioButton6};
  for (const Case& c : cases) {
    fonts::FontResRecord r(fonts::kFontResRecordSize, 0);
    std::copy(c.head.begin(), c.head.end(), r.begin());
    r[3] = 16, r[4] = 16, r[5] = 3;
    form_->ShowFontProperties(r);
    // All six buttons are checked for each case, since the form is reused and a tick left from the
    // case before would otherwise go unnoticed. The depth alternates between cases for the same
    // reason.
    for (TRadioButton* b : all)
      EXPECT_EQ(b->Checked(), b == c.depth || b == c.set) << b->Caption() << " for " << int(c.head[2]);
    EXPECT_EQ(form_->CheckBox1->Checked(), c.packed);
  }
  EXPECT_EQ(form_->RadioButton2->Caption(), "8位字体");
  EXPECT_EQ(form_->RadioButton5->Caption(), "GBK");
}

TEST_F(GetFontFileTest, PlainTmkImportGetsItsGapTableAndTheListIsRebuilt) {
  // A .TMK of 1-bit glyphs (set code 0x01): 'A' of size 8 inked in its leftmost column.
  dialogtest::OpenProject project("fontmanager-plain");
  // A font beside the program, which must stay out of the project's list: ListBox1 is later
  // expected to hold just the imported file.
  ASSERT_TRUE(plat::WriteFile(program_ + "0_a.DZK", std::vector<uint8_t>(16, 0)));
  std::vector<uint8_t> font(size_t(fonts::AsciiFontSize()), 0);
  font[0] = 8, font[1] = 16, font[2] = 0x01, font[3] = 1;
  // One byte per row and 16 rows; 0x80 is the leftmost pixel of a row 8 pixels wide.
  for (int r = 0; r < 16; ++r) font[size_t(fonts::AsciiGlyphOffset(8, 'A') + r)] = 0x80;
  const std::string src = editortest::TempRoot() + "/fontsrc-plain/";
  plat::CreateFolder(src);
  ASSERT_TRUE(plat::WriteFile(src + "3_p.TMK", font));
  form_->ListFontFiles();
  form_->CheckFontResource();
  EXPECT_EQ(Import(src + "3_p.TMK"), (std::vector<std::string>{kMakeTheTable}));
  form_->ListBox1->SetItemIndex(0);
  // The handler is called directly after the row is chosen; it fills the property controls checked
  // next.
  form_->ListBox1->OnClick(form_->ListBox1);
  EXPECT_TRUE(form_->RadioButton1->Checked());
  EXPECT_TRUE(form_->RadioButton3->Checked());
  EXPECT_EQ(form_->Edit3->Text(), "3");

  // Reopened before the table is made: rebuilt from the project's folder, nothing stale shown.
  form_->ListFontFiles();
  form_->CheckFontResource();
  EXPECT_EQ(form_->Edit3->Text(), "");
  EXPECT_FALSE(form_->RadioButton1->Checked());
  ASSERT_EQ(form_->ListBox1->Items()->Count(), 1);
  EXPECT_EQ(form_->ListBox1->Items()->Strings(0), "3_p.TMK");

  form_->Button5Click(nullptr);
  const std::vector<uint8_t> gap = project.Bytes("Tarn_Res/3_p.gap");
  ASSERT_EQ(gap.size(), fonts::kGapTableSize);
  EXPECT_EQ(gap[(8 - 4) * 256 + 2 * 'A'], 8);
  // Both bytes of the pair are checked here, 1154 and 1155. This font has set code 0x01 and gets a
  // gap file, unlike the import with 0x85 in the first test.
  EXPECT_EQ(gap[(8 - 4) * 256 + 2 * 'A' + 1], 8);
  const std::vector<uint8_t> res = project.Bytes("Tarn_Res/fontfile.res");
  ASSERT_EQ(res.size(), fonts::kFontResRecordSize);
  // Depth 1, set code 1 and size 8 x 16 come from the header, and 3 from the name. The last byte
  // is 1 here, where the record of the imported 0x85 font had 0.
  EXPECT_EQ(std::vector<uint8_t>(res.begin(), res.begin() + 7), (std::vector<uint8_t>{1, 1, 1, 8, 16, 3, 1}));
}

}  // namespace
