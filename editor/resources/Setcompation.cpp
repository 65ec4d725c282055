/*
 * Edits the screen's CONFIG.txt: the dialog keeps the values as register bytes in config_, writes
 * them as KEY=value lines and reads them back from that text. The byte edits and radio buttons
 * update config_ as they change; baud rate, timed save and page jump are collected only in
 * Button1Click. On showing, ReadConfigTxt sets the controls from a copy of the parsed record,
 * because setting a control can run a handler that writes config_ again. The written layout and
 * the fixed offsets in ParseConfigText must be changed together. Without an open project no file
 * is read or written.
 */
#include "editor/resources/Setcompation.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "editor/lang/DialogTexts.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/dialogs/VApplication.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "shared/project/ProjectFile.h"
#include "platform/vcl/Make.h"

TSetcompation* Setcompation = nullptr;

namespace {

using vcl::Make;

// 'A'-'F' 10-15, any other character its code minus '0'.
int DigitValue(char c) { return (c >= 'A' && c <= 'F') ? c - 'A' + 10 : static_cast<unsigned char>(c) - 48; }

std::string Hex2(unsigned v) {
  char b[8];
  snprintf(b, sizeof b, "%02X", v & 0xFFu);
  return b;
}

// Gives for example "R3=5A", two tabs and a semicolon. ParseConfigText takes the digits at offsets
// 3 and 4 from the key's first letter, so keys need two characters and values two digits.
std::string ValueLine(const char* key, unsigned v) { return std::string(key) + "=" + Hex2(v) + "\t\t;"; }

bool ProjectOpen() {
  return ProjectRootRecord && EditorHost() && !EditorHost()->SettingsFolderPath.empty() &&
         EditorHost()->SettingsFolderPath != "0";
}

// Decimal text of at most 16 bits; larger numbers give 65535.
unsigned Decimal16(const std::string& text) {
  unsigned v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    v = v * 10 + unsigned(c - '0');
    // Leaves before v can overflow: 70000 passes 7000, exceeds the limit with the last digit and
    // comes back as 65535. Text from the first non-digit on is ignored, so "12a" gives 12.
    if (v > 0xFFFF) return 0xFFFF;
  }
  return v;
}

}  // namespace

// R1 stores the position in this table, and the first 13 entries stand in the order of the
// ComboBox1 items. Reordering them would change the meaning of files already written. An index
// outside 0 to 15 gives 0.
int BaudRateOfIndex(int index) {
  static const int kRates[] = {1200,  2400,  4800,  9600,   19200,  38400,  57600,  115200,
                               28800, 76800, 62500, 125000, 250000, 230400, 345600, 691200};
  return index >= 0 && index < 16 ? kRates[index] : 0;
}

// Looks at each character instead of splitting lines, so a key counts wherever it stands, also in
// the note after a semicolon, and its last occurrence wins. The note Sys_CFG on the R2 line
// matches nothing, as its S is followed by y and not by 1 or 2. Keys not found keep the record's
// defaults.
ScreenConfigRecord ParseConfigText(const std::string& text) {
  ScreenConfigRecord r;
  const size_t n = text.size();
  auto at = [&](size_t i) -> char { return i < n ? text[i] : '\0'; };
  // For "R3=5A" with p at the R this is 5 * 16 + 10 = 90 = 0x5A. Hex letters must be capitals, as
  // DigitValue maps only A to F.
  auto pair = [&](size_t p) { return DigitValue(at(p + 3)) * 16 + DigitValue(at(p + 4)); };
  for (size_t p = 0; p < n; ++p) {
    const char c = text[p];
    if (c == 'R') {
      uint8_t* field = nullptr;
      switch (at(p + 1)) {
        case '1': field = &r.r1; break;
        case '2': field = &r.r2; break;
        case '3': field = &r.r3; break;
        case '5': field = &r.r5; break;
        case '6': field = &r.r6; break;
        case '7': field = &r.r7; break;
        case '8': field = &r.r8; break;
        case '9': field = &r.r9; break;
        case 'A': field = &r.ra; break;
        case 'C': field = &r.rc; break;
        // RD is combined with factor 10, unlike the hex bytes. Button1Click writes 10 to 13 as
        // "0A" to "0D", and "0B" gives 0 * 10 + 11 = 11; the decimal text "11" gives the same.
        case 'D': r.rd = uint8_t(DigitValue(at(p + 3)) * 10 + DigitValue(at(p + 4))); break;
        // RU counts by being there; no value is read.
        case 'U': r.ru = 1; break;
        default: break;
      }
      if (field) *field = uint8_t(pair(p));
    } else if (c == 'S') {
      if (at(p + 1) == '1') {
        uint32_t v = 0;
        for (size_t i = 0; i < 8; ++i) v = v * 16 + uint32_t(DigitValue(at(p + 3 + i)));
        r.s1 = v;
      } else if (at(p + 1) == '2') {
        r.s2 = uint32_t(DigitValue(at(p + 3)));
      }
    }
  }
  return r;
}

