/*
 * Builds a dialog that collects one set of save settings and a list of address ranges, and turns
 * both into tarnsave.data or back. The change and click handlers write the settings straight into
 * settings_, while ranges are gathered in entries_ and mirrored as rows of ListBox1. Two heading
 * rows come before the range rows, so list row n belongs to entry n - 2, and adding, deleting and
 * loading have to keep that offset. FormShow starts each showing with fresh settings and an empty
 * list. Saving needs an open project and at least one entry.
 */
#include "editor/resources/SaveDataForm.h"

#include <cstdio>
#include <cstring>

#include "editor/lang/DialogTexts.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/dialogs/VApplication.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "platform/vcl/Make.h"

TSaveDataForm* SaveDataForm = nullptr;

namespace {

using vcl::Make;

// The mask keeps the low 16 bits, so four digits and the zero fit the buffer: 10 gives "000A",
// 0x12345 gives "2345".
std::string Hex4(unsigned v) {
  char b[8];
  snprintf(b, sizeof b, "%04X", v & 0xFFFFu);
  return b;
}

unsigned HexValue(const std::string& text) {
  unsigned v = 0;
  return ParseHexText(text, &v) ? v : 0;
}

void ConversionError(const std::string& text) { MessageBox("'" + text + "' is not a valid integer value.", "Error", mbOK); }

// FirstNonDigitChar gives the position of the first bad character counted from 1, and 0 when there
// is none. *value may be used only after true; on false the message has already been raised.
bool Number(const std::string& text, int* value) {
  if (FirstNonDigitChar(text) == 0 && ParseDecimalText(text, value)) return true;
  ConversionError(text);
  return false;
}

// The row's format text; digit counts as given.
std::string FormatText(int format, bool signedFlag, bool int32Flag, const std::string& intDigits,
                       const std::string& decDigits) {
  switch (format) {
    case tarn::kSaveDec:
      return std::string("数据类型为：十进制。") + (signedFlag ? "有符号型" : "") + (int32Flag ? "整型" : "") + "整数" +
             intDigits + "位，小数" + decDigits + "位";
    case tarn::kSaveHex: return std::string("数据类型为：十六进制。") + (int32Flag ? "整型" : "");
    case tarn::kSaveString: return "数据类型为：字符串。";
    default: return "";
  }
}

// FormShow picks one of the two arrays with ?: inside a range for, which compiles only while both
// have the same number of lines; with unequal lengths they would decay to pointers. Add or remove
// lines in pairs.
const char* const kHelpCn[] = {
    "本界面设计数据为保存到内部存储器的文件存储格式。",
    "数据保存格式为：            [0xAddr]:data,data      每条地址数据保存为一行。",
    "所有数据可以选择：    DEC(十进制), HEX(十六进制),String(字符串型)",
    "十进制数据分无符号型和有符号型，又分整数和浮点数",
    "当整数为0时表示不对整数做截取处理，直接以实际长度显示",
    "对于数据个数一律以16位Short来表示，对于字符型数据，则必须以偶数字节",
    "对齐并且除2.例如数为“hello tarn!“，数据为11字节由应对齐到12字节，个数则为",
    "12/2=6，即6个"};
const char* const kHelpEn[] = {
    "The interface design data is in file storage format saved to internal memory",
    "data save format:   [0xAddr]:data,data  Each address data is saved as a row。",
    "DataType：    DEC(Decimal system), HEX(Hexadecimal),String(Char)",
    "Decimal data is divided into unsigned and signed,int and float numbers",
    "When the integer is 0,the int is not truncated,Display directly in actual length",
    "Num of data is always represen by 16-bitshort,data must use number of byte",
    "align divide by 2,Example“hello tarn!“,the data is 11bytes from match to 12byte",
    "12/2=6，6"};

}  // namespace

TSaveDataForm::TSaveDataForm(TComponent* owner) : TForm(owner, "SaveDataForm") { BuildWindow(); }

