// The picture picker of the touch sheets' button effect: the combo's library row, the browser
// locked by pointer whatever its captions say, and the picked icon's picture sizing the control.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "editor/panels/display/SheetBinding.h"
#include "editor/resources/LoadLibra.h"
#include "tests/editor/mainwindow/CanvasEditingFixture.h"
#include "tests/editor/project/ProjectFixture.h"

namespace {

using dsheet::GetField;
using dsheet::Width;

class TouchPickerTest : public canvastest::CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    for (TButton* b : {LoadLibra->Button1, LoadLibra->Button2, LoadLibra->Button3, LoadLibra->Button4})
      captions_[b] = b->Caption();
    path_ = editortest::TempRoot() + "/touch.ilib";
    projecttest::WriteLibrary(path_, 3);  // icon k: (4 + k) x 3
    projecttest::AddLibrary("touch.ilib", path_);
    LoadLibra->UpdateLibraryCombos();
  }
  void TearDown() override {
    for (TButton* b : {LoadLibra->Button1, LoadLibra->Button2, LoadLibra->Button3, LoadLibra->Button4})
      b->SetCaption(captions_[b]);
    MainForm->SetLanguageFlag(0);
    CanvasTest::TearDown();
  }
  std::string path_;
  std::map<TButton*, std::string> captions_;
};

TEST_F(TouchPickerTest, EffectPickLocksTheBrowserAndSizesTheControlInBothLanguages) {
  for (int language : {0, 1}) {
    SCOPED_TRACE("language " + std::to_string(language));
    MainForm->SetLanguageFlag(language);
    if (language == 1)  // the browser's captions in English: the lock must not depend on them
      for (auto [button, text] : std::map<TButton*, const char*>{
               {LoadLibra->Button1, "Load"}, {LoadLibra->Button2, "Delete"}, {LoadLibra->Button3, "Up"},
               {LoadLibra->Button4, "Down"}})
        button->SetCaption(text);
    TMyImage* c = Place(0xFE0F, 10, 10, 60, 40);
    MainForm->SelectedControl = c;
    MainForm->ShowPropertyList(0xFE0F);
    TTabSheet* sheet = MainForm->PropertySheet(0xFE0F);
    sheet->Find<TCheckBox>("CheckBox61")->SetChecked(true);  // "使用图库"
    TComboBox* library = sheet->Find<TComboBox>("ComboBox46");
    library->SetItemIndex(0);
    library->OnChange(library);

    TModalScript script;
    bool locked = false;
    script.Form([&](TForm& f) {
      auto& b = dynamic_cast<TLoadLibra&>(f);
      locked = !b.ListBox1->Enabled() && !b.Button1->Enabled() && !b.Button2->Enabled() && !b.Button3->Enabled() &&
               !b.Button4->Enabled();
      b.ThumbnailClick(b.Thumbnails.at(1));
    });
    sheet->Find<TButton>("Button1")->Click();
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(locked);
    EXPECT_TRUE(LoadLibra->Button1->Enabled());
    EXPECT_EQ(sheet->Find<TEdit>("Edit19")->Text(), "1");
    const uint8_t* r = c->TouchRecord->bytes.data();
    EXPECT_EQ(GetField(r, layout::touch::pressEffect, Width::I16), 1);
    EXPECT_EQ(GetField(r, layout::touch::effectFromLibrary, Width::I16), 1);
    EXPECT_EQ(c->Width(), 5);  // icon 1 is 5 x 3
    EXPECT_EQ(c->Height(), 3);
    EXPECT_EQ(c->PreviewLibFile, path_);
    EXPECT_EQ(c->PreviewFromLib, 1);
    EXPECT_EQ(c->PreviewIcon, 1);
    EXPECT_EQ(GetField(r, 6, Width::I16) - GetField(r, 2, Width::I16), 5);  // the record's rectangle too

    // Closed without a pick: nothing changes.
    script.Form([](TForm& f) { f.SetModalResult(mrCancel); });
    sheet->Find<TButton>("Button1")->Click();
    EXPECT_EQ(GetField(r, layout::touch::pressEffect, Width::I16), 1);
    EXPECT_EQ(c->Width(), 5);

    // A combo row that holds no library opens nothing.
    library->SetItemIndex(-1);
    sheet->Find<TButton>("Button1")->Click();
    EXPECT_TRUE(script.Done());
  }
}

}  // namespace