TSetcompation::TSetcompation(TComponent* owner) : TForm(owner, "Setcompation") {
  BuildWindow();
  OnShow = [this](TObject* s) { FormShow(s); };
}

void TSetcompation::BuildWindow() {
  SetCaption("兼容性配置");
  SetClientWidth(640);
  SetClientHeight(520);

  GroupBox1 = Make<TGroupBox>(this, "GroupBox1", "波特率设置(R1)", 8, 8, 200, 56);
  ComboBox1 = Make<TComboBox>(GroupBox1, "ComboBox1", "", 12, 22, 170, 21);
  ComboBox1->SetStyle(csDropDownList);
  for (const char* s : {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200", "28800", "76800",
                        "62500", "125000", "250000", "自定义"})
    ComboBox1->Items()->Add(s);
  ComboBox1->SetItemIndex(7);

  GroupBox2 = Make<TGroupBox>(this, "GroupBox2", "(0X00-0XFF)", 216, 8, 416, 56);
  Label1 = Make<TLabel>(GroupBox2, "Label1", "串口帧头高字节(R3)   0X", 8, 24, 140, 16);
  Edit1 = Make<TEdit>(GroupBox2, "Edit1", "", 150, 20, 40, 21);
  Label2 = Make<TLabel>(GroupBox2, "Label2", "串口帧头高字节(RA)   0X", 208, 24, 140, 16);
  Edit2 = Make<TEdit>(GroupBox2, "Edit2", "", 350, 20, 40, 21);

  GroupBox4 = Make<TGroupBox>(this, "GroupBox4", "显示设置", 8, 72, 200, 112);
  RadioButton1 = Make<TRadioButton>(GroupBox4, "RadioButton1", "   正常显示", 12, 18, 170, 20);
  RadioButton2 = Make<TRadioButton>(GroupBox4, "RadioButton2", "  旋转90°显示", 12, 40, 170, 20);
  RadioButton4 = Make<TRadioButton>(GroupBox4, "RadioButton4", "   旋转180°显示", 12, 62, 170, 20);
  RadioButton3 = Make<TRadioButton>(GroupBox4, "RadioButton3", "  旋转270°显示", 12, 84, 170, 20);

  GroupBox5 = Make<TGroupBox>(this, "GroupBox5", "背光灯是否受控制", 216, 72, 200, 64);
  RadioButton5 = Make<TRadioButton>(GroupBox5, "RadioButton5", "背光不受屏幕控制", 12, 18, 170, 20);
  RadioButton6 = Make<TRadioButton>(GroupBox5, "RadioButton6", "背光受屏幕控制", 12, 40, 170, 20);
  GroupBox6 = Make<TGroupBox>(this, "GroupBox6", "是否启用串口帧校验", 424, 72, 208, 64);
  RadioButton7 = Make<TRadioButton>(GroupBox6, "RadioButton7", "不启用串口CRC16校验", 12, 18, 180, 20);
  RadioButton8 = Make<TRadioButton>(GroupBox6, "RadioButton8", "启用串口CRC16校验", 12, 40, 180, 20);
  GroupBox7 = Make<TGroupBox>(this, "GroupBox7", "数据是否自动上传", 216, 144, 200, 64);
  RadioButton9 = Make<TRadioButton>(GroupBox7, "RadioButton9", "触摸后参数不自动上传", 12, 18, 180, 20);
  RadioButton10 = Make<TRadioButton>(GroupBox7, "RadioButton10", "触摸后参数自动上传", 12, 40, 180, 20);
  GroupBox8 = Make<TGroupBox>(this, "GroupBox8", "初始化数据加载", 424, 144, 208, 64);
  RadioButton11 = Make<TRadioButton>(GroupBox8, "RadioButton11", "变量存储器上电初始化为0X00", 12, 18, 190, 20);
  RadioButton12 = Make<TRadioButton>(GroupBox8, "RadioButton12", "初始化由22字库文件决定", 12, 40, 190, 20);
  GroupBox9 = Make<TGroupBox>(this, "GroupBox9", "响应时间设置", 8, 192, 200, 64);
  RadioButton13 = Make<TRadioButton>(GroupBox9, "RadioButton13", "80ms", 12, 18, 80, 20);
  RadioButton14 = Make<TRadioButton>(GroupBox9, "RadioButton14", "120ms", 100, 18, 80, 20);
  RadioButton15 = Make<TRadioButton>(GroupBox9, "RadioButton15", "160ms", 12, 40, 80, 20);
  RadioButton16 = Make<TRadioButton>(GroupBox9, "RadioButton16", "200ms", 100, 40, 80, 20);
  // These checks and the texts below come before the handlers are attached, so they do not change
  // config_.
  RadioButton3->SetChecked(true);
  RadioButton5->SetChecked(true);
  RadioButton7->SetChecked(true);
  RadioButton10->SetChecked(true);
  RadioButton11->SetChecked(true);
  RadioButton16->SetChecked(true);

  GroupBox10 = Make<TGroupBox>(this, "GroupBox10", "自定义波特率设置", 216, 216, 416, 48);
  Label4 = Make<TLabel>(GroupBox10, "Label4", "高字节   0X", 8, 22, 80, 16);
  Edit3 = Make<TEdit>(GroupBox10, "Edit3", "", 90, 18, 40, 21);
  Label6 = Make<TLabel>(GroupBox10, "Label6", "低字节   0X", 208, 22, 80, 16);
  Edit4 = Make<TEdit>(GroupBox10, "Edit4", "", 290, 18, 40, 21);

  GroupBox11 = Make<TGroupBox>(this, "GroupBox11", "背光灯设置", 8, 272, 624, 80);
  Label7 = Make<TLabel>(GroupBox11, "Label7", "亮度显示时设置(R6)    0X", 8, 22, 150, 16);
  Edit5 = Make<TEdit>(GroupBox11, "Edit5", "", 160, 18, 40, 21);
  Label8 = Make<TLabel>(GroupBox11, "Label8", "设置关闭时亮度(R7)    0X", 312, 22, 150, 16);
  Edit6 = Make<TEdit>(GroupBox11, "Edit6", "", 464, 18, 40, 21);
  Label10 = Make<TLabel>(GroupBox11, "Label10", "点亮时间(R8 单位 秒) 0X", 8, 50, 150, 16);
  Edit7 = Make<TEdit>(GroupBox11, "Edit7", "", 160, 46, 40, 21);

  GroupBox12 = Make<TGroupBox>(this, "GroupBox12", "定时保存", 8, 360, 624, 112);
  CheckBox3 = Make<TCheckBox>(GroupBox12, "CheckBox3", "开始定时保存", 12, 20, 110, 20);
  ComboBox2 = Make<TComboBox>(GroupBox12, "ComboBox2", "", 130, 18, 100, 21);
  ComboBox2->SetStyle(csDropDownList);
  for (const char* s : {"5分钟", "10分钟", "30分钟", "60分钟"}) ComboBox2->Items()->Add(s);
  ComboBox2->SetItemIndex(0);
  CheckBox4 = Make<TCheckBox>(GroupBox12, "CheckBox4", "静默跳转页面", 12, 48, 110, 20);
  Label12 = Make<TLabel>(GroupBox12, "Label12", "静止时长", 130, 50, 60, 16);
  Edit8 = Make<TEdit>(GroupBox12, "Edit8", "", 192, 46, 60, 21);
  Label14 = Make<TLabel>(GroupBox12, "Label14", "跳转页面", 264, 50, 60, 16);
  Edit9 = Make<TEdit>(GroupBox12, "Edit9", "", 326, 46, 60, 21);
  CheckBox1 = Make<TCheckBox>(GroupBox12, "CheckBox1", "启用OS ", 12, 78, 100, 20);
  CheckBox5 = Make<TCheckBox>(GroupBox12, "CheckBox5", "允许USB识别", 130, 78, 120, 20);
  CheckBox2 = Make<TCheckBox>(GroupBox12, "CheckBox2", "启动自动校正屏幕", 264, 78, 150, 20);
  Label15 = Make<TLabel>(this, "Label15", "(0X00-0X40)", 216, 480, 200, 16);
  Button1 = Make<TButton>(this, "Button1", "生成配置文件", 480, 478, 150, 30);

  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7}) e->SetMaxLength(2);
  for (TEdit* e : {Edit8, Edit9}) e->SetMaxLength(5);
  Edit1->SetText("5A");
  Edit2->SetText("A5");

  Edit1->OnChange = [this](TObject*) { HexEditChange(Edit1, &config_.r3, false, 0xFF); };
  Edit2->OnChange = [this](TObject*) { HexEditChange(Edit2, &config_.ra, false, 0xFF); };
  Edit3->OnChange = [this](TObject*) { HexEditChange(Edit3, &config_.r5, false, 0xFF); };
  Edit4->OnChange = [this](TObject*) { HexEditChange(Edit4, &config_.r9, false, 0xFF); };
  // The brightness edits accept only the digits 0 to 9 but are parsed as hex: 45 is 0x45, over the
  // limit of 0x40, and turns into 40.
  Edit5->OnChange = [this](TObject*) { HexEditChange(Edit5, &config_.r6, true, 0x40); };
  Edit6->OnChange = [this](TObject*) { HexEditChange(Edit6, &config_.r7, true, 0x40); };
  Edit7->OnChange = [this](TObject*) { HexEditChange(Edit7, &config_.r8, false, 0xFF); };
  Edit8->OnChange = [this](TObject*) { DigitEditChange(Edit8); };
  Edit9->OnChange = [this](TObject*) { DigitEditChange(Edit9); };

  RadioButton1->OnClick = [this](TObject*) { SetRotation(0); };
  RadioButton2->OnClick = [this](TObject*) { SetRotation(1); };
  RadioButton4->OnClick = [this](TObject*) { SetRotation(2); };
  RadioButton3->OnClick = [this](TObject*) { SetRotation(3); };
  // Each pair of buttons owns one bit of r2, one button clearing it and the other setting it, and
  // the rest of the byte is left alone. With r2 = 0x28, RadioButton5 clears 0x20 and leaves 0x08.
  auto bit = [this](TRadioButton* b, uint8_t mask, bool on) {
    b->OnClick = [this, mask, on](TObject*) { config_.r2 = uint8_t(on ? (config_.r2 | mask) : (config_.r2 & ~mask)); };
  };
  bit(RadioButton5, 0x20, false);
  bit(RadioButton6, 0x20, true);
  bit(RadioButton7, 0x10, false);
  bit(RadioButton8, 0x10, true);
  bit(RadioButton9, 0x08, false);
  bit(RadioButton10, 0x08, true);
  bit(RadioButton11, 0x04, false);
  bit(RadioButton12, 0x04, true);
  // The two low bits of r2 run against the times: 80 ms is 3 and 200 ms is 0. The button array in
  // ReadConfigTxt must keep the matching order.
  auto response = [this](TRadioButton* b, uint8_t bits) {
    b->OnClick = [this, bits](TObject*) { config_.r2 = uint8_t((config_.r2 & ~0x03) | bits); };
  };
  response(RadioButton13, 3);
  response(RadioButton14, 2);
  response(RadioButton15, 1);
  response(RadioButton16, 0);
  CheckBox5->OnClick = [this](TObject*) { config_.s2 = CheckBox5->Checked() ? 1 : 0; };
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

