// The roll selection sheet: its edits against the special record, the item list with its limits,
// the data mode, the protocol groups at the special record's offsets, and item tails through a
// save and reload.
#include <gtest/gtest.h>

#include "editor/dialogs/VApplication.h"
#include "editor/panels/display/SheetBinding.h"
#include "platform/text/Text.h"
#include "shared/project/ControlRecord.h"
#include "tests/support/RecordLayout.h"
#include "tests/editor/mainwindow/CanvasEditingFixture.h"
#include "tests/editor/project/ProjectFixture.h"

namespace {

using dsheet::GetField;
using dsheet::Width;
using namespace layout;
// The control's type code. It is passed to Place and also names the sheet, so the same number
// selects the controls and the widgets.
constexpr int kRoll = 0xA501;

// Every test starts with one control in roll_, already shown on the sheet with protocol 0 and
// language 0. The helpers go through roll_, so pointing it at another control redirects Show, Rec
// and F together.
class RollSelectSheetTest : public canvastest::CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    // The protocol has to be set before Show below, because a show is when the sheet picks its
    // protocol groups.
    ProjectRootRecord->record.protocol = 0;
    MainForm->SetLanguageFlag(0);
    roll_ = Place(kRoll, 10, 10, 120, 120);
    Show();
  }
  void TearDown() override {
    // The language flag is global state, and the first test leaves it at 1, so it is put back for
    // whatever runs next.
    MainForm->SetLanguageFlag(0);
    CanvasTest::TearDown();
  }
  // ShowPropertyList receives just the type code, which several controls can share.
  // SelectedControl therefore has to name the control first.
  void Show() {
    MainForm->SelectedControl = roll_;
    MainForm->ShowPropertyList(kRoll);
  }
  // Looks a widget up by name on this control's sheet. A missing name is recorded as a failure
  // here and null is still returned, because the ASSERT macros of gtest work only in functions
  // returning void.
  template <class T>
  static T* W(const std::string& name) {
    T* w = MainForm->PropertySheet(kRoll)->Find<T>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Sends the text as keystrokes into an emptied, focused edit, so the edit's key filter takes
  // part. SetText puts the whole string in at once instead.
  static void Type(TEdit* e, const std::string& text) {
    e->SetText("");
    e->SetFocus();
    vcl::SimType(e, text);
  }
  // Looked up again at each call, so it follows roll_ when a test swaps the control.
  tarn::ControlRecord& Rec() { return *roll_->SpecialRecord; }
  // Reads the stored bytes and not the widgets, so an expectation on F checks what the sheet
  // wrote. The width gives size and sign: two 0xFF bytes read as -1 with I16.
  long F(int offset, Width w) { return GetField(Rec().bytes.data(), offset, w); }
  // Adds the item through the sheet; the message shown, if any.
  std::string Add(const std::string& text) {
    W<TEdit>("Edit518")->SetText(text);
    // The catcher has to exist before the click that may raise a message. An empty result means
    // that no message came up, which is not proof that an item was stored: adding empty text also
    // returns "".
    projecttest::Messages m;
    W<TButton>("Button75")->Click();
    return m.shown.empty() ? std::string() : m.shown[0].second;
  }
  // Takes the rows from the list box and not from the record, so the tests can check the two
  // against what they expect separately.
  std::vector<std::string> Listed() {
    std::vector<std::string> out;
    TListBox* l = W<TListBox>("ListBox3");
    for (int i = 0; i < l->Items()->Count(); ++i) out.push_back(l->Items()->Strings(i));
    return out;
  }
  // The control that the helpers act on. The 65 item case points it at a second control.
  TMyImage* roll_ = nullptr;
};

