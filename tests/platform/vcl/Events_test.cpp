// Handler rules of the controls, played on real widgets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "platform/vcl/Sim.h"
#include "platform/vcl/Vcl.h"

using namespace vcl;

namespace {

using Log = std::vector<std::string>;

// A shown form with a 400 by 300 client area and an empty log, built anew by the tests that play
// events. Handlers from Rec, or written in place, append to the log, and the test compares the
// whole log, so a missing, extra or misplaced event fails it. Controls take the form as their
// owner, so deleting the form in the destructor deletes them too.
struct Fixture {
  Fixture() {
    form = new TForm(nullptr, "Form1");
    form->SetClientWidth(400);
    form->SetClientHeight(300);
    form->Show();
  }
  ~Fixture() { delete form; }
  TForm* form;
  Log log;
  // The handler copies the text but keeps a pointer to this fixture, so it must not run after the
  // fixture is gone.
  TNotifyEvent Rec(const std::string& what) {
    return [this, what](TObject*) { log.push_back(what); };
  }
};

// One row of the table: act builds its controls on a fresh form and plays the action, and expected
// is the complete log it must leave. An empty expected list therefore asserts that no handler ran.
struct Case {
  const char* name;
  std::function<void(Fixture&)> act;
  Log expected;
};

// googletest finds this by argument lookup and prints the row's name in a failure, in place of the
// raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HandlerRules : public ::testing::TestWithParam<Case> {};

TEST_P(HandlerRules, RunExactlyTheHandlersOfTheClassLibrary) {
  Fixture f;
  GetParam().act(f);
  EXPECT_EQ(f.log, GetParam().expected);
}

// Clicks are recorded as well, so a row that expects just "change" also proves that setting or
// typing text is no click.
TEdit* MakeEdit(Fixture& f) {
  auto* e = new TEdit(f.form, "Edit1");
  e->OnChange = f.Rec("change");
  e->OnClick = f.Rec("click");
  return e;
}

// The items go in before the handlers are attached, so filling the list cannot reach the log.
TComboBox* MakeCombo(Fixture& f, TComboBoxStyle style) {
  auto* c = new TComboBox(f.form, "ComboBox1");
  c->SetStyle(style);
  for (const char* s : {"a", "b", "c"}) c->Items()->Add(s);
  c->OnChange = f.Rec("change");
  c->OnClick = f.Rec("click");
  return c;
}

TListBox* MakeList(Fixture& f) {
  auto* l = new TListBox(f.form, "ListBox1");
  l->SetBounds(10, 10, 120, 120);
  for (const char* s : {"one", "two", "three"}) l->Items()->Add(s);
  l->OnClick = f.Rec("click");
  return l;
}

// The table is built before main runs, but its lambdas make widgets only when a test calls act.
const Case kCases[] = {
    {"EditTextFromCode", [](Fixture& f) { MakeEdit(f)->SetText("abc"); }, {"change"}},
    {"EditSameTextFromCode",
     [](Fixture& f) {
       auto* e = MakeEdit(f);
       e->SetText("abc");
       f.log.clear();
       e->SetText("abc");
     },
     {}},
    {"EditTyped", [](Fixture& f) { SimType(MakeEdit(f), "ab"); }, {"change", "change"}},
    {"MemoTextAndLines",
     [](Fixture& f) {
       auto* m = new TMemo(f.form, "Memo1");
       m->OnChange = f.Rec("change");
       // Setting the text and adding a line through Lines() each report one change, hence two
       // entries.
       m->SetText("x");
       m->Lines()->Add("y");
     },
     {"change", "change"}},
    {"CheckBoxCheckedFromCode",
     [](Fixture& f) {
       auto* c = new TCheckBox(f.form, "CheckBox1");
       c->OnClick = f.Rec("click");
       c->SetChecked(true);
       c->SetChecked(true);  // no change, no click
       c->SetChecked(false);
     },
     {"click", "click"}},
    {"CheckBoxClickedByUser",
     [](Fixture& f) {
       auto* c = new TCheckBox(f.form, "CheckBox1");
       // Reading Checked() inside the handler proves that the box has already switched when
       // OnClick runs.
       c->OnClick = [&f, c](TObject*) { f.log.push_back(c->Checked() ? "click on" : "click off"); };
       SimClick(c, 6, 8);  // on the box
       SimClick(c, 6, 8);
     },
     {"click on", "click off"}},
    {"RadioCheckedFromCode",
     [](Fixture& f) {
       auto* a = new TRadioButton(f.form, "RadioButton1");
       auto* b = new TRadioButton(f.form, "RadioButton2");
       b->SetTop(30);
       a->OnClick = f.Rec("a");
       b->OnClick = f.Rec("b");
       a->SetChecked(true);
       b->SetChecked(true);  // turns a off without a click on a
       f.log.push_back(a->Checked() ? "a on" : "a off");
       // Turning a radio off from code logs nothing: the expected log ends with "a off".
       b->SetChecked(false);
     },
     {"a", "b", "a off"}},
    {"RadioClickedByUser",
     [](Fixture& f) {
       auto* a = new TRadioButton(f.form, "RadioButton1");
       a->OnClick = f.Rec("a");
       SimClick(a, 6, 8);
       SimClick(a, 6, 8);  // a checked radio stays checked and clicks no more
       f.log.push_back(a->Checked() ? "a on" : "a off");
     },
     {"a", "a on"}},
    {"ComboIndexAndTextFromCode",
     [](Fixture& f) {
       auto* c = MakeCombo(f, csDropDownList);
       c->SetItemIndex(1);
       // Setting the text of a drop-down list picks the item with that text, so the index goes
       // from 1 to 2. Neither this nor SetItemIndex runs a handler.
       c->SetText("c");
       f.log.push_back(std::to_string(c->ItemIndex()));
     },
     {"2"}},
    {"ComboPickedByUser",
     [](Fixture& f) {
       auto* c = MakeCombo(f, csDropDownList);
       // A user's pick runs OnClick before OnChange, and both come before the text is logged
       // below.
       SimSelect(c, 2);
       f.log.push_back(c->Text());
     },
     {"click", "change", "c"}},
    {"ComboTypedByUser",
     [](Fixture& f) {
       auto* c = MakeCombo(f, csDropDown);
       c->SetText("q");  // code: nothing
       SimType(c, "z");
     },
     {"change"}},
    {"ListIndexFromCode",
     [](Fixture& f) {
       auto* l = MakeList(f);
       l->SetItemIndex(2);
       // Deleting the row above the selected one moves the index from 2 to 1, so the selection
       // stays on "three", and no click is reported.
       l->Items()->Delete(0);
       f.log.push_back(std::to_string(l->ItemIndex()));
     },
     {"1"}},
    {"ListClickedByUser",
     [](Fixture& f) {
       auto* l = MakeList(f);
       l->OnClick = [&f, l](TObject*) { f.log.push_back("click " + std::to_string(l->ItemIndex())); };
       SimSelect(l, 1);
     },
     {"click 1"}},
    {"PageControlFromCodeAndUser",
     [](Fixture& f) {
       auto* pc = new TPageControl(f.form, "PageControl1");
       auto* t1 = new TTabSheet(pc, "TabSheet1");
       auto* t2 = new TTabSheet(pc, "TabSheet2");
       t1->SetCaption("one");
       t2->SetCaption("two");
       pc->OnChange = [&f, pc](TObject*) { f.log.push_back("change " + pc->ActivePage()->Name()); };
       pc->SetActivePage(t2);
       // Back to the first page, so that the user's choice of tab 1 below is a real change.
       // Neither switch from code is logged.
       pc->SetTabIndex(0);
       SimTab(pc, 1);
     },
     {"change TabSheet2"}},
    {"SpinValueFromCode",
     [](Fixture& f) {
       auto* s = new TSpinEdit(f.form, "SpinEdit1");
       s->SetMinValue(0);
       s->SetMaxValue(10);
       s->OnChange = f.Rec("change");
       s->SetValue(5);
       // The value is already 5, so this call adds nothing: the two logged changes come from the
       // first 5 and from the 50.
       s->SetValue(5);
       s->SetValue(50);  // clamped to 10, still a change
       f.log.push_back(std::to_string(s->Value()));
     },
     {"change", "change", "10"}},
    {"MenuItemCheckedFromCodeAndClicked",
     [](Fixture& f) {
       auto* menu = new TMainMenu(f.form, "MainMenu1");
       auto* file = new TMenuItem(f.form, "N1");
       auto* item = new TMenuItem(f.form, "N2");
       menu->Items()->Add(file);
       file->Add(item);
       item->OnClick = f.Rec("click");
       item->SetChecked(true);
       // Click runs the handler but leaves the check mark as it was; a handler that wants it
       // toggled must do so itself.
       item->Click();
       f.log.push_back(item->Checked() ? "checked" : "unchecked");
     },
     {"click", "checked"}},
};

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Controls, HandlerRules, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mouse, DownClickUpInThisOrder) {
  Fixture f;
  auto* b = new TButton(f.form, "Button1");
  auto* p = new TPanel(f.form, "Panel1");
  auto* img = new TImage(f.form, "Image1");
  p->SetBounds(100, 0, 80, 40);
  img->SetBounds(200, 0, 80, 40);
  for (TControl* c : std::vector<TControl*>{b, p, img}) {
    f.log.clear();
    c->OnMouseDown = [&f](TObject*, TMouseButton, TShiftState s, int x, int y) {
      // The button going down already counts as held in the shift state, so "left" is part of the
      // entry.
      f.log.push_back("down " + std::to_string(x) + "," + std::to_string(y) + ((s & ssLeft) ? " left" : ""));
    };
    c->OnClick = f.Rec("click");
    c->OnMouseUp = [&f](TObject*, TMouseButton, TShiftState, int, int) { f.log.push_back("up"); };
    SimClick(c, 5, 6);
    // The click is reported before the release, an order that handlers can depend on.
    EXPECT_EQ(f.log, (Log{"down 5,6 left", "click", "up"})) << c->Name();
  }
  // A release outside the control is no click; a double click runs DblClick, no second click.
  f.log.clear();
  SimMouseDown(p, 5, 5);
  // The panel is 80 wide, so x = 500 lies outside it: the log gets "down" and "up" with no click
  // between them.
  SimMouseUp(p, 500, 5);
  p->OnDblClick = f.Rec("dbl");
  SimDblClick(p, 5, 5);
  // The first two entries are the release outside. The double click then gives a full first click,
  // and its second press runs OnDblClick before OnMouseDown, followed by a lone "up". The handlers
  // set on the panel in the loop are still in place.
  EXPECT_EQ(f.log, (Log{"down 5,5 left", "up", "down 5,5 left", "click", "up", "dbl", "down 5,5 left", "up"}));
}