// Keeps *field in step with the text of a byte edit. A bad character is removed and the handler
// runs again on the shorter text; an empty edit stores 0. A value over the limit is replaced by
// the limit in both the field and the edit.
void TSetcompation::HexEditChange(TEdit* edit, uint8_t* field, bool decimalDigitsOnly, int limit) {
  const std::string text = edit->Text();
  const int bad = decimalDigitsOnly ? FirstNonDigitChar(text) : FirstNonHexChar(text);
  if (bad > 0) {
    std::string cut = text;
    cut.erase(size_t(bad - 1), 1);
    edit->SetText(cut);  // runs this handler again
    return;
  }
  if (text.empty()) {
    *field = 0;
    return;
  }
  unsigned value = 0;
  if (!ParseHexText(text, &value)) return;
  if (int(value) > limit) {
    *field = uint8_t(limit);
    edit->SetText(Hex2(unsigned(limit)));
    return;
  }
  *field = uint8_t(value);
}

// Only strips characters and stores nothing: Button1Click reads both edits through Decimal16,
// which caps five digits such as 99999 at 65535.
void TSetcompation::DigitEditChange(TEdit* edit) {
  const std::string text = edit->Text();
  const int bad = FirstNonDigitChar(text);
  if (bad > 0) {
    std::string cut = text;
    cut.erase(size_t(bad - 1), 1);
    edit->SetText(cut);
  }
}