TEST_F(RollSelectSheetTest, EditsStoreTheirFieldsWithTheirBounds) {
  // A row is one edit: how the text goes in, what the edit reads afterwards, and which number the
  // record holds at the offset.
  struct Case {
    const char* edit;
    const char* text;
    bool typed;
    const char* shown;
    int offset;
    Width width;
    long stored;
  };
  // The rows run in order on the same control and some depend on the row before. The emptied
  // "Edit514" still stores 0xF800 because the previous row put it there, and the emptied "Edit515"
  // keeps 255 likewise, while the emptied font and address edits store 0.
  const Case cases[] = {
      {"Edit444", "1g2", true, "12", special::varAddress, Width::U16, 0x12},
      {"Edit444", "", false, "", special::varAddress, Width::U16, 0},
      {"Edit514", "F800", true, "F800", roll_text::color, Width::U16, 0xF800},
      {"Edit514", "", false, "", roll_text::color, Width::U16, 0xF800},  // emptied: kept
      {"Edit447", "200", false, "127", roll_text::font, Width::I8, 127},
      {"Edit447", "", false, "", roll_text::font, Width::I8, 0},
      {"Edit515", "300", false, "255", roll_text::middleFontSize, Width::U8, 255},
      {"Edit515", "", false, "", roll_text::middleFontSize, Width::U8, 255},
      {"Edit551", "24", false, "24", roll_text::nextFontSize, Width::U8, 24},
      {"Edit552", "16", false, "16", roll_text::outerFontSize, Width::U8, 16},
      {"Edit589", "999", false, "255", roll_text::interval, Width::U8, 255},
      {"Edit586", "-5", false, "-5", roll_text::firstNumber, Width::I32, -5},
      {"Edit587", "70000", false, "70000", roll_text::step, Width::I32, 70000},
      {"Edit588", "", false, "", roll_text::thirdValue, Width::I32, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " " + c.text);
    TEdit* e = W<TEdit>(c.edit);
    // Typing matters for "1g2": the key filter drops the g, the edit reads "12", and as hex that
    // is stored as 0x12, which is 18.
    if (c.typed) Type(e, c.text);
    else e->SetText(c.text);
    // Text and bytes are checked apart because a limit corrects both: "999" for the interval has
    // to read "255" and also store 255.
    EXPECT_EQ(e->Text(), c.shown);
    EXPECT_EQ(F(c.offset, c.width), c.stored);
  }
  // Radio buttons and checks.
  W<TRadioButton>("RadioButton15")->SetChecked(true);
  EXPECT_EQ(F(roll_text::direction, Width::U8), 1);
  W<TRadioButton>("RadioButton24")->SetChecked(true);
  // The stored count does not follow the button numbers: RadioButton24 stores 2, RadioButton22
  // stores 1, and RadioButton23 stands for 0.
  EXPECT_EQ(F(roll_text::itemsShown, Width::U8), 2);
  W<TRadioButton>("RadioButton22")->SetChecked(true);
  EXPECT_EQ(F(roll_text::itemsShown, Width::U8), 1);
  W<TCheckBox>("CheckBox191")->SetChecked(true);
  EXPECT_EQ(F(roll_text::wrap, Width::U8), 1);
  W<TCheckBox>("CheckBox204")->SetChecked(true);
  // This flag is read as a 16 bit field, unlike the single bytes above.
  EXPECT_EQ(F(special::autoUpload, Width::U16), 1);
  // An emptied name gets the same default in both languages. The edit and the record are both
  // checked, since the default has to reach the bytes too.
  for (int language : {0, 1}) {
    MainForm->SetLanguageFlag(language);
    W<TEdit>("Edit443")->SetText("");
    EXPECT_EQ(W<TEdit>("Edit443")->Text(), "RollSelect");
    EXPECT_EQ(tarn::RecordName(Rec().bytes.data()), "RollSelect");
  }
}

// The font sizes compare their low 16 bits, signed, and the interval its low 16 bits, unsigned;
// the field takes the number's low 8 bits.
TEST_F(RollSelectSheetTest, SizesAndIntervalCompareTheLow16Bits) {
  struct Case {
    const char* edit;
    const char* text;
    const char* shown;
    int offset;
    long stored;
  };
  // Where the compared part is within the limit, the text stays as entered although the stored
  // byte differs. "65546" is 65536 + 10, so 10 is compared and stored. "-5" is below the limit as
  // a signed number and its low byte is 251. The same "-5" in the interval compares as 65531, is
  // over the limit and becomes 255.
  const Case cases[] = {
      {"Edit515", "65546", "65546", roll_text::middleFontSize, 10},  // low 16 bits 10
      {"Edit515", "-5", "-5", roll_text::middleFontSize, 251},
      {"Edit551", "65600", "65600", roll_text::nextFontSize, 64},    // low 16 bits 64
      {"Edit552", "98303", "255", roll_text::outerFontSize, 255},    // low 16 bits 32767
      {"Edit589", "-5", "255", roll_text::interval, 255},            // 65531 unsigned
      {"Edit589", "65537", "65537", roll_text::interval, 1},
      {"Edit589", "200", "200", roll_text::interval, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " " + c.text);
    W<TEdit>(c.edit)->SetText(c.text);
    EXPECT_EQ(W<TEdit>(c.edit)->Text(), c.shown);
    EXPECT_EQ(F(c.offset, Width::U8), c.stored);
  }
}

