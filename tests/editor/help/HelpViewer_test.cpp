// The "?" buttons of the property sheets and the help viewer.
#include <gtest/gtest.h>

#include <iterator>

#include "editor/help/Document.h"
#include "editor/help/HelpButtons.h"
#include "tests/editor/EditorFixture.h"

namespace {

// Clicks the "?" buttons of the property sheets and checks which page path and text the help
// viewer ends up with. ClickHelp queues a step for the modal viewer and then clicks; the step
// copies path and text into an Opened and closes the viewer. The fixture points the global program
// directory at a folder under the temp root, so the expected paths are built from the current
// directory. The tests share MainForm, Document and EditorPaths, so what they change there is put
// back.
struct Opened {
  std::string path, text;
};

// Clicks a sheet's help button and returns what the viewer showed.
Opened ClickHelp(const std::string& sheet, const std::string& button) {
  // Stays empty if the sheet or button is not found, so a caller's path comparison fails too
  // instead of a null button being clicked.
  Opened seen;
  auto* tab = MainForm->pageControl->Find<TTabSheet>(sheet);
  // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
  EXPECT_NE(tab, nullptr) << sheet;
  auto* b = tab ? tab->Find<TButton>(button) : nullptr;
  EXPECT_NE(b, nullptr) << button;
  if (!b) return seen;
  EXPECT_EQ(b->Caption(), "?");
  TModalScript script;
  // Queued before the click, since the click shows the viewer modally and the step is what closes
  // it.
  script.Form([&seen](TForm& f) {
    EXPECT_EQ(&f, Document);
    // Read while the viewer is still open, so the values belong to this showing.
    seen = {Document->PagePath, Document->WebBrowser1->PlainText()};
    f.CloseByUser();
  });
  b->Click();
  EXPECT_TRUE(script.Done());
  return seen;
}

// The pages shipped beside the program come first: these tests look at a program folder without
// them, so that the current directory's pages are the ones found.
class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    editortest::EnsureEditorForms();
    // Saved before the next line replaces it; without the restore in TearDown, later tests in the
    // same process would look in the temp folder.
    program_ = EditorPaths().programDirectory;
    EditorPaths().programDirectory = editortest::TempRoot() + "/program/";
  }
  void TearDown() override { EditorPaths().programDirectory = program_; }
  // Read anew at each call. The directory ends with a slash, as callers append "Doc/cn_help/"
  // directly.
  std::string Dir() const { return EditorPaths().currentDirectory; }
  std::string program_;
};