// Rotation is spread over two bytes: 1 is bit 0x80 of r2, 2 is bit 0x40 of r2, 3 is bit 0x80 of
// rc, and 0 leaves these clear. They are cleared first so that at most one is set: r2 = 0x88 with
// rotation 2 becomes 0x08, then 0x48. An open project's record takes the same number.
void TSetcompation::SetRotation(int rotation) {
  config_.r2 = uint8_t(config_.r2 & ~0xC0);
  config_.rc = uint8_t(config_.rc & ~0x80);
  if (rotation == 1) config_.r2 |= 0x80;
  if (rotation == 2) config_.r2 |= 0x40;
  if (rotation == 3) config_.rc |= 0x80;
  if (ProjectRootRecord) ProjectRootRecord->record.rotation = uint8_t(rotation);
}

void TSetcompation::Note(const std::string& chinese, const std::string& english) {
  const bool en = EditorHost() && EditorHost()->LanguageFlag() == 1;
  if (VApplication) VApplication->ShowMsg(en ? english : chinese, en ? "Tips" : "提醒", 0);
}

// For index 7 the line is "R1=07", two tabs, a semicolon and then the note 波特率,07=115200.
std::string TSetcompation::BaudRateLine(int index) {
  return ValueLine("R1", unsigned(index)) + "波特率," + Hex2(unsigned(index)) + "=" +
         std::to_string(BaudRateOfIndex(index));
}

