// The page picker: thumbnails of the project's pages, selection by click, choose and cancel.
#include <gtest/gtest.h>

#include "editor/help/ImageSelect.h"
#include "tests/editor/mainwindow/CanvasEditingFixture.h"

namespace {

// Shows the page picker modally on small projects and checks its layout, selection fields and
// captions. Scripted steps act on the form while it is open, and the fields are read again after
// it closes to see what each way of closing leaves behind. ImageSelect is one global form reused
// across showings, so the tests also pin down what a new showing resets and what it keeps.
class PagePickerTest : public canvastest::CanvasTest {
 protected:
  // The list is flat, image then label for each page: page 3 has its image at 6 and its label at
  // 7. The cast is unchecked, so the index must match that order.
  static TImage* Thumb(int page) { return static_cast<TImage*>(ListGet(ImageSelect->ThumbnailList, 2 * page)); }
  static TLabel* Label(int page) {
    return static_cast<TLabel*>(ListGet(ImageSelect->ThumbnailList, 2 * page + 1));
  }
  // Collects every highlighted page, so comparing with a one-element list also proves that the
  // previous highlight was removed.
  static std::vector<int> SkyBlueLabels() {
    std::vector<int> v;
    for (int i = 0; i < ListCount(ImageSelect->ThumbnailList) / 2; ++i)
      if (Label(i)->Color() == TImageSelect::kSkyBlue) v.push_back(i);
    return v;
  }
};

TEST_F(PagePickerTest, SevenPagesAreLaidOutInRowsOfFiveWithTheirNames) {
  MakePages(7);
  // The expected positions rest on this width: the fifth thumbnail ends at 543 + 121 = 664, while
  // a sixth would start at 676 and end at 797.
  ASSERT_EQ(ImageSelect->ScrollBox1->Width(), 681);
  TModalScript script;
  script.Form([](TForm& f) {
    // Set before the assertions, because a failed ASSERT returns from the step at once and the
    // result must already be there to close the form.
    f.SetModalResult(mrCancel);
    ASSERT_EQ(ListCount(ImageSelect->ThumbnailList), 14);
    // Columns are 133 apart and rows 124, starting at 11: page 6 is column 1 of row 1, so 11 + 133
    // = 144 and 11 + 124 = 135.
    const int expected[7][2] = {{11, 11}, {144, 11}, {277, 11}, {410, 11}, {543, 11}, {11, 135}, {144, 135}};
    for (int i = 0; i < 7; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Thumb(i)->Left(), expected[i][0]);
      EXPECT_EQ(Thumb(i)->Top(), expected[i][1]);
      EXPECT_EQ(Thumb(i)->Width(), 121);
      EXPECT_EQ(Thumb(i)->Height(), 86);
      EXPECT_TRUE(Thumb(i)->Stretch());
      EXPECT_FALSE(Thumb(i)->Picture()->Empty());
      EXPECT_EQ(Label(i)->Left(), expected[i][0]);
      EXPECT_EQ(Label(i)->Top(), expected[i][1] + 92);
      EXPECT_EQ(Label(i)->Width(), 121);
      EXPECT_EQ(Label(i)->Caption(), MainForm->ListBox1->Items()->Strings(i));
      EXPECT_EQ(Label(i)->Color(), clWhite);
    }
  });
  ImageSelect->ShowModal();
  EXPECT_TRUE(script.Done());
}