// Direction and item count are two radio sets: a show ticks one of each, and choosing in one
// leaves the other. The data mode shows "文本" for any stored value but 0.
TEST_F(RollSelectSheetTest, ShowTicksDirectionAndItemCountAndEachSetKeepsTheOther) {
  // Both controls have the same type and so share one sheet. Widget states left by this one are
  // what the show of roll_ has to overwrite.
  TMyImage* other = Place(kRoll, 200, 10, 120, 120);
  // The first four numbers go into the record, the names are the buttons that must then be ticked.
  // upload is the stored value and uploadTicked the expected box, since 2 is stored but not
  // ticked.
  struct Shown {
    int direction, items, mode, upload;
    const char *directionButton, *itemsButton, *modeButton;
    bool uploadTicked;
  };
  const Shown cases[] = {
      {1, 2, 0, 1, "RadioButton15", "RadioButton24", "RadioButton25", true},
      {0, 1, 7, 2, "RadioButton16", "RadioButton22", "RadioButton26", false},
      {0, 0, 1, 0, "RadioButton16", "RadioButton23", "RadioButton26", false},
  };
  for (const Shown& c : cases) {
    SCOPED_TRACE(c.itemsButton);
    // Shown after the other control, whose buttons were the other way.
    uint8_t* o = other->SpecialRecord->bytes.data();
    // Each value is chosen to differ from the one under test. The count turns 2 into 0, 1 into 2
    // and 0 into 1, and the mode is 1 exactly when the case has 0, so a show that left a button
    // alone would be noticed.
    o[roll_text::direction] = static_cast<uint8_t>(!c.direction);
    o[roll_text::itemsShown] = static_cast<uint8_t>((c.items + 1) % 3);
    o[roll_text::itemsAreTexts] = static_cast<uint8_t>(c.mode == 0);
    tarn::PutU16(o, special::autoUpload, c.uploadTicked ? 0 : 1);
    MainForm->SelectedControl = other;
    MainForm->ShowPropertyList(kRoll);
    uint8_t* r = Rec().bytes.data();
    r[roll_text::direction] = static_cast<uint8_t>(c.direction);
    r[roll_text::itemsShown] = static_cast<uint8_t>(c.items);
    r[roll_text::itemsAreTexts] = static_cast<uint8_t>(c.mode);
    tarn::PutU16(r, special::autoUpload, static_cast<uint16_t>(c.upload));
    // Taken after the fields are written and before the show, so that any byte the show itself
    // changes is found.
    const std::vector<uint8_t> before = Rec().bytes;
    Show();
    // Ticking buttons during a show must not store anything. The second case would reveal it: its
    // mode 7 and upload 2 are values that the widgets cannot write back.
    EXPECT_EQ(Rec().bytes, before);
    EXPECT_TRUE(W<TRadioButton>(c.directionButton)->Checked());
    EXPECT_TRUE(W<TRadioButton>(c.itemsButton)->Checked());
    EXPECT_TRUE(W<TRadioButton>(c.modeButton)->Checked());
    EXPECT_EQ(W<TCheckBox>("CheckBox204")->Checked(), c.uploadTicked);
    const bool texts = c.mode != 0;
    EXPECT_EQ(W<TControl>("GroupBox95")->Visible(), texts);
    // The outer group is fitted to whichever inner group is visible, with 30 pixels below it after
    // a show. The click further down leaves 50 instead.
    TControl* inner = W<TControl>(texts ? "GroupBox95" : "GroupBox94");
    EXPECT_EQ(W<TControl>("GroupBox93")->Height(), inner->Top() + inner->Height() + 30);
  }
  // Choosing a count leaves the direction, and choosing a direction leaves the count.
  W<TRadioButton>("RadioButton24")->SetChecked(true);
  // The last case left direction 0 on the sheet, so RadioButton16 has to be still ticked after the
  // count changes.
  EXPECT_TRUE(W<TRadioButton>("RadioButton16")->Checked());
  W<TRadioButton>("RadioButton15")->SetChecked(true);
  EXPECT_TRUE(W<TRadioButton>("RadioButton24")->Checked());
  EXPECT_EQ(F(roll_text::direction, Width::U8), 1);
  EXPECT_EQ(F(roll_text::itemsShown, Width::U8), 2);
  // A click of the data mode fits "数据显示" with 50 pixels below the shown group.
  W<TRadioButton>("RadioButton25")->SetChecked(true);
  // The last case stored mode 1, so this click is a real change and runs the handler that stores 0
  // and swaps the groups.
  EXPECT_EQ(F(roll_text::itemsAreTexts, Width::U8), 0);
  TControl* numbers = W<TControl>("GroupBox94");
  EXPECT_TRUE(numbers->Visible());
  EXPECT_EQ(W<TControl>("GroupBox93")->Height(), numbers->Top() + numbers->Height() + 50);
  // The data mode is a third radio set, and its click must leave the ticks of the other two alone.
  EXPECT_TRUE(W<TRadioButton>("RadioButton24")->Checked());
  EXPECT_TRUE(W<TRadioButton>("RadioButton15")->Checked());
}