// The order matters: controls are made and given their starting texts first, then the handlers are
// attached, and last the naming and type buttons are checked with their handlers live. Attaching
// the handlers earlier would let the starting texts write into settings_.
void TSaveDataForm::BuildWindow() {
  SetCaption("Tarnus数据保存至文件设置");
  SetClientWidth(760);
  SetClientHeight(560);

  GroupBox1 = Make<TGroupBox>(this, "GroupBox1", "数据保存方式", 8, 8, 370, 110);
  RadioButton1 = Make<TRadioButton>(GroupBox1, "RadioButton1", "触发保存", 12, 20, 90, 20);
  Label2 = Make<TLabel>(GroupBox1, "Label2", "地址：0x", 110, 22, 60, 16);
  Edit4 = Make<TEdit>(GroupBox1, "Edit4", "", 172, 18, 60, 21);
  CheckBox1 = Make<TCheckBox>(GroupBox1, "CheckBox1", "保存后自动清0", 244, 20, 120, 20);
  RadioButton2 = Make<TRadioButton>(GroupBox1, "RadioButton2", "定时保存", 12, 56, 90, 20);
  Label3 = Make<TLabel>(GroupBox1, "Label3", "刷新时间：", 110, 58, 60, 16);
  Edit5 = Make<TEdit>(GroupBox1, "Edit5", "", 172, 54, 60, 21);
  Label4 = Make<TLabel>(GroupBox1, "Label4", "S", 236, 58, 20, 16);

  GroupBox2 = Make<TGroupBox>(this, "GroupBox2", "保存到文件方式", 386, 8, 366, 110);
  RadioButton3 = Make<TRadioButton>(GroupBox2, "RadioButton3", "受控变量保存文件", 12, 20, 150, 20);
  Label5 = Make<TLabel>(GroupBox2, "Label5", "地址：0x", 170, 22, 60, 16);
  Edit2 = Make<TEdit>(GroupBox2, "Edit2", "", 232, 18, 60, 21);
  RadioButton4 = Make<TRadioButton>(GroupBox2, "RadioButton4", "达到指定大小时保存文件", 12, 48, 170, 20);
  Label6 = Make<TLabel>(GroupBox2, "Label6", "Size:", 186, 50, 40, 16);
  Edit6 = Make<TEdit>(GroupBox2, "Edit6", "", 232, 46, 60, 21);
  Label7 = Make<TLabel>(GroupBox2, "Label7", "KB (<65536)", 296, 50, 66, 16);
  RadioButton16 = Make<TRadioButton>(GroupBox2, "RadioButton16", "定时保存", 12, 76, 150, 20);
  Edit10 = Make<TEdit>(GroupBox2, "Edit10", "", 232, 74, 60, 21);
  Label10 = Make<TLabel>(GroupBox2, "Label10", "分钟", 296, 78, 40, 16);

  GroupBox3 = Make<TGroupBox>(this, "GroupBox3", "文件命名", 8, 124, 744, 60);
  // Radio buttons exclude each other within one parent, so each of the four choices in this group
  // box gets its own panel. Placed directly in GroupBox3 they would form one set with a single
  // checked button.
  Panel1 = Make<TPanel>(GroupBox3, "Panel1", "", 8, 18, 250, 34);
  RadioButton8 = Make<TRadioButton>(Panel1, "RadioButton8", "UserData", 4, 6, 80, 20);
  RadioButton9 = Make<TRadioButton>(Panel1, "RadioButton9", "客户指定", 88, 6, 80, 20);
  Edit9 = Make<TEdit>(Panel1, "Edit9", "", 172, 6, 72, 21);
  Panel2 = Make<TPanel>(GroupBox3, "Panel2", "", 264, 18, 180, 34);
  RadioButton10 = Make<TRadioButton>(Panel2, "RadioButton10", "覆盖保存", 4, 6, 80, 20);
  RadioButton11 = Make<TRadioButton>(Panel2, "RadioButton11", "文件名变化", 88, 6, 88, 20);
  Panel3 = Make<TPanel>(GroupBox3, "Panel3", "", 450, 18, 180, 34);
  RadioButton12 = Make<TRadioButton>(Panel3, "RadioButton12", "按时间变化", 4, 6, 86, 20);
  RadioButton13 = Make<TRadioButton>(Panel3, "RadioButton13", "按数量递增", 92, 6, 86, 20);
  Panel4 = Make<TPanel>(GroupBox3, "Panel4", "", 636, 18, 100, 34);
  RadioButton14 = Make<TRadioButton>(Panel4, "RadioButton14", "Bin", 4, 6, 44, 20);
  RadioButton15 = Make<TRadioButton>(Panel4, "RadioButton15", "CSV", 52, 6, 44, 20);

  GroupBox4 = Make<TGroupBox>(this, "GroupBox4", "添加数据", 8, 190, 300, 230);
  Label12 = Make<TLabel>(GroupBox4, "Label12", "地址：0x", 12, 24, 60, 16);
  Edit1 = Make<TEdit>(GroupBox4, "Edit1", "", 74, 20, 60, 21);
  Label13 = Make<TLabel>(GroupBox4, "Label13", "个数", 150, 24, 40, 16);
  Edit3Num = Make<TEdit>(GroupBox4, "Edit3Num", "", 192, 20, 60, 21);
  RadioButton5 = Make<TRadioButton>(GroupBox4, "RadioButton5", "DEC", 12, 52, 60, 20);
  RadioButton6 = Make<TRadioButton>(GroupBox4, "RadioButton6", "HEX", 80, 52, 60, 20);
  RadioButton7 = Make<TRadioButton>(GroupBox4, "RadioButton7", "String", 148, 52, 70, 20);
  Panel5 = Make<TPanel>(GroupBox4, "Panel5", "", 8, 78, 284, 100);
  CheckBox2 = Make<TCheckBox>(Panel5, "CheckBox2", "无符号型", 4, 6, 100, 20);
  CheckBox3 = Make<TCheckBox>(Panel5, "CheckBox3", "4字节整型", 120, 6, 100, 20);
  Label8 = Make<TLabel>(Panel5, "Label8", "整数", 4, 40, 40, 16);
  Edit7 = Make<TEdit>(Panel5, "Edit7", "", 46, 36, 50, 21);
  Label9 = Make<TLabel>(Panel5, "Label9", "小数", 120, 40, 40, 16);
  Edit8 = Make<TEdit>(Panel5, "Edit8", "", 162, 36, 50, 21);
  Button1 = Make<TButton>(GroupBox4, "Button1", "添加", 190, 190, 100, 28);

  ListBox1 = Make<TListBox>(this, "ListBox1", "", 316, 196, 436, 224);
  Button2 = Make<TButton>(this, "Button2", "删除条目", 316, 428, 100, 28);
  Button3 = Make<TButton>(this, "Button3", "生成配置", 424, 428, 100, 28);
  Button4 = Make<TButton>(this, "Button4", "从文件加载", 532, 428, 100, 28);
  Memo1 = Make<TMemo>(this, "Memo1", "", 8, 464, 744, 88);
  Memo1->SetReadOnly(true);

  for (TEdit* e : {Edit1, Edit2, Edit4}) e->SetMaxLength(4);
  Edit5->SetMaxLength(4);
  Edit6->SetMaxLength(5);
  Edit3Num->SetMaxLength(5);
  Edit7->SetMaxLength(2);
  Edit8->SetMaxLength(1);
  for (TEdit* e : {Edit1, Edit2, Edit4, Edit5, Edit10, Edit7, Edit8}) e->SetText("0");
  Edit6->SetText("50");
  Edit3Num->SetText("1");
  Edit9->SetVisible(false);
  // Checked in the form; they store nothing until clicked.
  RadioButton1->SetChecked(true);
  RadioButton4->SetChecked(true);
  RadioButton5->SetChecked(true);

  OnShow = [this](TObject* s) { FormShow(s); };
  Edit1->OnChange = [this](TObject*) { HexAddressChange(Edit1); };
  Edit2->OnChange = [this](TObject*) { HexAddressChange(Edit2); };
  Edit4->OnChange = [this](TObject*) { HexAddressChange(Edit4); };
  Edit5->OnChange = [this](TObject*) { DigitChange(Edit5, 0xFFFF); };
  Edit6->OnChange = [this](TObject*) { DigitChange(Edit6, 0xFFFF); };
  Edit10->OnChange = [this](TObject*) { DigitChange(Edit10, 0xFFFF); };
  Edit7->OnChange = [this](TObject*) { DigitChange(Edit7, 20); };
  Edit8->OnChange = [this](TObject*) { DigitChange(Edit8, 9); };
  Edit3Num->OnChange = [this](TObject* s) { Edit3NumChange(s); };
  Edit9->OnChange = [this](TObject*) {
    if (Edit9->Text().empty()) return;
    // The name is stored in GBK and cut one byte short of the field, so that a zero ends it. The
    // memset removes the rest of a longer earlier name; an emptied edit keeps the last name.
    const std::string name = plat::CutGbk(plat::Utf8ToGbk(Edit9->Text()), sizeof settings_.fileName - 1);
    memset(settings_.fileName, 0, sizeof settings_.fileName);
    memcpy(settings_.fileName, name.data(), name.size());
  };

  // sampleTriggerValue serves both sampling modes: a hexadecimal address here, decimal seconds for
  // RadioButton2. Each click therefore reads the value again from the edit of its own mode;
  // otherwise address 0x0010 would be taken as 16 seconds.
  RadioButton1->OnClick = [this](TObject*) {
    settings_.sampleTrigger = tarn::kSampleByVariable;
    if (!Edit4->Text().empty()) settings_.sampleTriggerValue = uint16_t(HexValue(Edit4->Text()));
  };
  RadioButton2->OnClick = [this](TObject*) {
    settings_.sampleTrigger = tarn::kSampleEverySeconds;
    int v = 0;
    if (!Edit5->Text().empty() && ParseDecimalText(Edit5->Text(), &v)) settings_.sampleTriggerValue = uint16_t(v);
  };
  CheckBox1->OnClick = [this](TObject*) { settings_.clearFlag = CheckBox1->Checked() ? 1 : 0; };
  // fileTriggerValue is shared in the same way by three modes: address, size in KB and minutes.
  // The text 50 becomes 0x50 = 80 when read from Edit2 as an address, but 50 KB from Edit6.
  RadioButton3->OnClick = [this](TObject*) {
    settings_.fileTrigger = tarn::kSaveFileByVariable;
    if (!Edit2->Text().empty()) settings_.fileTriggerValue = uint16_t(HexValue(Edit2->Text()));
  };
  RadioButton4->OnClick = [this](TObject*) {
    settings_.fileTrigger = tarn::kSaveFileBySize;
    int v = 0;
    if (!Edit6->Text().empty() && ParseDecimalText(Edit6->Text(), &v)) settings_.fileTriggerValue = uint16_t(v);
  };
  RadioButton16->OnClick = [this](TObject*) {
    settings_.fileTrigger = tarn::kSaveFileByMinutes;
    int v = 0;
    if (!Edit10->Text().empty() && ParseDecimalText(Edit10->Text(), &v)) settings_.fileTriggerValue = uint16_t(v);
  };
  RadioButton8->OnClick = [this](TObject*) {
    settings_.nameSource = 0;
    memset(settings_.fileName, 0, sizeof settings_.fileName);
    memcpy(settings_.fileName, "UserData", 8);
    Edit9->SetVisible(false);
  };
  RadioButton9->OnClick = [this](TObject*) {
    settings_.nameSource = 1;
    Edit9->SetVisible(true);
  };
  RadioButton10->OnClick = [this](TObject*) {
    settings_.naming = 0;
    RadioButton12->SetEnabled(false);
    RadioButton13->SetEnabled(false);
  };
  RadioButton11->OnClick = [this](TObject*) {
    settings_.naming = 1;
    RadioButton12->SetEnabled(true);
    RadioButton13->SetEnabled(true);
  };
  RadioButton12->OnClick = [this](TObject*) { settings_.nameChange = 0; };
  RadioButton13->OnClick = [this](TObject*) { settings_.nameChange = 1; };
  // Three letters, two written zeros and the literal's own terminator make the six bytes copied,
  // so no letter of the earlier type remains in them.
  RadioButton14->OnClick = [this](TObject*) { memcpy(settings_.fileType, "Bin\0\0", 6); };
  RadioButton15->OnClick = [this](TObject*) { memcpy(settings_.fileType, "CSV\0\0", 6); };
  // Digits and flags describe DEC, so the panel is hidden for the other two formats; Button1Click
  // still reads the hidden edits.
  RadioButton5->OnClick = [this](TObject*) { Panel5->SetVisible(true); };
  RadioButton6->OnClick = [this](TObject*) { Panel5->SetVisible(false); };
  RadioButton7->OnClick = [this](TObject*) { Panel5->SetVisible(false); };
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  Button3->OnClick = [this](TObject* s) { Button3Click(s); };
  Button4->OnClick = [this](TObject* s) { Button4Click(s); };

  RadioButton8->SetChecked(true);
  RadioButton10->SetChecked(true);
  RadioButton12->SetChecked(true);
  RadioButton14->SetChecked(true);
  // A check that changed nothing ran no handler.
  RadioButton8->OnClick(RadioButton8);
  RadioButton10->OnClick(RadioButton10);
  RadioButton14->OnClick(RadioButton14);
}

