// The memo sheet and its rich-text dialog: the file name kept a plain name within its field, the
// address edits, and the dialog's fonts, sizes, colours, loading and saving of the memo's file.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "editor/dialogs/VApplication.h"
#include "editor/panels/display/SetTmemoFile.h"
#include "platform/fs/Fs.h"
#include "platform/fs/SaveFile.h"
#include "platform/text/Text.h"
#include "shared/project/Records.h"
#include "shared/richtext/RichText.h"
#include "tests/support/RecordLayout.h"
#include "tests/editor/mainwindow/CanvasEditingFixture.h"
#include "tests/editor/project/ProjectFixture.h"

namespace {

using namespace layout;

constexpr int kMemo = 0xA503;

class MemoSheetTest : public canvastest::CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    set_ = editortest::TempRoot() + "/memo_sheet/Tarn_Set/";
    plat::DeleteTree(set_);
    plat::CreateFolder(set_ + "Tarn_Res");
    MainForm->SettingsFolderPath = set_;
    memo_ = Place(kMemo, 10, 10, 100, 60);
    Reshow();
  }
  void TearDown() override {
    MainForm->SettingsFolderPath.clear();
    CanvasTest::TearDown();
  }
  void Reshow() {
    MainForm->SelectedControl = memo_;
    MainForm->ShowPropertyList(kMemo);
  }
  static TEdit* Edit(const std::string& name) { return MainForm->PropertySheet(kMemo)->Find<TEdit>(name); }
  uint8_t* Rec() { return memo_->SpecialRecord->bytes.data(); }
  std::string FileName() {
    const char* p = reinterpret_cast<const char*>(Rec() + memo_text::fileName);
    return std::string(p, strnlen(p, memo_text::fileNameSize));
  }
  // Opens the dialog through the sheet's button; `user` plays the user inside it.
  void OpenDialog(std::function<void(TSetTmemoFile&)> user) {
    TModalScript script;
    script.Form([user](TForm& f) { user(dynamic_cast<TSetTmemoFile&>(f)); });
    MainForm->PropertySheet(kMemo)->Find<TButton>("Button88")->Click();
    EXPECT_TRUE(script.Done());
  }

  std::string set_;
  TMyImage* memo_ = nullptr;
};

TEST_F(MemoSheetTest, FileNameIsAPlainNameCutOnACharacterBoundary) {
  Edit("Edit554")->SetText("说明.rtf");
  EXPECT_EQ(FileName(), "说明.rtf");
  // Emptied, or not a plain name: the record keeps its name.
  for (const char* text : {"", "..", "C:x.rtf", "a/b.rtf", "a\\b.rtf", "t\tab.rtf"}) {
    Edit("Edit554")->SetText(text);
    EXPECT_EQ(FileName(), "说明.rtf") << text;
  }
  // 30 Chinese characters are 90 bytes: 21 of them (63 bytes) fit the 65 bytes.
  std::string longName;
  for (int k = 0; k < 30; ++k) longName += "字";
  Edit("Edit554")->SetText(longName);
  EXPECT_EQ(FileName().size(), 63u);
  EXPECT_TRUE(plat::IsUtf8(FileName()));
  EXPECT_EQ(tarn::GetI32(Rec(), memo_text::totalLinesAddress), 0);  // nothing beyond the field
  // Separators are refused as they are typed.
  Edit("Edit554")->SetText("");
  Edit("Edit554")->SetFocus();
  vcl::SimType(Edit("Edit554"), "a/b\\c.rtf");
  EXPECT_EQ(Edit("Edit554")->Text(), "abc.rtf");
  EXPECT_EQ(FileName(), "abc.rtf");
}