// The name takes 121 bytes and its NUL (bytes 10 to 131); the BACnet network number 4 characters.
TEST_F(RollSelectSheetTest, NameFieldAndNetworkLimit) {
  // The longest name that still leaves room for the NUL: text in bytes 10 to 130, NUL in byte 131.
  const std::string name(121, 'n');
  W<TEdit>("Edit443")->SetText(name);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Rec().bytes.data() + 10), 121), name);
  EXPECT_EQ(Rec().bytes[10 + 121], 0);
  // Still -1 means that neither the name nor its NUL ran over, as a zero in either of its bytes
  // would give another number.
  EXPECT_EQ(F(special::bacnetTemplate, Width::I16), -1);  // the field after the name
  EXPECT_EQ(W<TEdit>("Edit522")->MaxLength(), 4);
  EXPECT_EQ(W<TEdit>("Edit523")->MaxLength(), 5);
  EXPECT_EQ(W<TEdit>("Edit443")->Text(), name);
}

// One control collects items through the first part, so the later counts and byte totals depend on
// all earlier additions and the deletion.
TEST_F(RollSelectSheetTest, TheItemListAddsDeletesAndRefusesPastItsLimits) {
  W<TRadioButton>("RadioButton26")->SetChecked(true);
  EXPECT_EQ(F(roll_text::itemsAreTexts, Width::U8), 1);
  EXPECT_TRUE(W<TControl>("GroupBox95")->Visible());
  EXPECT_FALSE(W<TControl>("GroupBox94")->Visible());
  for (const char* t : {"A", "BB", "CCC"}) EXPECT_EQ(Add(t), "");
  EXPECT_EQ(F(roll_text::itemCount, Width::U8), 3);
  // A length byte holds the text's bytes plus 2: "A" gives 3, "BB" gives 4 and "CCC" gives 5. The
  // length bytes lie next to each other, one per item.
  EXPECT_EQ(std::vector<int>({int(F(roll_text::itemLength, Width::U8)), int(F(roll_text::itemLength + 1, Width::U8)), int(F(roll_text::itemLength + 2, Width::U8))}),
            (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"A", "BB", "CCC"}));
  W<TListBox>("ListBox3")->SetItemIndex(1);
  // Deleting the middle row has to close the gap in the record as well, so that row and item
  // numbers still agree: "CCC" moves from item 2 to item 1.
  W<TButton>("Button76")->Click();
  EXPECT_EQ(F(roll_text::itemCount, Width::U8), 2);
  EXPECT_EQ(tarn::RollItemText(Rec(), 0), "A");
  EXPECT_EQ(tarn::RollItemText(Rec(), 1), "CCC");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"A", "CCC"}));
  // Two Chinese characters: four GBK bytes and two more.
  EXPECT_EQ(Add("滚动"), "");
  // The new item is number 2 because the deletion left two. Its length is 4 GBK bytes plus 2,
  // whereas the UTF-8 text would have given 8.
  EXPECT_EQ(F(roll_text::itemLength + 2, Width::U8), 6);
  EXPECT_EQ(tarn::RollItemText(Rec(), 2), plat::Utf8ToGbk("滚动"));
  // Limits: 125 bytes in one item, 396 in all, 65 items.
  EXPECT_EQ(Add(std::string(126, 'x')), "一个条目最多 125 个字节。");
  // A 64 byte item uses 66 of the total with its 2 extra bytes. The three items before it use 3 +
  // 5 + 6 = 14, so five of these bring the total to 344, and a sixth would need 410, over 396.
  EXPECT_EQ(Add(std::string(64, 'y')), "");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Add(std::string(64, 'z')), "") << i;
  EXPECT_EQ(Add(std::string(64, 'w')), "全部条目合计最多 396 个字节。");  // 14 + 66 * 5 used
  // Three short items and five long ones. The two refused items must not have raised the count.
  EXPECT_EQ(F(roll_text::itemCount, Width::U8), 8);
  // Empty, then refused, changes nothing; "删除" without a row does nothing.
  EXPECT_EQ(Add(""), "");
  // Index -1 clears the selection, so the delete button has no row to work on.
  W<TListBox>("ListBox3")->SetItemIndex(-1);
  W<TButton>("Button76")->Click();
  EXPECT_EQ(F(roll_text::itemCount, Width::U8), 8);

  // A fresh control is needed to reach the item limit before the byte limit: 65 one-digit items
  // use 65 * 3 = 195 bytes.
  TMyImage* many = Place(kRoll, 200, 10, 60, 60);
  MainForm->SelectedControl = many;
  MainForm->ShowPropertyList(kRoll);
  // Without this, F would go on reading the first control's record while the sheet edits the
  // second.
  roll_ = many;
  for (int i = 0; i < 65; ++i) ASSERT_EQ(Add(std::to_string(i % 10)), "") << i;
  // Refused for the count alone, since the bytes would come to just 198.
  EXPECT_EQ(Add("x"), "滚动选择最多可有 65 个条目。");
  EXPECT_EQ(F(roll_text::itemCount, Width::U8), 65);
}