// Runs on each change of the three address edits and lets only hex digits stand. One bad character
// is removed per call: "12G4" has its first at position 3, so index 2 is erased, and setting "124"
// starts a second run that can store the value.
void TSaveDataForm::HexAddressChange(TEdit* edit) {
  std::string text = edit->Text();
  if (text.empty()) {
    if (edit == Edit1) edit->SetText("00");
    return;
  }
  if (const int bad = FirstNonHexChar(text)) {
    text.erase(size_t(bad - 1), 1);
    edit->SetText(text);  // runs this handler again
    return;
  }
  // Stored only while its own mode is chosen, because the KB or minutes of another mode use the
  // same field.
  if (edit == Edit2 && settings_.fileTrigger == tarn::kSaveFileByVariable)
    settings_.fileTriggerValue = uint16_t(HexValue(text));
  if (edit == Edit4 && settings_.sampleTrigger == tarn::kSampleByVariable)
    settings_.sampleTriggerValue = uint16_t(HexValue(text));
}

// Same scheme as HexAddressChange for decimal edits, with an upper limit added. For Edit7 the
// limit is 20, so typing 25 shows 20, and the SetText runs the handler again with a number that
// passes.
void TSaveDataForm::DigitChange(TEdit* edit, int limit) {
  std::string text = edit->Text();
  if (const int bad = FirstNonDigitChar(text)) {  // digits-only edits
    text.erase(size_t(bad - 1), 1);
    edit->SetText(text);
    return;
  }
  if (text.empty()) return;
  int v = 0;
  if (!ParseDecimalText(text, &v) || v > limit) {
    edit->SetText(std::to_string(limit));
    return;
  }
  if (edit == Edit5 && settings_.sampleTrigger == tarn::kSampleEverySeconds) settings_.sampleTriggerValue = uint16_t(v);
  if (edit == Edit6 && settings_.fileTrigger == tarn::kSaveFileBySize) settings_.fileTriggerValue = uint16_t(v);
  if (edit == Edit10 && settings_.fileTrigger == tarn::kSaveFileByMinutes) settings_.fileTriggerValue = uint16_t(v);
}