TEST_F(MemoSheetTest, AddressEditsAndShow) {
  Edit("Edit547")->SetText("12ab");
  Edit("Edit549")->SetText("12345678");
  Edit("Edit550")->SetText("5");
  EXPECT_EQ(tarn::GetU16(Rec(), special::varAddress), 0x12AB);
  EXPECT_EQ(tarn::GetU32(Rec(), memo_text::totalLinesAddress), 0x12345678u);
  EXPECT_EQ(tarn::GetI32(Rec(), memo_text::currentLineAddress), 5);
  std::memset(Rec() + memo_text::fileName, 0, memo_text::fileNameSize);
  std::memcpy(Rec() + memo_text::fileName, "a.rtf", 6);
  const std::vector<uint8_t> before = memo_->SpecialRecord->bytes;
  Reshow();
  EXPECT_EQ(memo_->SpecialRecord->bytes, before);
  EXPECT_EQ(Edit("Edit547")->Text(), "12AB");
  EXPECT_EQ(Edit("Edit549")->Text(), "12345678");
  EXPECT_EQ(Edit("Edit550")->Text(), "0005");
  EXPECT_EQ(Edit("Edit554")->Text(), "a.rtf");
  Edit("Edit549")->SetText("");
  EXPECT_EQ(tarn::GetI32(Rec(), memo_text::totalLinesAddress), 0);
}

TEST_F(MemoSheetTest, DialogSavesStyledTextUnderTheMemoFileName) {
  Edit("Edit554")->SetText("note.rtf");
  OpenDialog([](TSetTmemoFile& d) {
    d.RichEdit2->SetCaption("AB\nCD");
    d.RichEdit2->SetSel(0, 1);
    d.ComboBox2->SetItemIndex(0);  // "五号 "
    d.ComboBox2Change(d.ComboBox2);
    {
      TModalScript colour;
      colour.Color([](TColorDialog& c) {
        c.Color = RGBColor(255, 0, 0);
        return true;
      });
      d.Shape2->OnMouseDown(d.Shape2, mbLeft, {}, 1, 1);
      EXPECT_TRUE(colour.Done());
    }
    d.RichEdit2->SetSel(3, 2);
    d.ComboBox2->SetItemIndex(10);  // "初号"
    d.ComboBox2Change(d.ComboBox2);
    d.Button2->Click();
  });
  const tarn::RtfDocument doc = tarn::ReadRtfFile(set_ + "Tarn_Res/note.rtf");
  ASSERT_EQ(doc.paragraphs.size(), 2u);
  const std::vector<tarn::RtfRun> p0 = tarn::JoinRuns(doc, doc.paragraphs[0]);
  ASSERT_EQ(p0.size(), 2u);
  EXPECT_EQ(p0[0].text, "A");
  EXPECT_EQ(p0[0].halfPoints, 20);  // 10 points
  EXPECT_EQ(p0[0].colour, 0xF800);
  EXPECT_EQ(p0[1].text, "B");
  EXPECT_EQ(p0[1].halfPoints, 30);  // the editor's 15 points, black
  EXPECT_EQ(p0[1].colour, 0x0000);
  EXPECT_EQ(doc.FontName(p0[1]), plat::Utf8ToGbk("方正兰亭细黑_GBK"));
  const std::vector<tarn::RtfRun> p1 = tarn::JoinRuns(doc, doc.paragraphs[1]);
  ASSERT_EQ(p1.size(), 1u);
  EXPECT_EQ(p1[0].text, "CD");
  EXPECT_EQ(p1[0].halfPoints, 84);  // 42 points
  EXPECT_EQ(p1[0].size, 56);

  // Opened again: the file's text and styles are back; the caret shows its font, size, colour.
  OpenDialog([](TSetTmemoFile& d) {
    const std::vector<TRichParagraph> c = d.RichEdit2->Content();
    ASSERT_EQ(c.size(), 2u);
    ASSERT_EQ(c[0].size(), 2u);
    EXPECT_EQ(c[0][0].text, "A");
    EXPECT_EQ(c[0][0].points, 10);
    EXPECT_EQ(c[0][0].color, TColor(RGBColor(248, 0, 0)));
    EXPECT_EQ(c[1][0].text, "CD");
    d.RichEdit2->SetSel(4, 0);
    EXPECT_EQ(d.Edit2->Text(), "42");
    d.Button1->Click();
  });
}

