// The floating control sheet: its fields, the write mode's bit edit, the script function, the
// page switch, and a show that leaves the record as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/resources/KeyPadSetting.h"
#include "editor/resources/LoadLibra.h"
#include "shared/project/Records.h"
#include "tests/support/RecordLayout.h"
#include "tests/editor/mainwindow/CanvasEditingFixture.h"
#include "tests/editor/project/ProjectFixture.h"

namespace {

using namespace layout;

// The same code places the control, shows its property list and finds the sheet again, so all
// three calls must use one value.
constexpr int kFloat = 0xA504;

// Fixture with one control placed and its sheet on show. The tests work the widgets and then read
// the control's record bytes directly, or write the bytes and look at what the widgets show.
class FloatSheetTest : public canvastest::CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    float_ = Place(kFloat, 10, 10, 60, 40);
    Reshow();
  }
  // Selects the control before asking for the sheet. Call it after Put, or after another control
  // was shown, so that the widgets load this control's record.
  void Reshow() {
    MainForm->SelectedControl = float_;
    MainForm->ShowPropertyList(kFloat);
  }
  template <class T>
  static T* W(const std::string& name) {
    return MainForm->PropertySheet(kFloat)->Find<T>(name);
  }
  // Fetched anew for each access and not kept, because a resize of the byte vector would leave an
  // old pointer dangling.
  uint8_t* Rec() { return float_->SpecialRecord->bytes.data(); }
  uint16_t U16(size_t offset) { return tarn::GetU16(Rec(), offset); }
  // Reads the same two bytes as U16 but signed, so a stored 0xFFFF comes back as -1.
  int16_t I16(size_t offset) { return tarn::GetI16(Rec(), offset); }
  // Writes past the widgets, which show the new value only after Reshow. The cast wraps negative
  // values: -1 is stored as 0xFFFF.
  void Put(size_t offset, int v) { tarn::PutU16(Rec(), offset, static_cast<uint16_t>(v)); }
  TMyImage* float_ = nullptr;
};

TEST_F(FloatSheetTest, NewControlAndFieldEdits) {
  EXPECT_EQ(U16(special::targetPage), 0xFFFF);
  EXPECT_EQ(I16(special::pressEffect), -1);
  EXPECT_EQ(I16(float_text::library), -1);
  // The text is read as hexadecimal in either letter case: "12ab" is stored as 0x12AB.
  W<TEdit>("Edit557")->SetText("12ab");
  W<TEdit>("Edit558")->SetText("00ff");
  W<TCheckBox>("CheckBox227")->SetChecked(true);
  W<TCheckBox>("CheckBox229")->SetChecked(true);
  W<TCheckBox>("CheckBox223")->SetChecked(true);
  W<TEdit>("Edit560")->SetText("7");
  EXPECT_EQ(U16(special::varAddress), 0x12AB);
  EXPECT_EQ(U16(float_text::keyValue), 0x00FF);
  EXPECT_EQ(I16(float_text::keyIsAddress), 1);
  // This flag is checked as a single byte, while the other fields here are read as 16-bit words.
  EXPECT_EQ(Rec()[float_text::fullScreen], 1);
  EXPECT_EQ(I16(special::autoUpload), 1);
  EXPECT_EQ(I16(float_text::icon), 7);
  // An emptied address stores 0 and does not keep the earlier 0x12AB.
  W<TEdit>("Edit557")->SetText("");
  EXPECT_EQ(U16(special::varAddress), 0);
  // "不进行页面切换" puts -1 and stores it.
  EXPECT_TRUE(W<TCheckBox>("CheckBox226")->Checked());  // a new control switches no page
  // The box starts ticked, so it is cleared and page 1 stored first. Otherwise the later tick
  // would change nothing and prove nothing.
  W<TCheckBox>("CheckBox226")->SetChecked(false);
  W<TEdit>("Edit556")->SetText("1");
  EXPECT_EQ(U16(special::targetPage), 1);
  W<TCheckBox>("CheckBox226")->SetChecked(true);
  EXPECT_EQ(W<TEdit>("Edit556")->Text(), "-1");
  EXPECT_EQ(U16(special::targetPage), 0xFFFF);
}