// Takes the choices not yet in config_ from their controls, builds the text line by line and
// writes it to the settings folder itself, not to Tarn_Res. If writing fails, the dialog stays
// open with its values; only success closes it.
void TSetcompation::Button1Click(TObject*) {
  if (!ProjectOpen()) return;
  const std::string settings = plat::EnsureSlash(EditorHost()->SettingsFolderPath);
  if (!plat::FolderExists(settings + "Tarn_Res")) plat::CreateFolder(settings + "Tarn_Res");

  const int baud = ComboBox1->ItemIndex() < 0 ? 0 : ComboBox1->ItemIndex();
  config_.r1 = uint8_t(baud);
  std::string out = BaudRateLine(baud) + "\n";
  out += ValueLine("R2", config_.r2) + "Sys_CFG\n";
  out += ValueLine("R3", config_.r3) + "\n";
  // Only indexes above 10 get R5 and R9; ReadConfigTxt uses the same boundary and zeroes both
  // bytes for the others.
  if (baud > 10) {
    out += ValueLine("R5", config_.r5) + "\n";
    out += ValueLine("R9", config_.r9) + "\n";
  }
  out += ValueLine("R6", config_.r6) + "\n";
  out += ValueLine("R7", config_.r7) + "\n";
  out += ValueLine("R8", config_.r8) + "\n";
  out += ValueLine("RA", config_.ra) + "\n";
  // Only bit 0x40 changes here, since bit 0x80 of rc belongs to the rotation.
  config_.rc = uint8_t(CheckBox1->Checked() ? (config_.rc | 0x40) : (config_.rc & ~0x40));
  out += ValueLine("RC", config_.rc) + "\n";
  const int saveItem = ComboBox2->ItemIndex() < 0 ? 0 : ComboBox2->ItemIndex();
  // 10 is added so that the first interval differs from off: item 2, the 30 minutes, gives 12,
  // while off gives 0.
  config_.rd = uint8_t(CheckBox3->Checked() ? saveItem + 10 : 0);
  out += ValueLine("RD", config_.rd) + "\n";
  if (CheckBox4->Checked() && !Edit8->Text().empty() && !Edit9->Text().empty()) {
    // The idle time fills the upper 16 bits and the page the lower: 300 and 5 give 0x012C0005.
    // Decimal16 caps both at 65535, so neither spills into the other half.
    config_.s1 = Decimal16(Edit8->Text()) << 16 | Decimal16(Edit9->Text());
    char b[16];
    snprintf(b, sizeof b, "%08X", unsigned(config_.s1));
    out += std::string("S1=") + b + "\t\t;\n";
  }
  if (CheckBox5->Checked()) out += "S2=1\n";

  // Converted once at the end: the text is built in UTF-8 and the file is GBK.
  const std::string bytes = plat::Utf8ToGbk(out);
  std::string error;
  if (!plat::WriteFile(settings + "CONFIG.txt", bytes.data(), bytes.size(), &error)) {
    Note("生成配置文件失败\n" + error, "Failed to generate configuration file\n" + error);
    return;
  }
  Note("生成配置文件成功", "Successful Configuration File Generation");
  Close();
}