TEST_F(MemoSheetTest, DialogListsAndSizes) {
  // Sizes go by position, so that the English names serve as well.
  EXPECT_EQ(SizeItemPoints(0), 10);
  EXPECT_EQ(SizeItemPoints(5), 18);
  EXPECT_EQ(SizeItemPoints(10), 42);
  EXPECT_EQ(SizeItemPoints(11), 0);
  EXPECT_EQ(SizeItemPoints(-1), 0);
  {
    TSetTmemoFile fresh(nullptr);
    EXPECT_EQ(fresh.ComboBox2->Caption(), "小二");
    EXPECT_EQ(fresh.ComboBox2->Items()->Count(), 11);
  }
  // The dialog lives for the program: every opening appends the system's fonts once more.
  const int fonts = int(ScreenFontNames().size());
  ASSERT_GT(fonts, 0);
  const int before = SetTmemoFile->ComboBox1->Items()->Count();
  OpenDialog([&](TSetTmemoFile& d) {
    EXPECT_EQ(d.ComboBox1->Items()->Count(), before + fonts);
    d.Button1->Click();
  });
  OpenDialog([&](TSetTmemoFile& d) {
    EXPECT_EQ(d.ComboBox1->Items()->Count(), before + 2 * fonts);
    // With nothing selected a size or font choice changes nothing.
    d.RichEdit2->SetCaption("x");
    d.RichEdit2->SetSel(1, 0);
    d.ComboBox2->SetItemIndex(10);
    d.ComboBox2Change(d.ComboBox2);
    EXPECT_EQ(d.RichEdit2->Content()[0][0].points, 15);
    d.Button1->Click();
  });
}

TEST_F(MemoSheetTest, SaveWithoutANameOrIntoAMissingFolder) {
  // No file name: "保存" does nothing and the dialog stays open.
  OpenDialog([](TSetTmemoFile& d) {
    d.RichEdit2->SetCaption("x");
    d.Button2->Click();
    EXPECT_EQ(d.ModalResult(), 0);
    d.Button1->Click();
  });
  EXPECT_TRUE(plat::ListFolder(set_ + "Tarn_Res", "*").empty());
  // A project without Tarn_Res yet gets the folder.
  plat::DeleteTree(set_ + "Tarn_Res");
  Edit("Edit554")->SetText("first.rtf");
  OpenDialog([](TSetTmemoFile& d) {
    d.RichEdit2->SetCaption("x");
    d.Button2->Click();
  });
  EXPECT_TRUE(plat::FileExists(set_ + "Tarn_Res/first.rtf"));
  // A file that cannot be written: the failure is told, the dialog stays open, the old file stays.
  Edit("Edit554")->SetText("note.rtf");
  ASSERT_TRUE(plat::WriteFile(set_ + "Tarn_Res/note.rtf", "old", 3));
  plat::SetSaveFileFaultHook([](plat::SaveFileStep step, const char*) { return step == plat::SaveFileStep::Rename ? EACCES : 0; });
  std::vector<std::pair<std::string, std::string>> shown;
  OpenDialog([&shown](TSetTmemoFile& d) {
    projecttest::Messages m;
    d.RichEdit2->SetCaption("x");
    d.Button2->Click();
    EXPECT_EQ(d.ModalResult(), 0);
    shown = m.shown;
    d.Button1->Click();
  });
  plat::SetSaveFileFaultHook(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  std::vector<uint8_t> old;
  ASSERT_TRUE(plat::ReadFile(set_ + "Tarn_Res/note.rtf", old));
  EXPECT_EQ(std::string(old.begin(), old.end()), "old");
  EXPECT_NE(shown[0].second.find("note.rtf"), std::string::npos);
}

}  // namespace