// Protocol 1 shows one group, 2 the other and 0 neither. The protocol is a plain field that tells
// the sheet nothing when it changes, so each change is followed by a show.
TEST_F(RollSelectSheetTest, ModbusAndBacnetGroupsUseTheSpecialOffsets) {
  ProjectRootRecord->record.protocol = 1;
  Show();
  EXPECT_TRUE(W<TControl>("GroupBox97")->Visible());
  EXPECT_FALSE(W<TControl>("GroupBox96")->Visible());
  W<TCheckBox>("CheckBox200")->SetChecked(true);
  EXPECT_EQ(F(special::modbusWriteOn, Width::U8), 1);
  W<TCheckBox>("CheckBox201")->SetChecked(true);
  EXPECT_EQ(F(special::modbusReadOn, Width::U8), 1);
  W<TComboBox>("ComboBox138")->SetItemIndex(2);
  // Setting the row from code does not raise OnChange in the VCL, so the handler is called by
  // hand. The record takes the function code and not the row: row 2 stores 3.
  W<TComboBox>("ComboBox138")->OnChange(nullptr);
  EXPECT_EQ(F(special::modbusReadCode, Width::U8), 3);
  W<TComboBox>("ComboBox139")->SetItemIndex(3);
  W<TComboBox>("ComboBox139")->OnChange(nullptr);
  // Row 3 stores 0x10, so the row cannot be turned into the code by adding one.
  EXPECT_EQ(F(special::modbusWriteCode, Width::U8), 0x10);
  W<TCheckBox>("CheckBox199")->SetChecked(true);
  EXPECT_EQ(F(special::stationFromVar, Width::U8), 1);
  EXPECT_EQ(W<TEdit>("Edit525")->Text(), "0");
  // With the box ticked the station is read as hex: "1A" is 26.
  W<TEdit>("Edit525")->SetText("1A");
  EXPECT_EQ(F(special::modbusStation, Width::U16), 0x1A);
  W<TCheckBox>("CheckBox199")->SetChecked(false);
  // With the box unticked the station is a decimal number held to 255, so 300 is corrected in the
  // edit and in the record.
  W<TEdit>("Edit525")->SetText("300");
  EXPECT_EQ(W<TEdit>("Edit525")->Text(), "255");
  EXPECT_EQ(F(special::modbusStation, Width::U16), 255);
  W<TEdit>("Edit527")->SetText("12");
  // The address is read as hex, so "12" is 18, and an emptied edit stores 0.
  EXPECT_EQ(F(special::modbusAddress, Width::U16), 0x12);
  W<TEdit>("Edit527")->SetText("");
  EXPECT_EQ(F(special::modbusAddress, Width::U16), 0);
  W<TEdit>("Edit526")->SetText("500");
  EXPECT_EQ(F(special::refreshTime, Width::I32), 500);
  W<TCheckBox>("CheckBox198")->SetChecked(true);
  EXPECT_EQ(F(special::autoRefresh, Width::U8), 1);
  EXPECT_FALSE(W<TEdit>("Edit528")->Enabled());

  ProjectRootRecord->record.protocol = 2;
  Show();
  EXPECT_FALSE(W<TControl>("GroupBox97")->Visible());
  EXPECT_TRUE(W<TControl>("GroupBox96")->Visible());
  W<TEdit>("Edit522")->SetText("12");
  EXPECT_EQ(F(special::bacnetAddress, Width::I32), 12);
  W<TEdit>("Edit523")->SetText("7");
  EXPECT_EQ(F(special::bacnetNetwork, Width::I32), 7);
  ProjectRootRecord->record.protocol = 0;
  Show();
  EXPECT_FALSE(W<TControl>("GroupBox97")->Visible());
  EXPECT_FALSE(W<TControl>("GroupBox96")->Visible());
}