void TSaveDataForm::Edit3NumChange(TObject*) {
  std::string text = Edit3Num->Text();
  if (const int bad = FirstNonDigitChar(text)) {
    text.erase(size_t(bad - 1), 1);
    Edit3Num->SetText(text);
    return;
  }
  if (text.empty()) return;
  int count = 0;
  if (!ParseDecimalText(text, &count)) return;
  if (count == 0) Edit1->SetText("1");
  if (Edit1->Text().empty()) return;
  // Address plus count must stay below 0x7000: address 6F00 with count 255 gives 0x6FFF and
  // stands, while count 256 gives 0x7000 and is set to 0.
  if (HexValue(Edit1->Text()) + unsigned(count) >= 0x7000) Edit3Num->SetText("0");
}

// Each showing discards the entries and settings of the last one. settings_ is reset before the
// buttons are checked, since a check that changes a button runs its handler, which writes to
// settings_ again.
void TSaveDataForm::FormShow(TObject*) {
  ApplySaveDataFormTexts(this);
  const bool en = EditorHost() && EditorHost()->LanguageFlag() == 1;
  Memo1->Lines()->Clear();
  for (const char* line : en ? kHelpEn : kHelpCn) Memo1->Lines()->Add(line);
  settings_ = tarn::SaveSettings{};
  for (TRadioButton* b : {RadioButton8, RadioButton10, RadioButton12, RadioButton14, RadioButton1, RadioButton4})
    b->SetChecked(true);
  // Locked by hand, because RadioButton10 runs no handler if it was already checked.
  RadioButton12->SetEnabled(false);
  RadioButton13->SetEnabled(false);
  ClearEntries();
  // Type and name are written directly for the same reason: the reset replaced them, and an
  // unchanged button does not bring them back.
  memcpy(settings_.fileType, "Bin\0\0", 6);
  memset(settings_.fileName, 0, sizeof settings_.fileName);
  memcpy(settings_.fileName, "UserData", 8);
}

