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

class GetFontFileTest : public testing::Test {
 protected:
  void SetUp() override {
    dialogtest::EnsureFormsAndTexts();
    form_ = std::make_unique<TgetFontFile>(nullptr);
    program_ = editortest::TempRoot() + "/fontprog/";
    plat::DeleteTree(program_);
    plat::CreateFolder(program_);
    programFolder_.emplace(program_);
  }
  void TearDown() override { programFolder_.reset(); }
  std::unique_ptr<TgetFontFile> form_;
  std::string program_;
  std::optional<editortest::ProgramFolder> programFolder_;
};

std::vector<uint8_t> Tmk(uint8_t w, uint8_t h, uint8_t set) {
  std::vector<uint8_t> f(4 + 6 * 5856, 0);
  f[0] = w, f[1] = h, f[2] = set, f[3] = 8;
  return f;
}

TEST_F(GetFontFileTest, AddImportDeleteAndWriteTheTables) {
  dialogtest::OpenProject project("fontmanager");
  std::vector<uint8_t> dzk(size_t(fonts::AsciiFontSize()), 0);
  dzk[size_t(fonts::AsciiGlyphOffset(8, 'A'))] = 0x80;
  ASSERT_TRUE(plat::WriteFile(program_ + "0_a.DZK", dzk));
  ASSERT_TRUE(plat::WriteFile(program_ + "24_x.DZK", std::vector<uint8_t>(64, 0)));
  ASSERT_TRUE(plat::WriteFile(project.settings + "9_keep.DZK", std::vector<uint8_t>{1}));
  form_->ListFontFiles();
  form_->CheckFontResource();  // no fontfile.res: nothing deleted
  EXPECT_TRUE(plat::FileExists(project.settings + "9_keep.DZK"));
  ASSERT_EQ(form_->ListBox2->Items()->Count(), 2);
  EXPECT_EQ(form_->ListBox1->Items()->Count(), 0);

  const int a = form_->ListBox2->Items()->IndexOf("0_a.DZK");
  form_->ListBox2->SetItemIndex(a);
  form_->Button1Click(nullptr);
  EXPECT_EQ(dialogtest::Messages([&] { form_->Button1Click(nullptr); }),
            (std::vector<std::string>{"Project has same font."}));
  EXPECT_EQ(form_->ListBox1->Items()->Count(), 1);
  EXPECT_EQ(project.Bytes("0_a.DZK"), dzk);

  // Imports: a name without "_" is refused and not copied; 12_c.TMK is taken.
  const std::string src = editortest::TempRoot() + "/fontsrc/";
  plat::CreateFolder(src);
  ASSERT_TRUE(plat::WriteFile(src + "bad.TMK", Tmk(16, 16, 0x82)));
  ASSERT_TRUE(plat::WriteFile(src + "12_c.TMK", Tmk(16, 16, 0x85)));
  // The open dialog answered with the path; the texts of the message boxes shown, each OK.
  auto import = [&](const std::string& path, int messages) {
    std::vector<std::string> texts;
    TModalScript script;
    script.Open([&](TOpenDialog& d) {
      EXPECT_EQ(d.Filter, "*.TMK");
      d.FileName = path;
      return true;
    });
    for (int i = 0; i < messages; ++i)
      script.Form([&](TForm& box) {
        texts.push_back(dynamic_cast<TVApplication&>(box).Label1->Caption());
        box.SetModalResult(mrOk);
      });
    form_->Button6Click(nullptr);
    EXPECT_TRUE(script.Done());
    return texts;
  };
  EXPECT_EQ(import(src + "bad.TMK", 1), (std::vector<std::string>{"文件名命名不合法。无法导入工程。"}));
  EXPECT_FALSE(plat::FileExists(project.settings + "bad.TMK"));
  EXPECT_TRUE(import(src + "12_c.TMK", 0).empty());
  ASSERT_EQ(form_->projectFonts.size(), 2u);
  EXPECT_EQ(std::vector<uint8_t>(form_->projectFonts[1].begin(), form_->projectFonts[1].begin() + 7),
            (std::vector<uint8_t>{8, 1, 0x85, 16, 16, 12, 0}));
  form_->ShowFontProperties(form_->projectFonts[1]);
  EXPECT_EQ(form_->Edit3->Text(), "12");
  EXPECT_TRUE(form_->RadioButton5->Checked());
  EXPECT_TRUE(form_->CheckBox1->Checked());

  form_->Button5Click(nullptr);
  const std::vector<uint8_t> res = project.Bytes("Tarn_Res/fontfile.res");
  ASSERT_EQ(res.size(), 2 * fonts::kFontResRecordSize);
  EXPECT_EQ(fonts::FontResName(res.data()), "0_a.DZK");
  const std::vector<uint8_t> gap = project.Bytes("Tarn_Res/0_a.gap");
  ASSERT_EQ(gap.size(), fonts::kGapTableSize);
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
  script.Form([](TForm& f) { vcl::SimKey(&f, VK_ESCAPE); });
  form_->ShowModal();
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(form_->systemFonts.empty());
  EXPECT_EQ(form_->ListBox2->Items()->Count(), 0);
}

}  // namespace