// Needs no sheet: the items go straight into the record, and the project is saved and opened again
// through the menu. Texts of different lengths, Chinese and ASCII, would show an item read from
// the wrong place.
TEST(RollSelectItems, ItemTailsSurviveASaveAndAReopen) {
  projecttest::Project p = projecttest::MakeProject("rollitems", 0);
  MainForm->CurrentPageIndex = 0;
  TMyImage* roll = MainForm->NewImage4Form(u"Roll", kRoll, 4, 4, 60, 36, nullptr);
  // Item texts are held as GBK, so they are converted before they are added and converted back for
  // the comparison.
  for (const char* t : {"一", "two", "三四"}) ASSERT_TRUE(tarn::AddRollItem(*roll->SpecialRecord, plat::Utf8ToGbk(t)));
  projecttest::SaveThroughMenuAndReopen();
  ASSERT_FALSE(MainForm->PageVector.empty());
  const TMyImage* back = nullptr;
  // The control is found again by its type code and not through the pointer from before the
  // reopen.
  for (const TMyImage* c : MainForm->PageVector[0]->Controls)
    if (c->TypeCode == kRoll) back = c;
  ASSERT_NE(back, nullptr);
  // Must stop the test on a wrong count, as the reads below go by item number.
  ASSERT_EQ(back->SpecialRecord->rollItems.size(), 3u);
  EXPECT_EQ(plat::GbkToUtf8(tarn::RollItemText(*back->SpecialRecord, 0)), "一");
  EXPECT_EQ(tarn::RollItemText(*back->SpecialRecord, 1), "two");
  EXPECT_EQ(plat::GbkToUtf8(tarn::RollItemText(*back->SpecialRecord, 2)), "三四");
  // One Chinese character is 2 GBK bytes, plus 2 makes 4.
  EXPECT_EQ(back->SpecialRecord->bytes[roll_text::itemLength], 4);
}

}  // namespace
