// Page effects and page switches picked and cleared on the touch sheets, then pages moved and
// deleted, saved and reopened: a cleared reference stays cleared and a library icon stays an icon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/resources/LoadLibra.h"
#include "platform/fs/Fs.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"
#include "tests/editor/project/ProjectFixture.h"

namespace {

using namespace layout;
using touchtest::PickPage;

// The widgets of one sheet's effect and switch groups (no switch: empty names).
struct Groups {
  int code;
  const char *effectPick, *noEffect, *useLibrary, *library, *effectIndex;
  const char *switchPick, *noSwitch;
};
const Groups kSheets[] = {
    {0xFE0F, "Button1", "CheckBox1", "CheckBox61", "ComboBox46", "Edit19", "Button2", "CheckBox2"},    // basic touch
    {0xFE05, "Button39", "CheckBox21", "CheckBox66", "ComboBox50", "Edit194", "Button40", "CheckBox22"},  // key return
    {0xA501, "Button79", "CheckBox202", "CheckBox203", "ComboBox140", "Edit529", "", ""},               // roll selection
};

class PageReferenceSheetsTest : public touchtest::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();  // pages 0.bmp .. 3.bmp
    library_ = editortest::TempRoot() + "/refs.ilib";
    projecttest::WriteLibrary(library_, 3);  // icon k: (4 + k) x 3
    projecttest::AddLibrary("refs.ilib", library_);
    LoadLibra->UpdateLibraryCombos();
  }

  static void Click(int code, const char* name) { W<TButton>(code, name)->Click(); }
  static void Tick(int code, const char* name, bool on = true) { W<TCheckBox>(code, name)->SetChecked(on); }
  static int16_t At(TMyImage* c, size_t offset) { return tarn::GetI16(Rec(c), offset); }

  // The page picker answering `page` for the button.
  static void PickPageWith(int code, const char* button, int page) {
    TModalScript script;
    script.Form(PickPage(page));
    Click(code, button);
    EXPECT_TRUE(script.Done());
  }
  // "使用图库" ticked, library row 0 chosen and icon `icon` picked.
  static void PickIcon(const Groups& g, int icon) {
    Tick(g.code, g.useLibrary);
    Choose(W<TComboBox>(g.code, g.library), 0);
    TModalScript script;
    script.Form([icon](TForm& f) {
      auto& b = dynamic_cast<TLoadLibra&>(f);
      b.ThumbnailClick(b.Thumbnails.at(static_cast<size_t>(icon)));
    });
    Click(g.code, g.effectPick);
    EXPECT_TRUE(script.Done());
  }
  // Page 2 moves up to position 1, then page 3 (the last) is deleted.
  void MoveAndDeletePages() {
    MainForm->ListBox1->SetItemIndex(2);
    MainForm->Button7Click(nullptr);
    MainForm->ListBox1->SetItemIndex(3);
    MainForm->Button6Click(nullptr);
    ASSERT_EQ(MainForm->PageVector.size(), 3u);
    ShowPage(0);
  }
  // Saves into a fresh project folder and opens it again; the records by control name.
  std::vector<std::vector<uint8_t>> SaveAndReopen(const std::vector<TMyImage*>& controls) {
    const std::string set = editortest::TempRoot() + "/pagerefs/Tarn_Set/";
    plat::DeleteTree(editortest::TempRoot() + "/pagerefs");
    plat::CreateFolder(set);
    MainForm->SettingsFolderPath = set;
    MainForm->ProjectFilePath = set + "tarnuart.prj";
    std::vector<std::u16string> names;
    for (TMyImage* c : controls) names.push_back(c->ControlName);
    projecttest::SaveThroughMenuAndReopen();
    std::vector<std::vector<uint8_t>> back;
    for (const std::u16string& name : names) {
      TMyImage* found = nullptr;
      for (CMyPageManage* page : MainForm->PageVector)
        for (TMyImage* c : page->Controls)
          if (c->ControlName == name) found = c;
      EXPECT_NE(found, nullptr);
      back.push_back(found ? Bytes(found) : std::vector<uint8_t>());
    }
    return back;
  }

  std::string library_;
};