TEST(Keys, KeyPressMayChangeOrSwallowTheCharacter) {
  Fixture f;
  auto* e = new TEdit(f.form, "Edit1");
  // The key comes by reference: 'a' is stored as 'b', 'x' becomes 0 and is dropped, and 'c' passes
  // untouched, which leaves "bc".
  e->OnKeyPress = [](TObject*, char& key) {
    if (key == 'a') key = 'b';
    if (key == 'x') key = 0;
  };
  SimType(e, "axc");
  EXPECT_EQ(e->Text(), "bc");
  // A zeroed key-down skips the control's own work for keys without a character.
  e->OnKeyDown = [](TObject*, uint16_t& key, TShiftState) {
    if (key == VK_BACK || key == VK_LEFT) key = 0;
  };
  // The caret stands after "bc". Had this key moved it left, the backspace character below would
  // remove 'b' and leave "c" instead of "b".
  SimKey(e, VK_LEFT);
  SimKey(e, VK_BACK, 0, '\b');  // the character still comes, as with the class library
  EXPECT_EQ(e->Text(), "b");
}

TEST(Keys, ApplicationHookSeesKeysFirst) {
  Fixture f;
  auto* b = new TButton(f.form, "Button5");
  b->SetFocus();
  Log seen;
  b->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { seen.push_back("button " + std::to_string(key)); };
  Application->OnMessage = [&](TMsg& m, bool& handled) {
    if (m.message == WM_KEYDOWN && m.key >= VK_LEFT && m.key <= VK_DOWN && m.control == b) {
      seen.push_back("hook " + std::to_string(m.key));
      // Setting handled keeps the key from the button. Left is 37 and inside the tested range;
      // Delete is 46, outside it, and so reaches OnKeyDown.
      handled = true;
    }
  };
  SimKey(b, VK_LEFT);
  SimKey(b, VK_DELETE);
  // Application outlives this test while the hook refers to its locals, so the hook must be
  // removed before they go.
  Application->OnMessage = nullptr;
  EXPECT_EQ(seen, (Log{"hook 37", "button 46"}));
}