TEST_F(PagePickerTest, ClicksChooseCancelAndAFreshShowing) {
  MakePages(4);
  TModalScript script;
  // Page 2, then page 0, then choose.
  script.Form([](TForm&) {
    vcl::SimClick(Thumb(2));
    EXPECT_EQ(SkyBlueLabels(), std::vector<int>{2});
    EXPECT_EQ(ImageSelect->PageName, "2.bmp");
    vcl::SimClick(Thumb(0));
    EXPECT_EQ(SkyBlueLabels(), std::vector<int>{0});
    ImageSelect->Button1->Click();
  });
  ImageSelect->ShowModal();
  EXPECT_TRUE(ImageSelect->Selected);
  EXPECT_EQ(ImageSelect->PageIndex, 0);
  EXPECT_EQ(ImageSelect->PageName, "0.bmp");

  // A fresh showing forgets the selection until a click; cancel keeps the clicked page.
  script.Form([](TForm&) {
    EXPECT_TRUE(SkyBlueLabels().empty());
    EXPECT_EQ(ImageSelect->PageIndex, -1);
    EXPECT_FALSE(ImageSelect->Selected);
    // The name is not reset and still holds the last choice, so PageIndex of -1 is what tells that
    // nothing is selected yet.
    EXPECT_EQ(ImageSelect->PageName, "0.bmp");
    vcl::SimClick(Thumb(3));
    ImageSelect->Button2->Click();
  });
  ImageSelect->ShowModal();
  // Cancel clears only this flag; index and name keep the clicked page, so they do not show by
  // themselves that a page was chosen.
  EXPECT_FALSE(ImageSelect->Selected);
  EXPECT_EQ(ImageSelect->PageIndex, 3);
  EXPECT_EQ(ImageSelect->PageName, "3.bmp");

  // The window's close button leaves the fields as the click set them.
  script.Form([](TForm& f) {
    vcl::SimClick(Thumb(1));
    f.CloseByUser();
  });
  ImageSelect->ShowModal();
  EXPECT_TRUE(ImageSelect->Selected);
  EXPECT_EQ(ImageSelect->PageIndex, 1);
  EXPECT_TRUE(script.Done());
}

TEST_F(PagePickerTest, PagesAsTheyAreNowWithoutPagesAndWithAMissingPicture) {
  MakePages(3);
  // Deleted after the project is made, so the page stays in the list while its picture file is
  // gone.
  std::remove(Page(1)->PicturePath.c_str());
  TModalScript script;
  script.Form([](TForm& f) {
    f.SetModalResult(mrOk);
    ASSERT_EQ(ListCount(ImageSelect->ThumbnailList), 6);
    // A page without a picture keeps its slot, so later pages do not shift and it can still be
    // clicked.
    EXPECT_TRUE(Thumb(1)->Picture()->Empty());
    EXPECT_EQ(Label(1)->Caption(), MainForm->ListBox1->Items()->Strings(1));
    vcl::SimClick(Thumb(1));
    EXPECT_EQ(ImageSelect->PageIndex, 1);
    EXPECT_EQ(ImageSelect->PageName, "1.bmp");
  });
  ImageSelect->ShowModal();

  editortest::DropProject();
  ASSERT_TRUE(MainForm->PageVector.empty());
  script.Form([](TForm& f) {
    EXPECT_EQ(ListCount(ImageSelect->ThumbnailList), 0);
    // The first showing placed six controls here; they must leave the scroll box as well as the
    // list.
    EXPECT_EQ(ImageSelect->ScrollBox1->ControlCount(), 0);
    f.SetModalResult(mrOk);
  });
  ImageSelect->ShowModal();
  EXPECT_FALSE(ImageSelect->Selected);
  EXPECT_EQ(ImageSelect->PageIndex, -1);
  EXPECT_TRUE(script.Done());
}

TEST_F(PagePickerTest, CaptionsFollowTheLanguage) {
  struct Case {
    int flag;
    const char *choose, *cancel, *caption;
  } cases[] = {{1, "select", "cancel", "Page selection"}, {0, "选择", "取消", "页面选择"}};
  // English comes first, then Chinese on the same form, so the second round shows that captions
  // are set again at each showing.
  for (const Case& c : cases) {
    MainForm->SetLanguageFlag(c.flag);
    TModalScript script;
    script.Answer(mrCancel);
    ImageSelect->ShowModal();
    EXPECT_EQ(ImageSelect->Button1->Caption(), c.choose);
    EXPECT_EQ(ImageSelect->Button2->Caption(), c.cancel);
    EXPECT_EQ(ImageSelect->Caption(), c.caption);
  }
  MainForm->SetLanguageFlag(0);
}

}  // namespace