TEST_F(FloatSheetTest, WriteModeBitEdit) {
  W<TRadioButton>("RadioButton38")->SetChecked(true);
  EXPECT_EQ(I16(special::writeMode), 1);
  W<TRadioButton>("RadioButton40")->SetChecked(true);
  // Typed text, the text left in the edit, and the stored number. Input is hexadecimal: "20" is
  // above the top value 0x1F and is cut to "1f", while an empty text becomes "10", not the 0x1F of
  // the case before.
  struct Case {
    const char* text;
    const char* shown;
    int stored;
  } cases[] = {{"5", "5", 0x05}, {"20", "1f", 0x1F}, {"", "10", 0x10}, {"13", "13", 0x13}};
  for (const Case& c : cases) {
    W<TEdit>("Edit559")->SetText(c.text);
    EXPECT_EQ(W<TEdit>("Edit559")->Text(), c.shown) << c.text;
    EXPECT_EQ(I16(special::writeMode), c.stored) << c.text;
  }
  // A stored 0x05 shows the bit control with "05".
  Put(special::writeMode, 5);
  // The stored number alone decides which radio button is ticked: 5 selects the bit edit, while 2
  // below selects RadioButton39 and hides the edit. The show pads to two digits, though a typed
  // "5" stays "5".
  Reshow();
  EXPECT_TRUE(W<TRadioButton>("RadioButton40")->Checked());
  EXPECT_TRUE(W<TEdit>("Edit559")->Visible());
  EXPECT_EQ(W<TEdit>("Edit559")->Text(), "05");
  EXPECT_EQ(I16(special::writeMode), 5);
  Put(special::writeMode, 2);
  Reshow();
  EXPECT_TRUE(W<TRadioButton>("RadioButton39")->Checked());
  EXPECT_FALSE(W<TEdit>("Edit559")->Visible());
}

TEST_F(FloatSheetTest, ScriptFunctionShownAndCleared) {
  TComboBox* combo = W<TComboBox>("ComboBox149");
  combo->Items()->Clear();
  for (const char* f : {"none", "open", "close"}) combo->Items()->Add(f);
  Put(float_text::userFunction16, 2);
  Put(special::pressEffect, 3);
  Put(special::effectFromLibrary, 1);
  // A copy, taken after the Put calls and before the show, so that any byte the show changes makes
  // the comparison fail.
  const std::vector<uint8_t> before = float_->SpecialRecord->bytes;
  Reshow();
  EXPECT_EQ(float_->SpecialRecord->bytes, before);  // the show writes nothing
  EXPECT_TRUE(W<TCheckBox>("CheckBox228")->Checked());
  EXPECT_EQ(combo->ItemIndex(), 2);
  combo->SetItemIndex(1);
  // The test calls the handler itself after setting the index, to stand in for a user's pick.
  combo->OnChange(combo);
  EXPECT_EQ(I16(float_text::userFunction16), 1);
  // Clearing the box resets the stored position to 0, disables the list and leaves no item
  // selected.
  W<TCheckBox>("CheckBox228")->SetChecked(false);
  EXPECT_EQ(I16(float_text::userFunction16), 0);
  EXPECT_FALSE(combo->Enabled());
  EXPECT_EQ(combo->ItemIndex(), -1);
  combo->Items()->Clear();
}

TEST_F(FloatSheetTest, GroupsCarryTheirCaptionsAndTheBitLabelItsName) {
  EXPECT_EQ(W<TGroupBox>("GroupBox109")->Caption(), "按钮效果:");
  EXPECT_EQ(W<TGroupBox>("GroupBox110")->Caption(), "页面切换:");
  TLabel* bit = W<TLabel>("Label762");
  // Stops the test here if the label is not found, since the next lines dereference it.
  ASSERT_NE(bit, nullptr);
  EXPECT_EQ(bit->Caption(), "写入位(0x)");
  W<TRadioButton>("RadioButton40")->SetChecked(true);
  EXPECT_TRUE(bit->Visible());
  W<TRadioButton>("RadioButton37")->SetChecked(true);
  EXPECT_FALSE(bit->Visible());
}