// Removes the two heading rows too, so the next add or load has to write them again before its
// entry rows.
void TSaveDataForm::ClearEntries() {
  entries_.clear();
  ListBox1->Items()->Clear();
}

// Adds exactly two rows, even when a trigger matches no mode and its text is empty, because
// Button2Click counts on entries starting at row 2. The rows show settings_ as it is at the time
// of the call.
void TSaveDataForm::AddHeaderRows() {
  const tarn::SaveSettings& s = settings_;
  std::string file;
  if (s.fileTrigger == tarn::kSaveFileByVariable)
    file = "文件保存方式为：受变量地址:0x" + Hex4(s.fileTriggerValue) + "为真时保存。";
  else if (s.fileTrigger == tarn::kSaveFileBySize)
    file = "文件保存方式为：当产生数据达到:" + std::to_string(s.fileTriggerValue) + "KB 时保存。";
  else if (s.fileTrigger == tarn::kSaveFileByMinutes)
    file = "文件保存方式为：当到达时间保存:" + std::to_string(s.fileTriggerValue) + "分钟保存。";
  std::string sample;
  if (s.sampleTrigger == tarn::kSampleByVariable) {
    sample = "数据生成方式为：受变量地址:0x" + Hex4(s.sampleTriggerValue) + "为真时保存。";
    if (s.clearFlag) sample += "且保存后变量自动清零。";
  } else if (s.sampleTrigger == tarn::kSampleEverySeconds) {
    sample = "数据生成方式为：定时保存,每隔:" + std::to_string(s.sampleTriggerValue) + "秒保存。";
  }
  ListBox1->Items()->Add(file);
  ListBox1->Items()->Add(sample);
}