void TSetcompation::FormShow(TObject*) {
  if (ProjectOpen()) {
    const std::string path = plat::EnsureSlash(EditorHost()->SettingsFolderPath) + "CONFIG.txt";
    if (!plat::FileExists(path)) {
      Edit1->SetText("5A");
      Edit2->SetText("A5");
      // Stored directly too, since setting a text that is already shown runs no handler.
      config_.r3 = 0x5A;
      config_.ra = 0xA5;
    } else {
      ReadConfigTxt();
    }
  }
  // The text setter refills the baud rate and timed-save lists; the chosen items stay. It runs
  // without a project too, so that the dialog opened from the menu shows the chosen language.
  const int baudItem = ComboBox1->ItemIndex(), saveItem = ComboBox2->ItemIndex();
  ApplySetcompationTexts(this);
  for (auto [box, item] : {std::pair{ComboBox1, baudItem}, std::pair{ComboBox2, saveItem}})
    if (item >= 0 && item < box->Items()->Count()) box->SetItemIndex(item);
}

void TSetcompation::ReadConfigTxt() {
  if (!ProjectOpen()) return;
  std::vector<uint8_t> data;
  if (!plat::ReadFile(plat::EnsureSlash(EditorHost()->SettingsFolderPath) + "CONFIG.txt", data)) return;
  config_ = ParseConfigText(std::string(data.begin(), data.end()));
  // This copy stays as the file gave it while handlers alter config_, so the controls and the
  // restored bytes below are taken from it.
  const ScreenConfigRecord read = config_;

  // -1 clears the selection when the file holds an index that the list does not offer.
  ComboBox1->SetItemIndex(read.r1 < ComboBox1->Items()->Count() ? read.r1 : -1);
  if (read.r1 > 10) {
    Edit3->SetText(Hex2(read.r5));
    Edit4->SetText(Hex2(read.r9));
  } else {
    Edit3->SetText("");
    Edit4->SetText("");
    config_.r5 = config_.r9 = 0;
  }
  Edit1->SetText(Hex2(read.r3));
  Edit2->SetText(Hex2(read.ra));
  Edit5->SetText(Hex2(read.r6));
  Edit6->SetText(Hex2(read.r7));
  Edit7->SetText(Hex2(read.r8));
  // A text equal to the shown one runs no handler: store what was read (limited) directly.
  config_.r3 = read.r3;
  config_.ra = read.ra;
  config_.r6 = read.r6 > 0x40 ? 0x40 : read.r6;
  config_.r7 = read.r7 > 0x40 ? 0x40 : read.r7;
  config_.r8 = read.r8;

  // If several bits are set, the order of the tests decides: 0x80 of r2 first, then 0x40, then
  // 0x80 of rc.
  const int rotation = (read.r2 & 0x80) ? 1 : (read.r2 & 0x40) ? 2 : (read.rc & 0x80) ? 3 : 0;
  // Indexed by rotation; RadioButton4 stands for 180 degrees and RadioButton3 for 270, hence the
  // order.
  TRadioButton* rot[] = {RadioButton1, RadioButton2, RadioButton4, RadioButton3};
  rot[rotation]->SetChecked(true);
  if (ProjectRootRecord) ProjectRootRecord->record.rotation = uint8_t(rotation);
  (read.r2 & 0x20 ? RadioButton6 : RadioButton5)->SetChecked(true);
  (read.r2 & 0x10 ? RadioButton8 : RadioButton7)->SetChecked(true);
  (read.r2 & 0x08 ? RadioButton10 : RadioButton9)->SetChecked(true);
  (read.r2 & 0x04 ? RadioButton12 : RadioButton11)->SetChecked(true);
  TRadioButton* response[] = {RadioButton16, RadioButton15, RadioButton14, RadioButton13};
  response[read.r2 & 0x03]->SetChecked(true);
  // The checks above can run handlers that rewrite r2 and rc, so both are put back last, as read.
  config_.r2 = read.r2;
  config_.rc = read.rc;

  CheckBox1->SetChecked((read.rc & 0x40) != 0);
  CheckBox3->SetChecked(read.rd != 0);
  // The last decimal digit is the item: 12 gives 2, the 30 minutes. A last digit above 3 selects
  // nothing, and RD = 0 shows the first item.
  ComboBox2->SetItemIndex(read.rd != 0 ? (read.rd % 10 < 4 ? read.rd % 10 : -1) : 0);
  CheckBox4->SetChecked(read.s1 != 0);
  Edit8->SetText(read.s1 != 0 ? std::to_string(read.s1 >> 16) : "0");
  Edit9->SetText(read.s1 != 0 ? std::to_string(read.s1 & 0xFFFF) : "0");
  CheckBox5->SetChecked(read.s2 != 0);
  // The handler of CheckBox5 stores only 0 or 1, so another digit from the file is put back here.
  config_.s2 = read.s2;
}