TEST_F(PageReferenceSheetsTest, ClearedEffectsAndSwitchesStayClearedThroughPageMovesSaveAndReopen) {
  std::vector<TMyImage*> controls;
  for (const Groups& g : kSheets) {
    SCOPED_TRACE(g.code);
    TMyImage* c = Select(g.code, {}, 10 + 60 * static_cast<int>(controls.size()), 10);
    controls.push_back(c);
    // A new control has neither: its boxes are unticked first.
    Tick(g.code, g.noEffect, false);
    PickPageWith(g.code, g.effectPick, 2);
    EXPECT_EQ(At(c, touch::pressEffect), 2);
    Tick(g.code, g.noEffect);
    EXPECT_EQ(At(c, touch::pressEffect), -1);
    if (*g.switchPick) {
      Tick(g.code, g.noSwitch, false);
      PickPageWith(g.code, g.switchPick, 1);
      EXPECT_EQ(At(c, touch::targetPage), 1);
      Tick(g.code, g.noSwitch);
      EXPECT_EQ(At(c, touch::targetPage), -1);
    }
  }
  // A page effect unticked through "使用图库" and a switch index put back to -1 by its box.
  TMyImage* byLibraryBox = Select(0xFE05, {}, 200, 100);
  controls.push_back(byLibraryBox);
  Tick(0xFE05, "CheckBox21", false);
  Tick(0xFE05, "CheckBox22", false);
  PickPageWith(0xFE05, "Button39", 2);
  PickPageWith(0xFE05, "Button40", 1);
  Tick(0xFE05, "CheckBox66");
  Tick(0xFE05, "CheckBox66", false);
  EXPECT_EQ(At(byLibraryBox, touch::pressEffect), -1);
  Tick(0xFE05, "CheckBox22");
  EXPECT_EQ(At(byLibraryBox, touch::targetPage), -1);

  std::vector<std::vector<uint8_t>> before;
  for (TMyImage* c : controls) before.push_back(Bytes(c));
  MoveAndDeletePages();
  for (size_t i = 0; i < controls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(At(controls[i], touch::pressEffect), -1);
    EXPECT_EQ(At(controls[i], touch::targetPage), -1);
    EXPECT_EQ(Bytes(controls[i]), before[i]);
  }
  EXPECT_EQ(SaveAndReopen(controls), before);
  // The reopened project relinks from its own records: a further move keeps them cleared.
  MainForm->ListBox1->SetItemIndex(2);
  MainForm->Button7Click(nullptr);
  for (CMyPageManage* page : MainForm->PageVector)
    for (TMyImage* c : page->Controls) {
      if (c->TypeCode == 0x5A10 || !c->RecordBytes()) continue;
      EXPECT_EQ(At(c, touch::pressEffect), -1) << c->TypeCode;
      EXPECT_EQ(At(c, touch::targetPage), -1) << c->TypeCode;
    }
}

TEST_F(PageReferenceSheetsTest, LibraryIconsStayIconsThroughPageMovesSaveAndReopen) {
  std::vector<TMyImage*> controls;
  for (const Groups& g : kSheets) {
    SCOPED_TRACE(g.code);
    // Page 1 as the effect, then library icon 1: the index edit already shows "1".
    TMyImage* pageThenIcon = Select(g.code, {}, 10, 10 + 60 * static_cast<int>(controls.size()));
    controls.push_back(pageThenIcon);
    Tick(g.code, g.noEffect, false);
    PickPageWith(g.code, g.effectPick, 1);
    ASSERT_EQ(W<TEdit>(g.code, g.effectIndex)->Text(), "1");
    PickIcon(g, 1);
    EXPECT_EQ(At(pageThenIcon, touch::effectFromLibrary), 1);
    EXPECT_EQ(At(pageThenIcon, touch::pressEffect), 1);
    EXPECT_EQ(pageThenIcon->Width(), 5);  // icon 1 is 5 x 3
    EXPECT_EQ(pageThenIcon->Height(), 3);
    EXPECT_EQ(pageThenIcon->PreviewFromLib, 1);
    EXPECT_EQ(pageThenIcon->PreviewLibFile, library_);

    // Page 2 as the effect, then library icon 0.
    TMyImage* icon = Select(g.code, {}, 100, 10 + 60 * static_cast<int>(controls.size()));
    controls.push_back(icon);
    Tick(g.code, g.noEffect, false);
    PickPageWith(g.code, g.effectPick, 2);
    PickIcon(g, 0);
    EXPECT_EQ(At(icon, touch::effectFromLibrary), 1);
    EXPECT_EQ(At(icon, touch::pressEffect), 0);
  }
  std::vector<std::vector<uint8_t>> before;
  for (TMyImage* c : controls) before.push_back(Bytes(c));
  MoveAndDeletePages();
  for (size_t i = 0; i < controls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Bytes(controls[i]), before[i]);
  }
  EXPECT_EQ(SaveAndReopen(controls), before);
}

// A switch whose index becomes -1 through its edit (the basic key puts "-1" back for any negative
// number) no longer follows the page picked before.
TEST_F(PageReferenceSheetsTest, ASwitchIndexSetToMinusOneForgetsItsPage) {
  TMyImage* c = Select(0xFE0F);
  Tick(0xFE0F, "CheckBox2", false);
  PickPageWith(0xFE0F, "Button2", 2);
  ASSERT_EQ(c->TargetPageName, "2.bmp");
  W<TEdit>(0xFE0F, "Edit20")->SetText("-5");
  EXPECT_EQ(W<TEdit>(0xFE0F, "Edit20")->Text(), "-1");
  EXPECT_EQ(At(c, touch::targetPage), -1);
  EXPECT_EQ(c->TargetPageName, "");
  MoveAndDeletePages();
  EXPECT_EQ(At(c, touch::targetPage), -1);
}

}  // namespace