// Checks the inputs in turn and stops at the first bad one, so entries_ and its rows in ListBox1
// grow together or not at all. The heading rows are the exception: they are added before the
// checks.
void TSaveDataForm::Button1Click(TObject*) {
  if (Edit1->Text().empty()) return;
  // The row count is tested as well, because headings can stand without entries, after a failed
  // add or after the last entry was deleted; a second pair would break the row offset.
  if (entries_.empty() && ListBox1->Items()->Count() == 0) AddHeaderRows();
  unsigned address = 0;
  if (!ParseHexText(Edit1->Text(), &address)) {
    ConversionError("0x" + Edit1->Text());
    return;
  }
  int count = 0, intDigits = 0, decDigits = 0;
  // The || stops after the first message. The digit texts have to be valid for HEX and String too.
  if (!Number(Edit3Num->Text(), &count) || !Number(Edit7->Text(), &intDigits) || !Number(Edit8->Text(), &decDigits))
    return;
  if (entries_.size() >= 0xFFFF) return;  // the count field holds no more
  tarn::MySaveData e{};
  e.address = int32_t(address);
  e.count = count;
  e.signedFlag = CheckBox2->Checked() ? 1 : 0;
  e.intDigits = uint8_t(intDigits);
  e.decDigits = uint8_t(decDigits);
  e.int32Flag = CheckBox3->Checked() ? 1 : 0;
  e.format = RadioButton6->Checked() ? tarn::kSaveHex : RadioButton7->Checked() ? tarn::kSaveString : tarn::kSaveDec;
  entries_.push_back(e);
  ListBox1->Items()->Add("数据保存: 地址 = " + Edit1->Text() + ", 个数: " + Edit3Num->Text() + ";" +
                         FormatText(e.format, e.signedFlag, e.int32Flag, Edit7->Text(), Edit8->Text()));
  // Has to follow entries_.size(), as it does in Button2Click and Button4Click.
  ++settings_.entryCount;
}