TEST(Keys, EnterAndEscapeClickDefaultAndCancelButtons) {
  Fixture f;
  auto* e = new TEdit(f.form, "Edit1");
  auto* ok = new TButton(f.form, "OK");
  auto* cancel = new TButton(f.form, "Cancel");
  ok->SetDefault(true);
  cancel->SetCancel(true);
  ok->OnClick = f.Rec("ok");
  cancel->OnClick = f.Rec("cancel");
  // No "press" entry is expected: Enter and Escape go to the default and cancel buttons without
  // running the edit's OnKeyPress.
  e->OnKeyPress = [&f](TObject*, char& k) { f.log.push_back("press " + std::to_string(k)); };
  SimKey(e, VK_RETURN, 0, '\r');
  SimKey(e, VK_ESCAPE, 0, 27);
  SimKey(cancel, VK_RETURN, 0, '\r');  // a focused button takes Enter itself
  EXPECT_EQ(f.log, (Log{"ok", "cancel", "cancel"}));
}

TEST(Strings, TextSplitsAndJoinsLines) {
  struct Row {
    const char* in;
    std::vector<std::string> lines;
    const char* text;
  };
  // CR LF, LF and a lone CR each end a line, and a break at the very end starts no further one.
  // Text() closes each line with "\n", so "a" comes back as "a\n".
  const Row rows[] = {
      {"", {}, ""},
      {"a", {"a"}, "a\n"},
      {"a\r\nb\n\nc\r", {"a", "b", "", "c"}, "a\nb\n\nc\n"},
      {"a\n", {"a"}, "a\n"},
  };
  for (const Row& r : rows) {
    TStringList l;
    l.SetText(r.in);
    EXPECT_EQ(l.ToVector(), r.lines) << r.in;
    EXPECT_EQ(l.Text(), r.text) << r.in;
  }
  TStringList l;
  EXPECT_THROW(l.Strings(0), std::out_of_range);
}