// The icon's "预览" has a selector of its own: the press effect's preview keeps its icon, and
// every floating control shows its own box.
TEST_F(FloatSheetTest, IconPreviewLeavesThePressEffectPreviewAndFollowsTheControl) {
  const std::string path = editortest::TempRoot() + "/float.ilib";
  projecttest::WriteLibrary(path, 3);
  projecttest::AddLibrary("float.ilib", path);
  // The combo boxes must be refilled after the library is added, so that index 0 below has an
  // entry to select.
  LoadLibra->UpdateLibraryCombos();
  Reshow();
  // Press effect: icon 2 of the library.
  W<TCheckBox>("CheckBox224")->SetChecked(false);
  W<TCheckBox>("CheckBox225")->SetChecked(true);
  TComboBox* pressLibrary = W<TComboBox>("ComboBox148");
  pressLibrary->SetItemIndex(0);
  pressLibrary->OnChange(pressLibrary);
  {
    // The script is set up before the click, because the click opens a modal form that has to be
    // answered while it runs.
    TModalScript script;
    script.Form([](TForm& f) {
      auto& browser = dynamic_cast<TLoadLibra&>(f);
      // Index 2 needs at least three thumbnails; at() throws if there are fewer.
      browser.ThumbnailClick(browser.Thumbnails.at(2));
    });
    W<TButton>("Button89")->Click();
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(I16(special::pressEffect), 2);
  ASSERT_EQ(float_->PreviewIcon, 2);
  EXPECT_EQ(float_->PreviewFromLib, 1);

  // The floating icon itself: icon 1, previewed and then not.
  TComboBox* library = W<TComboBox>("ComboBox150");
  library->SetItemIndex(0);
  library->OnChange(library);
  // Icon 1 differs from the press effect's icon 2, so a mix-up of the two would show in
  // PreviewIcon.
  W<TEdit>("Edit560")->SetText("1");
  TCheckBox* preview = W<TCheckBox>("CheckBox230");
  // Ticking the box changes PreviewMode to 1 and leaves PreviewIcon at 2.
  preview->SetChecked(true);
  EXPECT_EQ(float_->PreviewIcon, 2);
  EXPECT_EQ(float_->PreviewMode, 1);
  preview->SetChecked(false);
  EXPECT_EQ(float_->PreviewIcon, 2);
  EXPECT_EQ(float_->PreviewMode, 0);
  EXPECT_EQ(I16(special::pressEffect), 2);
  // Left ticked so that the first control's state differs from that of the new control below.
  preview->SetChecked(true);

  // Another floating control shows its own, unticked box; the first gets its box back.
  TMyImage* other = Place(kFloat, 100, 100, 60, 40);
  // Reshow would select float_ again, so its two steps are written out for the other control.
  MainForm->SelectedControl = other;
  MainForm->ShowPropertyList(kFloat);
  EXPECT_FALSE(preview->Checked());
  Reshow();
  EXPECT_TRUE(preview->Checked());
  EXPECT_EQ(float_->PreviewIcon, 2);
}

TEST_F(FloatSheetTest, KeyCodePickerPutsTheCodeAsFourHexDigits) {
  ASSERT_NE(KeyPadSetting, nullptr);
  TModalScript script;
  script.Form([](TForm& f) {
    dynamic_cast<TKeyPadSetting&>(f).KeyCode = 0xF2;
    // Sets the result that ends the modal form as accepted, so that the click handler takes over
    // the code.
    f.SetModalResult(mrOk);
  });
  W<TButton>("Button91")->Click();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(W<TEdit>("Edit558")->Text(), "00F2");
  EXPECT_EQ(U16(float_text::keyValue), 0xF2);
  Put(float_text::keyValue, 0x1234);
  Reshow();
  EXPECT_EQ(W<TEdit>("Edit558")->Text(), "1234");
}

// The panel calls the function at the stored position and takes 0 as none: the first function
// of the script is listed but cannot be picked; the others store their position.
TEST_F(FloatSheetTest, TheFirstScriptFunctionCannotBePicked) {
  TComboBox* combo = W<TComboBox>("ComboBox149");
  combo->Items()->Clear();
  for (const char* f : {"first", "second", "third"}) combo->Items()->Add(f);
  // Position 2 is neither 0 nor 1, so a refused pick and an accepted one can both be told from the
  // starting value.
  Put(float_text::userFunction16, 2);
  Reshow();
  EXPECT_FALSE(combo->ItemEnabled(0));
  EXPECT_TRUE(combo->ItemEnabled(1));
  EXPECT_EQ(combo->ItemIndex(), 2);
  // Tries the disabled entry: the handler leaves the record at 2 and moves the selection back to
  // it.
  combo->SetItemIndex(0);
  combo->OnChange(combo);
  EXPECT_EQ(I16(float_text::userFunction16), 2);  // kept
  EXPECT_EQ(combo->ItemIndex(), 2);
  combo->SetItemIndex(1);
  combo->OnChange(combo);
  EXPECT_EQ(I16(float_text::userFunction16), 1);
  // A list filled anew is marked again when it drops down.
  combo->Items()->Clear();
  for (const char* f : {"a", "b"}) combo->Items()->Add(f);
  // Newly added items start enabled, so the mark on the first one is gone until the drop-down
  // handler runs.
  EXPECT_TRUE(combo->ItemEnabled(0));
  ASSERT_TRUE(combo->OnDropDown);
  combo->OnDropDown(combo);
  EXPECT_FALSE(combo->ItemEnabled(0));
  combo->Items()->Clear();
}

}  // namespace