void TSaveDataForm::Button2Click(TObject*) {
  const int row = ListBox1->ItemIndex();
  // Row 5 stands for entry 3. Rows 0 and 1 are the headings and -1 means no selection, so all of
  // these are refused.
  if (row < 2 || size_t(row - 2) >= entries_.size()) return;
  entries_.erase(entries_.begin() + (row - 2));
  ListBox1->Items()->Delete(row);
  if (settings_.entryCount > 0) --settings_.entryCount;
}

// An empty result means that no project folder is set, and the callers then stop without a
// message. A path of "0" counts as not set. A folder is returned with its closing slash, so file
// names can be appended directly.
std::string TSaveDataForm::ResFolder() const {
  if (!ProjectRootRecord || !EditorHost() || EditorHost()->SettingsFolderPath.empty() || EditorHost()->SettingsFolderPath == "0")
    return {};
  return plat::EnsureSlash(EditorHost()->SettingsFolderPath) + "Tarn_Res/";
}

void TSaveDataForm::Button3Click(TObject*) {
  const std::string folder = ResFolder();
  if (folder.empty()) return;
  if (!plat::FolderExists(folder)) plat::CreateFolder(folder);
  const std::string path = folder + "tarnsave.data";
  // An empty list would leave an empty file in place of the project's settings.
  if (entries_.empty()) return ShowNothingWritten(path);
  const std::vector<uint8_t> bytes = tarn::BuildSaveDataFile(settings_, entries_);
  std::string error;
  if (!plat::WriteFile(path, bytes, &error)) return ShowWriteFailure(error);
  const bool en = EditorHost()->LanguageFlag() == 1;
  if (VApplication)
    VApplication->ShowMsg(en ? "Save data generation file completed" : "保存数据生成文件已完成！ ", en ? "Tips" : "提醒 ", 0);
}

// A cancelled dialog changes nothing, but once a file is chosen the list is emptied before
// reading. The file is parsed into local variables, so settings_ is replaced only after the parse
// succeeded.
void TSaveDataForm::Button4Click(TObject*) {
  if (ResFolder().empty()) return;
  TOpenDialog dialog;
  if (!dialog.Execute()) return;
  ClearEntries();
  std::vector<uint8_t> data;
  if (!plat::ReadFile(dialog.FileName, data)) return;
  tarn::SaveSettings read{};
  std::vector<tarn::MySaveData> entries;
  if (!tarn::ParseSaveDataFile(data.data(), data.size(), read, entries)) return;
  settings_ = read;
  settings_.entryCount = uint16_t(entries.size());  // the slots present
  // Must come after settings_ is replaced, since the heading texts are made from it, and before
  // the entries, which have to start at row 2.
  AddHeaderRows();
  for (const tarn::MySaveData& e : entries) {
    entries_.push_back(e);
    ListBox1->Items()->Add("数据保存: 地址 = 0x" + Hex4(unsigned(e.address)) + ", 个数: " + std::to_string(e.count) + ";" +
                           FormatText(e.format, e.signedFlag, e.int32Flag, std::to_string(e.intDigits),
                                      std::to_string(e.decDigits)));
  }
}