TEST(Strings, MemoLinesCountAsTheClassLibraryCountsThem) {
  Fixture f;
  auto* m = new TMemo(f.form, "Memo1");
  EXPECT_EQ(m->Lines()->Count(), 0);
  m->Lines()->Add("first");
  m->Lines()->Add("second");
  EXPECT_EQ(m->Text(), "first\nsecond\n");
  m->Lines()->Insert(0, "zero");
  // The lines are now zero, first, second; this removes "first", and the next call overwrites
  // "second".
  m->Lines()->Delete(1);
  m->Lines()->SetStrings(1, "two");
  EXPECT_EQ(m->Lines()->ToVector(), (std::vector<std::string>{"zero", "two"}));
  m->SetText("no end");
  // The open last line is ended first, so the new text gets its own line instead of joining "no
  // end".
  m->Lines()->Add("next");
  EXPECT_EQ(m->Text(), "no end\nnext\n");
  EXPECT_EQ(m->Lines()->Count(), 2);
}

TEST(Components, OwnerDeletesAndFindsNestedComponents) {
  auto* form = new TForm(nullptr, "Form1");
  auto* panel = new TPanel(form, "Panel1");
  auto* edit = new TEdit(panel, "Edit1");
  // The edit belongs to the panel, not directly to the form, so the search has to go down through
  // owned components.
  EXPECT_EQ(form->FindComponent("Edit1"), edit);
  EXPECT_EQ(edit->ParentForm(), form);
  EXPECT_EQ(edit->Widget()->objectName().toStdString(), "Edit1");
  bool changed = false;
  edit->OnChange = [&](TObject*) { changed = true; };
  delete form;  // no handler runs while the form goes
  EXPECT_FALSE(changed);
}

TEST(Controls, AlignFillsTheParent) {
  Fixture f;
  auto* top = new TPanel(f.form, "Top");
  auto* rest = new TPanel(f.form, "Rest");
  top->SetHeight(30);
  top->SetAlign(alTop);
  rest->SetAlign(alClient);
  EXPECT_EQ(top->Width(), 400);
  EXPECT_EQ(rest->Top(), 30);
  // 300 less the 30 of the top panel. Shrinking the client height to 200 lays the children out
  // again and leaves 170.
  EXPECT_EQ(rest->Height(), 270);
  f.form->SetClientHeight(200);
  EXPECT_EQ(rest->Height(), 170);
}

}  // namespace
