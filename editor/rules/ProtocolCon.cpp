/*
 * Runs a form on which rules are composed, kept in a linked list, and saved to or loaded from
 * TarnProcess.bin. A typed text goes through BoxChange to the store function given to Bind, which
 * writes it into one of the working records cond_, assign_, send_ and command_. Button1Click and
 * Button7Click copy those records into a rule, and ListBox1Click goes the other way, refilling the
 * controls from a chosen rule. A rule in rules_ and its line in ListBox1 share one index, so
 * adding, deleting and moving must change both. Embedded() picks between two variants that differ
 * in captions, boxes, text storage and file handling. BuildWindow has to run before other methods
 * touch a control, as it creates them and binds their handlers.
 */
#include "editor/rules/ProtocolCon.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <initializer_list>
#include <cstdlib>
#include <cstring>

#include "editor/rules/ProtocolConTexts.h"
#include "editor/context/MainState.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "platform/vcl/Make.h"

using namespace tarn;

TProtocolCon* ProtocolCon = nullptr;

namespace {

bool IsHexUnit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
bool IsDigitUnit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Only the low 16 bits are shown, so 0x12345 gives "2345" and 0xFFFFFFFF gives "FFFF".
std::string Hex4(uint32_t v) {
  char b[8];
  snprintf(b, sizeof b, "%04X", v & 0xFFFFu);
  return b;
}

// strtol stops at the first character that does not fit its base and gives 0 when there is none to
// read, so these two report no error. They rely on the box's filter having left suitable digits.
long HexValue(const std::string& t) { return strtol(t.c_str(), nullptr, 16); }
long DecValue(const std::string& t) { return strtol(t.c_str(), nullptr, 10); }

// A whole decimal number with an optional sign that fits 32 bits.
bool ParseInt32(const std::string& t, int32_t& out) {
  // Without this test an empty text would pass as 0, because strtoll then converts nothing and
  // leaves end on the terminator.
  if (t.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = strtoll(t.c_str(), &end, 10);
  // end must have reached the terminator: "12a" stops at 'a' and fails, and a lone "-" fails
  // because nothing was converted. out is written only on success.
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// One escape's number: decimal, or hex after "$" or "0x"; false when it is not a number.
bool ParseEscape(const std::u16string& digits, unsigned long& out) {
  std::string t = plat::Utf16ToUtf8(digits);
  int base = 10;
  if (!t.empty() && t[0] == '$') {
    t.erase(0, 1);
    base = 16;
  } else if (t.size() > 1 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    t.erase(0, 2);
    base = 16;
  }
  // A bare "$" or "0x" has become empty by now and is refused.
  if (t.empty()) return false;
  // The characters are checked one by one because strtoul itself would accept leading blanks and a
  // sign, and would quietly stop at the first foreign character.
  for (char c : t)
    if (!(base == 16 ? IsHexUnit(static_cast<char16_t>(c)) : IsDigitUnit(static_cast<char16_t>(c))))
      return false;
  errno = 0;
  out = strtoul(t.c_str(), nullptr, base);
  // With the digits already checked, an error here means overflow. It ends as 255, the same value
  // to which StoreSendText caps a number that is too large for a byte.
  if (errno != 0) out = 255;
  return true;
}

// Rule texts are held as GBK in fixed fields while the controls use UTF-8. strnlen keeps the read
// inside the field even when it is full and has no terminator.
std::string ShownText(const char* field, size_t size) {
  return plat::GbkToUtf8(std::string(field, strnlen(field, size)));
}

// Indexed by a condition's op. The order matches the items of ComboBox1 in both variants, so item
// index, stored op and name stay the same number.
const char* const kOperatorNames[] = {"等于", "大于", "小于", "大于等于", "小于等于", "不等于"};
// Indexed by a condition's actionType, up to kRuleLogicEnd; DescribeRule checks that bound before
// it looks here.
const char* const kActionTexts[] = {"并执行 赋值操作,", "并执行 发送协议操作", "并执行 执行页面操作",
                                    "并执行 执行空指令操作", "并执行 执行空指令结束操作"};

using vcl::Make;

}  // namespace

TProtocolCon::TProtocolCon(TComponent* owner, TRuleBoardKind kind)
    : TForm(owner, "ProtocolCon"), kind_(kind) {
  BuildWindow();
  OnCreate = [this](TObject* s) { FormCreate(s); };
  if (Embedded()) {
    OnShow = [this](TObject* s) { FormShow(s); };
  } else {
    // The standalone window's width is fixed; its height is free.
    OnResize = [this](TObject*) {
      // The comparison ends the round if SetWidth raises another resize.
      if (Width() != kStandaloneWidth) SetWidth(kStandaloneWidth);
    };
  }
}

TProtocolCon::~TProtocolCon() {
  ListFreeAll(&rules_);
  // The global is cleared only when it points at this form, so destroying another instance does
  // not lose it.
  if (ProtocolCon == this) ProtocolCon = nullptr;
}

// ---- Window

void TProtocolCon::BuildWindow() {
  const bool em = Embedded();
  SetCaption("ProtocolCon");
  if (em) {
    SetClientWidth(691);
    SetClientHeight(553);
  } else {
    SetBorderStyle(bsSingle);
    SetClientWidth(742);
    SetClientHeight(539);
  }

  RadioButton7 = Make<TRadioButton>(this, "RadioButton7", "条件判断", 16, 6, 90, 20);
  RadioButton8 = Make<TRadioButton>(this, "RadioButton8", "定时器判断", 120, 6, 100, 20);

  PageControl1 = Make<TPageControl>(this, "PageControl1", "", 8, 30, 675, 150);
  TabSheet1 = new TTabSheet(PageControl1, "TabSheet1");
  TabSheet1->SetCaption("条件判断");
  TabSheet2 = new TTabSheet(PageControl1, "TabSheet2");
  TabSheet2->SetCaption("定时器判断");

  Label1 = Make<TLabel>(TabSheet1, "Label1", em ? "条件判断: (0x)" : "条件判断:", 8, 14, 90, 16);
  Edit1 = Make<TEdit>(TabSheet1, "Edit1", "", 100, 10, 56, 21);
  ComboBox1 = Make<TComboBox>(TabSheet1, "ComboBox1", "", 164, 10, 90, 21);
  ComboBox1->SetStyle(csDropDownList);
  // The item index is what gets stored in op, so both lists must keep the same order: index 3 is
  // ">=" in one and "大于等于" in the other.
  for (const char* op : em ? std::vector<const char*>{"==", ">", "<", ">=", "<=", "!="}
                           : std::vector<const char*>(std::begin(kOperatorNames), std::end(kOperatorNames)))
    ComboBox1->Items()->Add(op);
  ComboBox1->SetItemIndex(0);
  CheckBox1 = Make<TCheckBox>(TabSheet1, "CheckBox1", "地址", 262, 12, 56, 18);
  CheckBox2 = Make<TCheckBox>(TabSheet1, "CheckBox2", "字符串比较", 322, 12, 96, 18);
  Edit2 = Make<TEdit>(TabSheet1, "Edit2", "", 422, 10, 140, 21);
  Label2 = Make<TLabel>(TabSheet1, "Label2", "长度", 570, 14, 30, 16);
  Edit8 = Make<TEdit>(TabSheet1, "Edit8", "", 604, 10, 40, 21);

  RadioButton9 = Make<TRadioButton>(TabSheet2, "RadioButton9", "静态", 8, 22, 60, 20);
  RadioButton10 = Make<TRadioButton>(TabSheet2, "RadioButton10", "动态", 8, 70, 60, 20);
  // Position i means the same part of the time in both arrays and in the fields table further
  // down: year, month, day, hour, minute, second. The box names do not run in that order (Edit10,
  // then Edit18 to Edit22), which is why the tables exist.
  TEdit** statics[] = {&Edit10, &Edit18, &Edit19, &Edit20, &Edit21, &Edit22};
  TEdit** dynamics[] = {&Edit11, &Edit12, &Edit13, &Edit14, &Edit15, &Edit16};
  const char* staticNames[] = {"Edit10", "Edit18", "Edit19", "Edit20", "Edit21", "Edit22"};
  const char* const ymd[] = {"Y", "M", "D", "H", "M", "S"};
  for (int i = 0; i < 6; ++i) {
    *statics[i] = Make<TEdit>(TabSheet2, staticNames[i], "", 72 + i * 62, 20, 54, 21);
    *dynamics[i] = Make<TEdit>(TabSheet2, "Edit" + std::to_string(11 + i), "", 72 + i * 62, 68, 54, 21);
    if (em) Make<TLabel>(TabSheet2, "LabelT" + std::to_string(i), ymd[i], 90 + i * 62, 4, 12, 14);
  }
  // Label10, Label11, Label12 and TabSheet6 are null in the embedded form, so code that uses them
  // has to test for that first.
  Label10 = em ? nullptr
               : Make<TLabel>(TabSheet2, "Label10", "这里是主要是输入确切的年月月时分秒时间", 72, 46, 400, 16);
  Label11 = em ? nullptr
               : Make<TLabel>(TabSheet2, "Label11",
                              "动态时间输入 主要为通过读取地址里面的时间，来实现动态时间定时", 72, 94, 500, 16);
  Label3 = Make<TLabel>(TabSheet2, "Label3", em ? "出发地址" : "触发地址", 460, 72, 56, 16);
  Edit17 = Make<TEdit>(TabSheet2, "Edit17", "", 520, 68, 54, 21);
  Label4 = Make<TLabel>(TabSheet2, "Label4", "是否重复", 460, 24, 56, 16);
  ComboBox4 = Make<TComboBox>(TabSheet2, "ComboBox4", "", 520, 20, 100, 21);
  ComboBox4->SetStyle(csDropDownList);
  // The index of an item is stored as repeat, 0 to 8. ListBox1Click checks against this count of
  // nine, so a change in length has to be made there too.
  for (const char* r : em ? std::vector<const char*>{"NoRep", "EveryDay", "Mon.", "Tuse.", "Wed.", "Thur.",
                                                     "Fri.", "Sat.", "Sun."}
                          : std::vector<const char*>{"不重复", "每天", "星期一", "星期二", "星期三", "星期四",
                                                     "星期五", "星期六", "星期天"})
    ComboBox4->Items()->Add(r);
  ComboBox4->SetItemIndex(0);

  Panel1 = Make<TPanel>(this, em ? "Panel3" : "Panel1", "", 8, 186, 675, 34);
  RadioButton11 = Make<TRadioButton>(Panel1, "RadioButton11", "赋值", 8, 7, 60, 20);
  RadioButton12 = Make<TRadioButton>(Panel1, "RadioButton12", "协议发送", 76, 7, 86, 20);
  RadioButton13 = Make<TRadioButton>(Panel1, "RadioButton13", "执行指令", 168, 7, 86, 20);
  RadioButton14 = Make<TRadioButton>(Panel1, "RadioButton14", "逻辑合并", 260, 7, 86, 20);
  ComboBox3 = Make<TComboBox>(Panel1, "ComboBox3", "", 352, 6, 110, 21);
  ComboBox3->SetStyle(csDropDownList);
  for (const char* l : em ? std::vector<const char*>{"AND (&&)", "OR    (||)", "NOT  (!)"}
                          : std::vector<const char*>{"逻辑与&&", "逻辑或||", "逻辑非!"})
    ComboBox3->Items()->Add(l);
  ComboBox3->SetItemIndex(0);
  CheckBox3 = Make<TCheckBox>(Panel1, "CheckBox3", "指定页面", 474, 8, 86, 18);
  Edit7 = Make<TEdit>(Panel1, "Edit7", "", 566, 6, 50, 21);

  PageControl2 = Make<TPageControl>(this, "PageControl2", "", 8, 226, 675, 150);
  TabSheet3 = new TTabSheet(PageControl2, "TabSheet3");
  TabSheet3->SetCaption("赋值设定");
  TabSheet4 = new TTabSheet(PageControl2, "TabSheet4");
  TabSheet4->SetCaption("协议发送");
  TabSheet5 = new TTabSheet(PageControl2, "TabSheet5");
  TabSheet5->SetCaption("执行指令");
  TabSheet6 = nullptr;
  if (!em) {
    TabSheet6 = new TTabSheet(PageControl2, "TabSheet6");
    TabSheet6->SetCaption("动态协议配置");
  }

  RadioButton1 = Make<TRadioButton>(TabSheet3, "RadioButton1", "数据寄存器", 8, 8, 100, 20);
  RadioButton2 = Make<TRadioButton>(TabSheet3, "RadioButton2", "系统参数0--255", 120, 8, 130, 20);
  Label5 = Make<TLabel>(TabSheet3, "Label5", em ? "设定地址:(0x)" : "设定地址", 8, 42, 90, 16);
  Edit3 = Make<TEdit>(TabSheet3, "Edit3", "", 100, 38, 60, 21);
  CheckBox4 = Make<TCheckBox>(TabSheet3, "CheckBox4", "字符串赋值", 170, 40, 96, 18);
  Label6 = Make<TLabel>(TabSheet3, "Label6", "设定值", 272, 42, 44, 16);
  Edit4 = Make<TEdit>(TabSheet3, "Edit4", "", 320, 38, 180, 21);
  Label7 = Make<TLabel>(TabSheet3, "Label7", "字节长度", 508, 42, 56, 16);
  Edit9 = Make<TEdit>(TabSheet3, "Edit9", "", 568, 38, 50, 21);
  Label12 = nullptr;
  if (!em) {
    Label12 = Make<TLabel>(TabSheet3, "Label12",
                           "注意：选中字符串赋值 说明是赋值字符串,长度可以不输入， 如果不选中说明是赋值10进制数，"
                           "长度就只能为2或者4字节",
                           8, 72, 650, 40);
    // An auto-sizing label fits itself to its text, so the bounds are given again once that is off
    // and the text can wrap inside 650 by 40.
    Label12->SetAutoSize(false);
    Label12->SetWordWrap(true);
    Label12->SetBounds(8, 72, 650, 40);
    Label12->Font()->SetColor(clRed);
  }

  RadioButton3 = Make<TRadioButton>(TabSheet4, "RadioButton3", "静态协议", 8, 8, 90, 20);
  RadioButton4 = Make<TRadioButton>(TabSheet4, "RadioButton4", "动态配置协议", 110, 8, 110, 20);
  Label8 = Make<TLabel>(TabSheet4, "Label8", "发送字符串", 8, 42, 70, 16);
  Edit5 = Make<TEdit>(TabSheet4, "Edit5", "", 82, 38, 340, 21);
  Panel2 = Make<TPanel>(TabSheet4, "Panel2", "", 430, 34, 230, 30);
  RadioButton5 = Make<TRadioButton>(Panel2, "RadioButton5", "字符串发送", 4, 5, 100, 20);
  RadioButton6 = Make<TRadioButton>(Panel2, "RadioButton6", "Hex发送", 112, 5, 100, 20);
  CheckBox5 = Make<TCheckBox>(TabSheet4, "CheckBox5", "是否只发送一次", 8, 70, 130, 18);
  Label13 = Make<TLabel>(TabSheet4, "Label13", "发送地址：", 150, 72, 64, 16);
  Edit23 = Make<TEdit>(TabSheet4, "Edit23", "", 216, 68, 70, 21);
  Label14 = Make<TLabel>(TabSheet4, "Label14", "数据长度", 296, 72, 56, 16);
  Edit24 = Make<TEdit>(TabSheet4, "Edit24", "", 356, 68, 70, 21);
  Label15 = Make<TLabel>(TabSheet4, "Label15", "如果是Hex发送请必须以个字节一个空格模式输入", 8, 98, 400, 16);
  Label16 = Make<TLabel>(TabSheet4, "Label16", "按标准协议发送地址的值。", 420, 98, 200, 16);
  Label15->Font()->SetColor(clRed);
  Label16->Font()->SetColor(clRed);
  if (em) {
    // No dynamic protocol in the editor's dialog.
    RadioButton4->SetVisible(false);
    RadioButton4->SetEnabled(false);
    for (TControl* c : std::initializer_list<TControl*>{Label13, Edit23, Label14, Edit24, Label16})
      c->SetVisible(false);
  } else {
    Edit23->SetText("Edit23");
    Edit24->SetText("Edit24");
  }

  Label9 = Make<TLabel>(TabSheet5, "Label9", "页面跳转", 8, 14, 56, 16);
  Edit6 = Make<TEdit>(TabSheet5, "Edit6", "", 70, 10, 60, 21);

  Label17 = Make<TLabel>(this, "Label17", em ? "指令列表" : "指令列表：", 8, 382, 80, 16);
  ListBox1 = Make<TListBox>(this, "ListBox1", "", 8, 400, 575, 133);
  const struct {
    TButton** button;
    const char* name;
    const char* caption;
  } buttons[] = {{&Button1, "Button1", "添加条件"}, {&Button7, "Button7", "修改"},
                 {&Button2, "Button2", "删除"},     {&Button3, "Button3", "上移"},
                 {&Button4, "Button4", "下移"},     {&Button5, "Button5", "生成文件"},
                 {&Button6, "Button6", "加载文件"}};
  for (int i = 0; i < 7; ++i)
    *buttons[i].button = Make<TButton>(this, buttons[i].name, buttons[i].caption, 592, 400 + i * 19, 90, 18);
  // Bind attaches the change handlers further down, so texts set here run no store function and
  // leave the working records as they are.
  if (em) {
    Edit8->SetText("1");
    Edit9->SetText("1");
  }

  // ---- Trigger and condition
  RadioButton7->OnClick = [this](TObject*) { ChooseTrigger(0, !Embedded()); };
  RadioButton8->OnClick = [this](TObject*) { ChooseTrigger(1, !Embedded()); };
  // An emptied address box stores 0xFFFFFFFF, which four hex digits cannot produce, so "no
  // address" stays distinct from a typed FFFF even though Hex4 shows both alike.
  Bind(Edit1, BoxMode::Hex, 4, [this](const std::string& t) { cond_.address = uint32_t(HexValue(t)); },
       [this] { cond_.address = 0xFFFFFFFFu; });
  ComboBox1->OnChange = [this](TObject*) { cond_.op = uint16_t(ComboBox1->ItemIndex() < 0 ? 0 : ComboBox1->ItemIndex()); };
  CheckBox1->OnClick = [this](TObject*) {
    cond_.valueIsAddress = CheckBox1->Checked() ? 1 : 0;
    // The mode changes before the box is cleared, so what is typed next is filtered by the new
    // rule. Clearing stores nothing, because Edit2 has no function for an emptied box, hence the
    // explicit zero for cond_.value.
    SetValueBoxMode();
    Edit2->SetText("");
    cond_.value = 0;
  };
  CheckBox2->OnClick = [this](TObject*) {
    cond_.textCompare = CheckBox2->Checked() ? 1 : 0;
    SetValueBoxMode();
    Edit2->SetText("");
    cond_.valueIsAddress = CheckBox1->Checked() ? 1 : 0;
    // The number is left alone only for a plain text comparison, where ShowRuleCondition displays
    // the condition's text and not its value.
    if (!(CheckBox2->Checked() && !CheckBox1->Checked())) cond_.value = 0;
  };
  Bind(Edit2, BoxMode::Number, 6, [this](const std::string& t) {
    // An address takes precedence over a text, as in SetValueBoxMode and ShowRuleCondition; the
    // three must agree or the box would admit characters that are then read in another base.
    // Typing 12 stores 0x12, which is 18, for an address and 12 for a plain number.
    if (CheckBox1->Checked())
      cond_.value = int32_t(HexValue(t));
    else if (CheckBox2->Checked())
      SetConditionText(cond_, plat::Utf8ToGbk(t));
    else
      cond_.value = int32_t(DecValue(t));
  });
  Bind(Edit8, BoxMode::Number, 2, [this](const std::string& t) { cond_.width = uint16_t(DecValue(t)); });

  // ---- Timer
  RadioButton9->OnClick = [this](TObject*) { cond_.timerMode = 0; };
  RadioButton10->OnClick = [this](TObject*) { cond_.timerMode = 1; };
  // Pointers to members let one loop bind both rows of boxes. The static and the dynamic box of a
  // column write the same field, and timerMode tells how to read it: typing 10 stores 10 as a time
  // in the static box but 0x10, which is 16, as an address in the dynamic one.
  uint16_t RuleCondition::*fields[] = {&RuleCondition::year,   &RuleCondition::month,  &RuleCondition::day,
                                       &RuleCondition::hour,   &RuleCondition::minute, &RuleCondition::second};
  const int highest[] = {0, 12, 32, 24, 60, 60};
  const char* replaced[] = {"", "12", "30", "24", "60", "60"};
  for (int i = 0; i < 6; ++i) {
    TEdit* box = *statics[i];
    auto field = fields[i];
    const int high = highest[i];
    const std::string replacement = replaced[i];
    // box, field, high and replacement are captured by value because they are locals of one loop
    // pass, while the function stays in boxes_ and runs later.
    Bind(box, BoxMode::Number, i == 0 ? 4 : 2, [this, box, field, high, replacement](const std::string& t) {
      const long v = DecValue(t);
      // A limit of 0 means none, as for the year. A month of 13 is replaced by "12"; SetText
      // raises the change handler again, which stores 12, so this call returns without storing 13.
      if (high && v > high) {
        box->SetText(replacement);  // stores the replacement
        return;
      }
      cond_.*field = uint16_t(v);
    });
    Bind(*dynamics[i], BoxMode::Hex, 4, [this, field](const std::string& t) { cond_.*field = uint16_t(HexValue(t)); });
  }
  Bind(Edit17, BoxMode::Hex, 4, [this](const std::string& t) { cond_.triggerAddress = uint16_t(HexValue(t)); });
  ComboBox4->OnChange = [this](TObject*) { cond_.repeat = uint16_t(ComboBox4->ItemIndex() < 0 ? 0 : ComboBox4->ItemIndex()); };

  // ---- Action selector
  RadioButton11->OnClick = [this](TObject*) { ChooseAction(kRuleAssign); };
  RadioButton12->OnClick = [this](TObject*) { ChooseAction(kRuleSend); };
  RadioButton13->OnClick = [this](TObject*) { ChooseAction(kRuleCommand); };
  RadioButton14->OnClick = [this](TObject*) { ChooseAction(kRuleLogicMerge); };
  ComboBox3->OnChange = [this](TObject*) {
    // An index of -1, which ListBox1Click sets to blank the box, is not stored, since as uint16_t
    // it would become 65535.
    if (!Embedded() && ComboBox3->ItemIndex() >= 0) cond_.logicOp = uint16_t(ComboBox3->ItemIndex());
  };
  CheckBox3->OnClick = [this](TObject*) { cond_.pageOnly = CheckBox3->Checked() ? 1 : 0; };
  Bind(Edit7, BoxMode::Number, 3, [this](const std::string& t) { cond_.page = uint16_t(DecValue(t)); },
       [this] {
         // The embedded form answers an emptied box with "-1", which BoxChange recognises and
         // stores as page 0xFFFF. In the standalone form an emptied box leaves the page unchanged.
         if (!Embedded()) return;
         Edit7->SetText("-1");
       });

  // ---- Assign
  RadioButton1->OnClick = [this](TObject*) {
    // The kind is set first and the mode second, because SetText runs the store function below,
    // which reads targetKind to choose between hex and decimal. Writing "0" also resets the
    // target, so an address typed for one kind is not taken over by the other.
    assign_.targetKind = 0;
    SetMode(Edit3, BoxMode::Hex, 4);
    Edit3->SetText("0");
  };
  RadioButton2->OnClick = [this](TObject*) {
    assign_.targetKind = 1;
    SetMode(Edit3, BoxMode::Number, 3);
    Edit3->SetText("0");
  };
  Bind(Edit3, BoxMode::Hex, 4, [this](const std::string& t) {
    assign_.target = assign_.targetKind == 0 ? int32_t(HexValue(t) & 0xFFFF) : int32_t(DecValue(t));
  });
  CheckBox4->OnClick = [this](TObject*) {
    assign_.textFlag = CheckBox4->Checked() ? 1 : 0;
    Edit4->SetText("");
    if (CheckBox4->Checked())
      SetMode(Edit4, BoxMode::Text, 0);
    else
      SetMode(Edit4, BoxMode::Number, 6);
  };
  Bind(Edit4, BoxMode::Number, 6, [this](const std::string& t) {
    if (assign_.textFlag == 1 && CheckBox4->Checked()) {
      // The length follows from the stored text and is shown in Edit9. The store function of Edit9
      // ignores changes while CheckBox4 is checked, so showing it does not write assign_.length a
      // second time.
      SetAssignText(assign_, plat::Utf8ToGbk(t));
      Edit9->SetText(std::to_string(assign_.length));
    } else {
      assign_.number = int32_t(DecValue(t));
    }
  });
  Bind(Edit9, BoxMode::Number, 3, [this](const std::string& t) {
    if (!CheckBox4->Checked()) assign_.length = int32_t(DecValue(t));
  });

  // ---- Protocol send
  RadioButton3->OnClick = [this](TObject*) { send_.mode = 0; };
  RadioButton4->OnClick = [this](TObject*) { send_.mode = 1; };
  Bind(Edit5, BoxMode::Text, 0, [this](const std::string& t) { StoreSendText(t); });
  // hexFlagOrAddress serves both send modes: these two buttons put 0 or 1 in it, while Edit23 puts
  // an address in it for the dynamic mode. The control used last decides the value, and send_.mode
  // tells how ListBox1Click shows it.
  RadioButton5->OnClick = [this](TObject*) { send_.hexFlagOrAddress = 0; };
  RadioButton6->OnClick = [this](TObject*) { send_.hexFlagOrAddress = 1; };
  CheckBox5->OnClick = [this](TObject*) { send_.sendOnce = CheckBox5->Checked() ? 1 : 0; };
  if (!em) {
    // Text that is no whole number leaves the field as it was.
    Bind(Edit23, BoxMode::Text, 0, [this](const std::string& t) {
      int32_t v;
      if (ParseInt32(t, v)) send_.hexFlagOrAddress = v;
    });
    Bind(Edit24, BoxMode::Text, 0, [this](const std::string& t) {
      int32_t v;
      if (ParseInt32(t, v)) send_.length = v;
    });
  }

  // ---- Command
  Bind(Edit6, BoxMode::Number, 3, [this](const std::string& t) { command_.page = int32_t(DecValue(t)); },
       [this] { command_.page = 0; });

  // ---- List
  ListBox1->OnClick = [this](TObject* s) { ListBox1Click(s); };
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button7->OnClick = [this](TObject* s) { Button7Click(s); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  Button3->OnClick = [this](TObject* s) { Button3Click(s); };
  Button4->OnClick = [this](TObject* s) { Button4Click(s); };
  Button5->OnClick = [this](TObject* s) { Button5Click(s); };
  Button6->OnClick = [this](TObject* s) { Button6Click(s); };
}

// ---- Boxes

void TProtocolCon::Bind(TEdit* edit, BoxMode mode, int limit, std::function<void(const std::string&)> store,
                        std::function<void()> emptied) {
  boxes_.push_back(Box{edit, mode, limit, std::move(store), std::move(emptied)});
  // A maximum length of 0 means no limit in a VCL edit; text boxes are bound that way.
  edit->SetMaxLength(limit);
  // The handler keeps the edit and looks its entry up at each change. A pointer to the Box would
  // dangle once boxes_ grows and moves its entries.
  edit->OnChange = [this, edit](TObject*) { BoxChange(edit); };
}

// Changes what later input may contain but does not check the text already in the box, so callers
// set or clear the text after the mode. An edit that was never bound is left alone.
void TProtocolCon::SetMode(TEdit* edit, BoxMode mode, int limit) {
  for (Box& b : boxes_)
    if (b.edit == edit) {
      b.mode = mode;
      b.limit = limit;
      edit->SetMaxLength(limit);
      return;
    }
}

// Every change of a bound box passes here, typed or set from code. The text is filtered first,
// then goes to the emptied or the store function, so a store function for a hex or decimal box
// sees digits of its kind only.
void TProtocolCon::BoxChange(TEdit* edit) {
  const Box* box = nullptr;
  for (const Box& b : boxes_)
    if (b.edit == edit) box = &b;
  if (!box) return;
  const std::string text = edit->Text();
  // This has to come before the filter, which would strip the minus sign. If a digit is added,
  // "-12" no longer matches, the filter reduces it to "12", and page 12 is stored.
  if (edit == Edit7 && Embedded() && text == "-1") {  // the emptied page box
    cond_.page = 0xFFFF;
    return;
  }
  if (box->mode != BoxMode::Text) {
    std::u16string units = plat::Utf8ToUtf16(text);
    for (size_t i = 0; i < units.size(); ++i) {
      const bool ok = box->mode == BoxMode::Hex ? IsHexUnit(units[i]) : IsDigitUnit(units[i]);
      if (ok) continue;
      // A character the box does not admit goes; the change that makes runs this again.
      const bool pair = units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size();
      // One character is removed per call: "1x2y" becomes "12y", then "12", and only that last
      // text is stored. Both halves of a surrogate pair go together, since half a pair is not
      // valid UTF-16.
      units.erase(i, pair ? 2 : 1);
      edit->SetText(plat::Utf16ToUtf8(units));
      return;
    }
  }
  if (text.empty()) {
    // A box bound without an emptied function keeps the last stored value in its record when it is
    // cleared.
    if (box->emptied) box->emptied();
    return;
  }
  // box points into boxes_. A store function may therefore change texts, which calls this method
  // again, but it must not call Bind, which could move the entries.
  box->store(text);
}

void TProtocolCon::SetValueBoxMode() {
  if (CheckBox1->Checked())
    SetMode(Edit2, BoxMode::Hex, 4);
  else if (CheckBox2->Checked())
    SetMode(Edit2, BoxMode::Text, 0);
  else
    SetMode(Edit2, BoxMode::Number, 6);
}

// The standalone form hands the text to SetSendText as it stands. The embedded form first looks at
// RadioButton6: hex text is kept as typed once its length fits, and plain text has its escapes
// turned into bytes.
void TProtocolCon::StoreSendText(const std::string& utf8) {
  if (!Embedded()) {
    SetSendText(send_, plat::Utf8ToGbk(utf8));
    return;
  }
  const std::u16string units = plat::Utf8ToUtf16(utf8);
  if (RadioButton6->Checked()) {
    // Whole hex pairs with one blank between them.
    if (units.size() % 3 != 2) return;
    send_.length = int32_t(SetRuleText(send_.text, sizeof send_.text, plat::Utf8ToGbk(utf8)));
    return;
  }
  // An escape runs from a backslash to the next single quote and yields one byte. In A\13'B the
  // part between them is "13", so the bytes are 0x41, 0x0D, 0x42; \$41' gives 0x41 through the hex
  // form. A quote outside an escape is an ordinary character.
  std::string bytes;
  for (size_t i = 0; i < units.size(); ++i) {
    if (units[i] != u'\\') {
      // A surrogate pair is converted as one character, because its halves mean nothing to the GBK
      // conversion on their own.
      size_t n = units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size() ? 2 : 1;
      bytes += plat::Utf16ToGbk(units.substr(i, n));
      i += n - 1;
      continue;
    }
    const size_t close = units.find(u'\'', i + 1);
    if (close == std::u16string::npos) break;  // an open escape is dropped
    unsigned long v = 0;
    if (!ParseEscape(units.substr(i + 1, close - i - 1), v)) break;  // kept: what came before it
    bytes += char(v > 255 ? 255 : v);
    // i rests on the closing quote, and the loop's increment steps past it.
    i = close;
  }
  // The field is cleared first and at most its size minus one bytes are copied, so a shorter text
  // leaves no remains of a longer one and a terminator is always there.
  memset(send_.text, 0, sizeof send_.text);
  const std::string kept = bytes.substr(0, sizeof send_.text - 1);
  memcpy(send_.text, kept.data(), kept.size());
  send_.length = int32_t(strnlen(send_.text, sizeof send_.text));
}

// ---- Choices

void TProtocolCon::Choose(TRadioButton* button) {
  // Checking a button that is already checked raises no click, so its handler is called directly
  // here; otherwise SetChecked raises it. Either way the handler runs, and the working records and
  // tabs follow the choice.
  if (button->Checked()) {
    if (button->OnClick) button->OnClick(button);
  } else {
    button->SetChecked(true);
  }
}

void TProtocolCon::ChooseTrigger(int kind, bool activate) {
  cond_.triggerKind = kind;
  TTabSheet* shown = kind == 0 ? TabSheet1 : TabSheet2;
  TTabSheet* hidden = kind == 0 ? TabSheet2 : TabSheet1;
  // One tab is shown before the other is hidden, so the page control is not left without a visible
  // tab in between.
  shown->SetTabVisible(true);
  hidden->SetTabVisible(false);
  // The embedded form passes false when a button is clicked and leaves the active page to the page
  // control.
  if (activate) PageControl1->SetActivePage(shown);
}

void TProtocolCon::ChooseAction(int type) {
  cond_.actionType = uint16_t(type);
  if (!Embedded()) ComboBox3->SetVisible(type == kRuleLogicMerge);
  TTabSheet* tabs[] = {TabSheet3, TabSheet4, TabSheet5};
  // The tabs stand in the order of the action types 0 to 2. A type beyond 2, such as a logic
  // merge, has no tab here and hides all three.
  for (int i = 0; i < 3; ++i) tabs[i]->SetTabVisible(i == type);
  if (type >= 0 && type < 3 && !Embedded()) PageControl2->SetActivePage(tabs[type]);
}

void TProtocolCon::FormCreate(TObject*) {
  // Needs the boxes to be bound already, since SetMode finds them through boxes_.
  SetMode(Edit2, BoxMode::Number, 6);
  SetMode(Edit3, BoxMode::Hex, 4);
  SetMode(Edit4, BoxMode::Number, 6);
  if (TabSheet6) TabSheet6->SetTabVisible(false);
  Choose(RadioButton7);
  Choose(RadioButton11);
  // "数据寄存器" is the target kind at start, its box empty like every other; a click on it
  // after typing the target then keeps the typed address.
  Choose(RadioButton1);
  // The handler of RadioButton1 has just written "0" into this box. Clearing it stores nothing, so
  // the target stays 0.
  Edit3->SetText("");
  TabSheet1->SetTabVisible(true);
  TabSheet3->SetTabVisible(true);
  for (TTabSheet* t : {TabSheet2, TabSheet4, TabSheet5}) t->SetTabVisible(false);
  PageControl1->SetActivePage(TabSheet1);
  PageControl2->SetActivePage(TabSheet3);
}

void TProtocolCon::FormShow(TObject*) {
  ApplyProtocolConTexts(this);
  // Showing the embedded form again returns the choices to their starting state, and through
  // RadioButton1 sets the target to 0. The rules in the list are not touched.
  Choose(RadioButton7);
  Choose(RadioButton11);
  Choose(RadioButton1);
  ComboBox1->SetItemIndex(0);
  // op is set by hand because changing a combo box's index from code does not count as a user's
  // choice and raises no OnChange.
  cond_.op = 0;
  TabSheet1->SetTabVisible(true);
  TabSheet3->SetTabVisible(true);
  for (TTabSheet* t : {TabSheet2, TabSheet4, TabSheet5}) t->SetTabVisible(false);
}

// ---- List lines

std::string TProtocolCon::DescribeRule(const ProcessRule& rule) const {
  // The line is the address or time, the operator, the value and the action joined together. In
  // the embedded form, address 0x1000 with op 1, value 5 and an assignment reads "当该地址:0x1000大于
  // 该值:5并执行 赋值操作,". An op or action type outside its table adds nothing, which matters for rules
  // loaded from a file.
  const RuleCondition& c = rule.condition;
  const bool em = Embedded();
  std::string a, o, v;
  if (c.triggerKind == 0) {
    a = Hex4(c.address);
    if (c.op < 6) o = kOperatorNames[c.op];
    if (c.valueIsAddress == 1)
      v = (em ? " 该地址:0x" : " 该地址0x ") + Hex4(uint32_t(c.value)) + "值";
    else
      v = (em ? " 该值:" : " 该值 ") + std::to_string(c.value);
  } else if (c.triggerKind == 1) {
    if (c.timerMode == 1) {
      v = "当满足地址里面设置的时间成功时, ";
    } else {
      v = "当满足时间到了" + std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day) +
          " " + std::to_string(c.hour) + ":" + std::to_string(c.minute) + ":" + std::to_string(c.second);
    }
  }
  const std::string x = c.actionType <= kRuleLogicEnd ? kActionTexts[c.actionType] : "";
  return (em ? "当该地址:0x" : "") + a + o + v + x;
}

// ---- List operations

void TProtocolCon::Button1Click(TObject*) {
  auto* rule = static_cast<ProcessRule*>(calloc(1, sizeof(ProcessRule)));
  if (!rule) return;
  // The four working records are copied whatever the action type is, so the rule also carries
  // settings that its action does not use. From ListAppend on the list holds the block.
  rule->condition = cond_;
  rule->assign = assign_;
  rule->send = send_;
  rule->command = command_;
  ListAppend(&rules_, rule);
  ListBox1->Items()->Add(DescribeRule(*rule));
}

void TProtocolCon::Button7Click(TObject*) {
  const int i = ListBox1->ItemIndex();
  auto* rule = static_cast<ProcessRule*>(ListGet(rules_, i));
  if (!rules_ || i < 0 || !rule) return;
  // The condition is replaced as a whole, but of the action records only the one for the chosen
  // type; the others keep what the rule had before.
  rule->condition = cond_;
  switch (cond_.actionType) {
    case kRuleAssign: rule->assign = assign_; break;
    case kRuleSend: rule->send = send_; break;
    case kRuleCommand: rule->command = command_; break;
    default: break;
  }
}

void TProtocolCon::Button2Click(TObject*) {
  const int i = ListBox1->ItemIndex();
  void* rule = ListGet(rules_, i);
  if (!rules_ || i < 0 || !rule) return;  // no line chosen: rules and lines stay in step
  // The node is unlinked while the rule's address is still valid, and the block is freed last.
  ListRemove(&rules_, rule);
  ListBox1->Items()->Delete(i);
  free(rule);
}

void TProtocolCon::Button3Click(TObject*) {
  const int i = ListBox1->ItemIndex();
  // i <= 0 covers both no selection, which is -1, and the first line, which has nothing above it.
  if (!rules_ || i <= 0 || i >= ListCount(rules_)) return;
  ListSwap(rules_, i - 1, i);
  TStrings* items = ListBox1->Items();
  const std::string above = items->Strings(i - 1);
  items->SetStrings(i - 1, items->Strings(i));
  items->SetStrings(i, above);
  // The selection moves with the rule, so pressing the button repeatedly carries the same rule
  // further up.
  ListBox1->SetItemIndex(i - 1);
}

void TProtocolCon::Button4Click(TObject*) {
  const int i = ListBox1->ItemIndex();
  // i + 1 has to be an existing index, so the last line stays where it is.
  if (!rules_ || i < 0 || i + 1 >= ListCount(rules_)) return;
  ListSwap(rules_, i, i + 1);
  TStrings* items = ListBox1->Items();
  const std::string below = items->Strings(i + 1);
  items->SetStrings(i + 1, items->Strings(i));
  items->SetStrings(i, below);
  ListBox1->SetItemIndex(i + 1);
}

// ---- Files

void TProtocolCon::ShowNote(const std::string& text, const std::string& caption) {
  if (Embedded())
    EditorNote(text, caption);
  else
    MessageBox(text, caption, mbOK);
}

void TProtocolCon::ShowNote2(const std::string& chinese, const std::string& english) {
  // The English text is used only in the embedded form with language flag 1; the standalone form
  // shows Chinese here whatever the flag says.
  const bool en = Embedded() && MainState().languageFlag == 1;
  ShowNote(en ? english : chinese, en ? "Tips" : "提醒");
}

bool TProtocolCon::AskReplaceRuleFile() {
  const bool en = MainState().languageFlag == 1;
  return EditorAskYes(en ? "The project already has a rule file TarnProcess.bin. Replace it with the rules of "
                           "this list?"
                         : "工程中已有规则文件 TarnProcess.bin。用本列表的规则替换它吗？",
                      en ? "Tips" : "提醒");
}

void TProtocolCon::Button5Click(TObject*) {
  // With no rules nothing is written, so an existing file stays as it is.
  if (!rules_) return;
  std::string folder;
  if (Embedded()) {
    const std::string open = OpenSettingsFolder();
    if (open.empty()) return;
    const std::string settings = plat::EnsureSlash(open);
    // The settings folder is created before Tarn_Res because the second lies inside the first.
    if (!plat::FolderExists(settings)) plat::CreateFolder(settings);
    folder = settings + "Tarn_Res/";
    if (!plat::FolderExists(folder)) plat::CreateFolder(folder);
    // The list outlives projects and starts empty: a project's own rule file that this dialog
    // has neither read nor written is replaced only when the user says so.
    const std::string target = folder + "TarnProcess.bin";
    // Paths are resolved before comparing, so two spellings of one location count as the same file
    // and a second save to it asks nothing.
    if (plat::FileExists(target) && plat::ResolvePath(target) != knownRuleFile_ &&
        !AskReplaceRuleFile())
      return;
  } else {
    std::string chosen;
    const bool english = MainState().languageFlag == 1;
    if (!SelectDirectory(english ? "Choose the folder for the rule file" : "选择保存规则文件的文件夹",
                         plat::CurrentDir(), chosen))
      return;
    folder = plat::EnsureSlash(chosen);
  }
  std::vector<const ProcessRule*> list;
  // The vector borrows pointers in list order; the rules stay with rules_.
  for (ListNode* n = rules_; n; n = n->next) list.push_back(static_cast<const ProcessRule*>(n->data));
  std::string error;
  switch (WriteRuleFile(folder + "TarnProcess.bin", list.data(), list.size(), &error)) {
    case kRuleFileOk:
      // The path is remembered only after a successful write, so a failed one does not suppress
      // the question next time.
      knownRuleFile_ = plat::ResolvePath(folder + "TarnProcess.bin");
      return;
    case kRuleFileTooLarge:
      ShowNote2("规则太多：文件将超过 1 MiB（1048576 字节）的上限，未写入。",
                "Too many rules: the file would pass its limit of 1 MiB (1048576 bytes); nothing was written.");
      return;
    case kRuleFileCannotOpen:
      ShowNote2("文件写入失败！\n" + error, "Failed to write the file!\n" + error);
      return;
  }
}

void TProtocolCon::Button6Click(TObject*) {
  TOpenDialog dialog;
  if (!dialog.Execute()) return;
  // The name has to match exactly, including upper and lower case.
  if (plat::FileNameOf(dialog.FileName) != "TarnProcess.bin") {
    ShowNote("请打开 TarnProcess.bin 文件！！", "提醒");
    return;
  }
  // The file is read into a separate vector first, so a file that cannot be opened or is too large
  // leaves the list as it was.
  std::vector<ProcessRule> read;
  RuleReadInfo info;
  switch (ReadRuleFile(dialog.FileName, read, &info)) {
    case kRuleFileOk: break;
    case kRuleFileTooLarge:
      ShowNote2("文件太大：规则文件不能超过 1 MiB（1048576 字节），未读入。",
                "The file is too large: a rule file holds at most 1 MiB (1048576 bytes); nothing was read.");
      return;
    case kRuleFileCannotOpen: return;
  }
  knownRuleFile_ = plat::ResolvePath(dialog.FileName);
  // The rules and their lines appended in one pass each.
  std::vector<void*> made;
  made.reserve(read.size());
  std::vector<std::string> lines;
  lines.reserve(read.size());
  for (const ProcessRule& r : read) {
    auto* rule = static_cast<ProcessRule*>(malloc(sizeof(ProcessRule)));
    // When memory runs out, the copies made so far are still loaded.
    if (!rule) break;
    *rule = r;
    made.push_back(rule);
    lines.push_back(DescribeRule(*rule));
  }
  // Until this call succeeds the copies belong to this method, so on failure they are freed here.
  // The lines are added only afterwards, which keeps them matched to the rules. Loaded rules go
  // behind those already in the list.
  if (!ListAppendAll(&rules_, made.data(), int(made.size()))) {
    for (void* rule : made) free(rule);
    return;
  }
  TStrings* items = ListBox1->Items();
  // Holds back repainting until the lines are in, which matters for a long file.
  items->BeginUpdate();
  for (const std::string& line : lines) items->Add(line);
  items->EndUpdate();
  // A cut-off file loads its whole rules only; the user must know the rest is missing.
  if (!info.whole)
    ShowNote2("文件不完整：只读入了 " + std::to_string(info.appended) + " 条完整的规则。",
              "The file is incomplete: only " + std::to_string(info.appended) + " whole rules were read.");
}

// ---- Selecting a line

void TProtocolCon::ClearRuleFields() {
  // Clearing runs the change and click handlers and so alters the working records as well.
  // ListBox1Click therefore restores cond_ after it has filled the controls.
  for (TEdit* e : {Edit1, Edit2, Edit8, Edit10, Edit18, Edit19, Edit20, Edit21, Edit22, Edit11, Edit12, Edit13,
                   Edit14, Edit15, Edit16, Edit17})
    e->SetText("");
  for (TCheckBox* c : {CheckBox1, CheckBox2, CheckBox3}) c->SetChecked(false);
  RadioButton9->SetChecked(false);
  RadioButton10->SetChecked(false);
  ComboBox1->SetItemIndex(0);
  ComboBox3->SetItemIndex(0);
  ComboBox4->SetItemIndex(0);
  // In the embedded form clearing this box would put "-1" into it, so it is left alone here.
  if (!Embedded()) Edit7->SetText("");
  RadioButton1->SetChecked(false);
  RadioButton2->SetChecked(false);
  CheckBox4->SetChecked(false);
  for (TEdit* e : {Edit3, Edit4, Edit9}) e->SetText("");
  RadioButton3->SetChecked(false);
  RadioButton4->SetChecked(false);
  CheckBox5->SetChecked(false);
  Choose(RadioButton5);
  Edit5->SetText("");
  Edit6->SetText("");
}

void TProtocolCon::ShowRuleCondition(const RuleCondition& c) {
  Edit1->SetText(Hex4(c.address));
  // An op outside the six items shows as no selection.
  ComboBox1->SetItemIndex(c.op < 6 ? c.op : -1);
  // Both check boxes come before the text, because their click handlers clear Edit2 and set its
  // mode. With the decimal mode still on, the address text "00FF" would be filtered down to "00".
  CheckBox2->SetChecked(c.textCompare == 1);
  CheckBox1->SetChecked(c.valueIsAddress == 1);
  if (c.valueIsAddress == 1) {
    Edit2->SetText(Hex4(uint32_t(c.value)));
    Edit8->SetText(std::to_string(c.width));
  } else if (c.textCompare == 1) {
    Edit2->SetText(ShownText(c.text, sizeof c.text));
    Edit8->SetText(std::to_string(c.textLength));
  } else {
    Edit2->SetText(std::to_string(c.value));
    Edit8->SetText(std::to_string(c.width));
  }
}

void TProtocolCon::ListBox1Click(TObject*) {
  const int i = ListBox1->ItemIndex();
  const auto* picked = static_cast<const ProcessRule*>(ListGet(rules_, i));
  if (!rules_ || i < 0 || !picked) return;
  // A copy of the rule is shown, since filling the controls runs many handlers and the values must
  // not depend on what those do.
  const ProcessRule rule = *picked;
  const RuleCondition& c = rule.condition;
  ClearRuleFields();

  // Trigger
  if (c.triggerKind == 0) {
    Choose(RadioButton7);
    ShowRuleCondition(c);
  } else if (!Embedded() || c.triggerKind == 1) {
    Choose(RadioButton8);
    TEdit* statics[] = {Edit10, Edit18, Edit19, Edit20, Edit21, Edit22};
    TEdit* dynamics[] = {Edit11, Edit12, Edit13, Edit14, Edit15, Edit16};
    const uint16_t values[] = {c.year, c.month, c.day, c.hour, c.minute, c.second};
    if (c.timerMode == 0) {
      Choose(RadioButton9);
      for (int k = 0; k < 6; ++k) statics[k]->SetText(std::to_string(values[k]));
    } else if (c.timerMode == 1) {
      Choose(RadioButton10);
      // In dynamic mode the six fields hold addresses, so they are shown in hex, the form in which
      // these boxes are read back.
      for (int k = 0; k < 6; ++k) dynamics[k]->SetText(Hex4(values[k]));
      Edit17->SetText(Hex4(c.triggerAddress));
      ComboBox4->SetItemIndex(c.repeat < 9 ? c.repeat : -1);
    }
  }

  // Action
  for (TTabSheet* t : {TabSheet3, TabSheet4, TabSheet5}) t->SetTabVisible(false);
  ComboBox3->SetItemIndex(-1);
  // kRuleLogicEnd has no button, so choosing such a rule leaves the action buttons as they were
  // and the three tabs hidden.
  switch (c.actionType) {
    case kRuleAssign: Choose(RadioButton11); break;
    case kRuleSend: Choose(RadioButton12); break;
    case kRuleCommand: Choose(RadioButton13); break;
    case kRuleLogicMerge: Choose(RadioButton14); break;
    default: break;
  }
  const bool showsLogic = c.actionType == kRuleLogicMerge || (Embedded() && c.actionType == kRuleLogicEnd);
  if (showsLogic) {
    // Comes after the action choice, because ChooseAction sets this box's visibility in the
    // standalone form.
    ComboBox3->SetVisible(true);
    ComboBox3->SetItemIndex(c.logicOp < 3 ? c.logicOp : -1);
  }

  CheckBox3->SetChecked(c.pageOnly == 1);
  Edit7->SetText(c.pageOnly == 1 ? std::to_string(c.page) : "");

  // Filling the controls has rewritten parts of cond_, so the rule's condition is put back whole.
  // An address of 0xFFFFFFFF, for example, was shown as FFFF and stored by the box as 0xFFFF; this
  // line returns the original. It also keeps values that no control can show, such as an op of 6.
  cond_ = c;

  // The action records are not copied whole as cond_ was. They are rebuilt by the handlers that
  // the choices and texts below set off.
  switch (c.actionType) {
    case kRuleAssign: {
      const RuleAssign& a = rule.assign;
      // The kind is chosen before the target is shown, because the button's handler sets the mode
      // of Edit3 and writes "0" into it.
      if (a.targetKind == 0) Choose(RadioButton1);
      else if (a.targetKind == 1) Choose(RadioButton2);
      if (a.targetKind == 0 && a.textFlag == 1) {
        // Checking the box first switches Edit4 to text mode and clears it; in decimal mode the
        // filter would remove the letters of the text.
        CheckBox4->SetChecked(true);
        Edit3->SetText(Hex4(uint32_t(a.target)));
        Edit4->SetText(ShownText(a.text, sizeof a.text));
        Edit9->SetText(std::to_string(a.length));
      } else if (a.targetKind == 0) {
        Edit3->SetText(Hex4(uint32_t(a.target)));
        Edit4->SetText(std::to_string(a.number));
        Edit9->SetText(std::to_string(a.length));
      } else {
        Edit3->SetText(std::to_string(a.target));
        Edit4->SetText(std::to_string(a.number));
        Edit9->SetText(std::to_string(a.length));
      }
      break;
    }
    case kRuleSend: {
      const RuleSend& s = rule.send;
      if (s.mode == 1) {
        Choose(RadioButton4);
        if (Embedded()) {
          Edit5->SetText(ShownText(s.text, sizeof s.text));
        } else {
          Edit23->SetText(std::to_string(s.hexFlagOrAddress));
          Edit24->SetText(std::to_string(s.length));
        }
      } else {
        Choose(RadioButton3);
        Edit5->SetText(ShownText(s.text, sizeof s.text));
        // Any value other than 0 counts as hex here.
        Choose(s.hexFlagOrAddress != 0 ? RadioButton6 : RadioButton5);
        CheckBox5->SetChecked(s.sendOnce == 1);
      }
      break;
    }
    case kRuleCommand:
      Edit6->SetText(std::to_string(rule.command.page));
      break;
    default:
      break;
  }
}