TEST_F(HelpTest, ButtonsOpenThePageOfTheirSheet) {
  // These pairs are ones where sheet and page numbers often differ: TabSheet15 opens
  // TabSheet14.html, and TabSheet2, TabSheet16 and TabSheet18 share TabSheet2.html.
  struct Case {
    const char *sheet, *button, *page;
  } cases[] = {
      {"TabSheet15", "Button128", "TabSheet14.html"}, {"TabSheet14", "Button127", "TabSheet15.html"},
      {"TabSheet2", "Button114", "TabSheet2.html"},   {"TabSheet16", "Button129", "TabSheet2.html"},
      {"TabSheet18", "Button131", "TabSheet2.html"},  {"TabSheet31", "Button143", "TabSheet28.html"},
      {"CountTab", "Button144", "TabSheet29.html"},   {"calculat", "Button157", "TabSheet42.html"},
      {"TabSheet44", "Button160", "TabSheet44.html"}, {"TabSheet1", "Button115", "TabSheet1.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Only the path is compared, so the page files need not exist for this test.
    EXPECT_EQ(ClickHelp(c.sheet, c.button).path, Dir() + "Doc/cn_help/" + c.page);
  }
  // Every sheet carries its button, which opens the page the help table names: the page files
  // are numbered by the pages, not by the sheets.
  const Case all[] = {
      {"TabSheet1", "Button115", "TabSheet1.html"}, {"TabSheet2", "Button114", "TabSheet2.html"}, {"TabSheet3", "Button116", "TabSheet3.html"},
      {"TabSheet4", "Button117", "TabSheet4.html"}, {"TabSheet5", "Button118", "TabSheet5.html"}, {"TabSheet6", "Button119", "TabSheet6.html"},
      {"TabSheet7", "Button120", "TabSheet7.html"}, {"TabSheet8", "Button121", "TabSheet8.html"}, {"TabSheet9", "Button122", "TabSheet9.html"},
      {"TabSheet10", "Button123", "TabSheet10.html"}, {"TabSheet11", "Button124", "TabSheet11.html"}, {"TabSheet12", "Button125", "TabSheet12.html"},
      {"TabSheet13", "Button126", "TabSheet13.html"}, {"TabSheet14", "Button127", "TabSheet15.html"}, {"TabSheet15", "Button128", "TabSheet14.html"},
      {"TabSheet16", "Button129", "TabSheet2.html"}, {"TabSheet17", "Button130", "TabSheet16.html"}, {"TabSheet18", "Button131", "TabSheet2.html"},
      {"TabSheet19", "Button132", "TabSheet17.html"}, {"TabSheet20", "Button133", "TabSheet18.html"}, {"TabSheet21", "Button134", "TabSheet19.html"},
      {"TabSheet22", "Button135", "TabSheet20.html"}, {"TabSheet23", "Button136", "TabSheet21.html"}, {"TabSheet24", "Button137", "TabSheet22.html"},
      {"TabSheet25", "Button138", "TabSheet23.html"}, {"TabSheet26", "Button139", "TabSheet24.html"}, {"TabSheet27", "Button140", "TabSheet25.html"},
      {"TabSheet28", "Button141", "TabSheet26.html"}, {"TabSheet29", "Button142", "TabSheet27.html"}, {"TabSheet31", "Button143", "TabSheet28.html"},
      {"CountTab", "Button144", "TabSheet29.html"}, {"TabSheet30", "Button145", "TabSheet30.html"}, {"TabSheet32", "Button146", "TabSheet31.html"},
      {"TabSheet33", "Button147", "TabSheet32.html"}, {"TabSheet34", "Button148", "TabSheet33.html"}, {"TabSheet35", "Button149", "TabSheet34.html"},
      {"TabSheet36", "Button150", "TabSheet35.html"}, {"TabSheet37", "Button151", "TabSheet36.html"}, {"TabSheet38", "Button152", "TabSheet37.html"},
      {"TabSheet39", "Button153", "TabSheet38.html"}, {"TabSheet40", "Button154", "TabSheet39.html"}, {"TabSheet41", "Button155", "TabSheet40.html"},
      {"TabSheet42", "Button156", "TabSheet41.html"}, {"calculat", "Button157", "TabSheet42.html"}, {"TabSheet43", "Button158", "TabSheet43.html"},
      {"TabSheet44", "Button160", "TabSheet44.html"},
  };
  // Guards the list above against a lost row; the next check fails when the help table gains or
  // loses a button without a matching row here.
  ASSERT_EQ(std::size(all), 46u);
  EXPECT_EQ(HelpButtonTable().size(), std::size(all));
  for (const Case& c : all) {
    SCOPED_TRACE(c.button);
    EXPECT_EQ(ClickHelp(c.sheet, c.button).path, Dir() + "Doc/cn_help/" + c.page);
  }
}

TEST_F(HelpTest, ShowsThePageAndNotesAMissingOneWithoutAMessage) {
  const std::string folder = Dir() + "Doc/cn_help/";
  ASSERT_TRUE(plat::CreateFolder(folder));
  const std::string page = "<html><body><h1>基本图形</h1><p>Lines &amp; boxes</p></body></html>";
  // Only TabSheet14.html is written. TabSheet15.html stays absent for the second half of the test.
  ASSERT_TRUE(plat::WriteFile(folder + "TabSheet14.html", page.data(), page.size()));

  Opened shown = ClickHelp("TabSheet15", "Button128");
  EXPECT_NE(shown.text.find("基本图形"), std::string::npos) << shown.text;
  // The file holds "&amp;", so finding a plain "&" shows that the text was parsed as HTML and not
  // copied raw.
  EXPECT_NE(shown.text.find("Lines & boxes"), std::string::npos) << shown.text;

  // TModalScript records any message box as an error: none may come.
  Opened missing = ClickHelp("TabSheet14", "Button127");
  EXPECT_EQ(missing.path, folder + "TabSheet15.html");
  EXPECT_NE(missing.text.find("cannot be displayed"), std::string::npos) << missing.text;
  // The notice must contain the full path, so a reader can tell which file was looked for.
  EXPECT_NE(missing.text.find(missing.path), std::string::npos) << missing.text;

  // Each showing loads anew: the page of the last button, not the one before.
  shown = ClickHelp("TabSheet15", "Button128");
  EXPECT_NE(shown.text.find("基本图形"), std::string::npos);
  // Removes the page so that later tests start without one in the current directory.
  plat::DeleteTree(Dir() + "Doc");
}

TEST_F(HelpTest, ThePathFollowsTheCurrentDirectoryAtTheClick) {
  const std::string saved = EditorPaths().currentDirectory;
  // Changed after the forms exist, so a path fixed when they were made would still name the old
  // directory and fail the comparison.
  EditorPaths().currentDirectory = editortest::TempRoot() + "/elsewhere/";
  EXPECT_EQ(ClickHelp("TabSheet15", "Button128").path,
            editortest::TempRoot() + "/elsewhere/Doc/cn_help/TabSheet14.html");
  // TearDown restores only the program directory, so this one is put back here.
  EditorPaths().currentDirectory = saved;
}

}  // namespace
