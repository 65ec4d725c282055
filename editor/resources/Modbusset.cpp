/*
 * Edits a table of Modbus poll records held in table_, shown in a grid where record i sits in row
 * i + 1 below the header. The input fields are checked and packed into a record, which goes to the
 * grid and the table together. Grid text is never read back into records, so any change to the
 * rows must be made in both places. Closing the form empties table_, and showing it again loads
 * the project's tarnmodbus.data, so rows that were not written with Button4 are lost.
 */
#include "editor/resources/Modbusset.h"

#include <cstdio>

#include "editor/lang/DialogTexts.h"
#include "editor/project/EditorHost.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/dialogs/VApplication.h"
#include "platform/fs/Fs.h"
#include "shared/project/ProjectFile.h"
#include "platform/vcl/Make.h"

TModbusset* Modbusset = nullptr;

namespace {

using vcl::Make;

// Masked to 16 bits so the text has four digits at all times: 31 gives "0x001F".
std::string Hex0x(unsigned v) {
  char b[16];
  snprintf(b, sizeof b, "0x%04X", v & 0xFFFFu);
  return b;
}

// A settings path of "0" counts as no folder, just like an empty one.
bool ProjectOpen() {
  return ProjectRootRecord && EditorHost() && !EditorHost()->SettingsFolderPath.empty() &&
         EditorHost()->SettingsFolderPath != "0";
}

// The class library's conversion error for a text that is not a number; false then.
bool Convert(bool ok, const std::string& text) {
  if (!ok) MessageBox("'" + text + "' is not a valid integer value.", "Error", mbOK);
  return ok;
}

// The digit check comes first and the parse is skipped when it fails; either failure shows the
// message once.
bool Decimal(const std::string& text, int* v) {
  return Convert(FirstNonDigitChar(text) == 0 && ParseDecimalText(text, v), text);
}

// The edits hold only the digits, with 0x standing in the label beside them, so the prefix is
// added back for the message.
bool Hex(const std::string& text, unsigned* v) { return Convert(ParseHexText(text, v), "0x" + text); }

// Removes the first character the edit does not take; setting the text runs the handler again.
void Filter(TEdit* edit, bool hex) {
  std::string text = edit->Text();
  // The position is 1-based and 0 means nothing to remove. For decimal input "1a2b" the first pass
  // gives "12b" and the handler run by SetText gives "12"; each pass shortens the text, so this
  // ends.
  if (const int bad = hex ? FirstNonHexChar(text) : FirstNonDigitChar(text)) {
    text.erase(size_t(bad - 1), 1);
    edit->SetText(text);
  }
}

}  // namespace

TModbusset::TModbusset(TComponent* owner) : TForm(owner, "Modbusset") {
  SetCaption("Modbus配置面板");
  SetClientWidth(780);
  SetClientHeight(480);
  Label1 = Make<TLabel>(this, "Label1", "本配置面板主要用于无法通过工程来配置的ModBus数据读写需求。", 12, 8, 600, 16);
  Label2 = Make<TLabel>(this, "Label2", "注意：刷新时间为零时，只在切换到当前页面后读取一次。", 12, 28, 600, 16);
  Label2->Font()->SetColor(clRed);
  groupbox1 = Make<TGroupBox>(this, "groupbox1", "数据添加", 8, 50, 250, 390);
  Label3 = Make<TLabel>(groupbox1, "Label3", "站号：", 10, 24, 100, 16);
  Edit1 = Make<TEdit>(groupbox1, "Edit1", "", 120, 20, 110, 21);
  Label4 = Make<TLabel>(groupbox1, "Label4", "页面号：", 10, 54, 100, 16);
  Edit2 = Make<TEdit>(groupbox1, "Edit2", "", 120, 50, 110, 21);
  Label5 = Make<TLabel>(groupbox1, "Label5", "操作方式：", 10, 84, 100, 16);
  ComboBox1 = Make<TComboBox>(groupbox1, "ComboBox1", "", 120, 80, 110, 21);
  Label6 = Make<TLabel>(groupbox1, "Label6", "命令选择：", 10, 114, 100, 16);
  ComboBox3 = Make<TComboBox>(groupbox1, "ComboBox3", "", 120, 110, 110, 21);
  // Shares its place with ComboBox3; ComboBox1Change keeps just one of the two visible.
  ComboBox2 = Make<TComboBox>(groupbox1, "ComboBox2", "", 120, 110, 110, 21);
  Label7 = Make<TLabel>(groupbox1, "Label7", "存储地址：      0x", 10, 144, 110, 16);
  Edit3 = Make<TEdit>(groupbox1, "Edit3", "", 120, 140, 110, 21);
  Label8 = Make<TLabel>(groupbox1, "Label8", "ModBus地址： 0x", 10, 174, 110, 16);
  Edit6 = Make<TEdit>(groupbox1, "Edit6", "", 120, 170, 110, 21);
  Label9 = Make<TLabel>(groupbox1, "Label9", "数据长度：", 10, 204, 100, 16);
  Edit4 = Make<TEdit>(groupbox1, "Edit4", "", 120, 200, 110, 21);
  Label10 = Make<TLabel>(groupbox1, "Label10", "刷新时间：", 10, 234, 100, 16);
  Edit5 = Make<TEdit>(groupbox1, "Edit5", "", 120, 230, 70, 21);
  Label12 = Make<TLabel>(groupbox1, "Label12", "(100ms)", 194, 234, 50, 16);
  Label11 = Make<TLabel>(groupbox1, "Label11", "读取模式：", 10, 264, 100, 16);
  ComboBox4 = Make<TComboBox>(groupbox1, "ComboBox4", "", 120, 260, 110, 21);
  Button1 = Make<TButton>(groupbox1, "Button1", "添加", 120, 300, 110, 28);
  CheckBox1 = Make<TCheckBox>(groupbox1, "CheckBox1", "转换为ModBus工程", 10, 350, 200, 20);
  GroupBox2 = Make<TGroupBox>(this, "GroupBox2", "数据列表", 266, 50, 506, 390);
  StringGrid1 = Make<TStringGrid>(GroupBox2, "StringGrid1", "", 8, 20, 490, 320);
  StringGrid1->SetColCount(10);
  Button3 = Make<TButton>(GroupBox2, "Button3", "删除选中数据", 8, 350, 110, 28);
  Button2 = Make<TButton>(GroupBox2, "Button2", "从文件加载", 126, 350, 110, 28);
  Button4 = Make<TButton>(GroupBox2, "Button4", "生成数据", 244, 350, 110, 28);

  for (TComboBox* c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4}) c->SetStyle(csDropDownList);
  // The row index is stored as the record's operation: 0 reads, 1 writes.
  for (const char* s : {"读数据", "写数据"}) ComboBox1->Items()->Add(s);
  // The order matters: Button1Click passes the row index to ModbusReadCodeOfIndex, and the write
  // list below goes through ModbusWriteCodeOfIndex the same way.
  for (const char* s : {"读输入线圈状态(0x1)", "读输入位状态(0x2)", "读保存寄存器数据(0x3)", "读输入寄存器数据(0x4)",
                        "读取异常状态(0x7)", "读取从机标示(0x11)"})
    ComboBox3->Items()->Add(s);
  for (const char* s : {"强制单个线圈(0x5)", "强制单个寄存器(0x6)", "强制多个线圈(0xf)", "强制多个寄存器(0x10)"})
    ComboBox2->Items()->Add(s);
  for (const char* s : {"当前页面有效", "所有页面有效"}) ComboBox4->Items()->Add(s);
  for (TComboBox* c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4}) c->SetItemIndex(0);
  // The lengths also bound the values: three digits reach at most 999 and four hex digits FFFF,
  // which fit the record's 16-bit fields. Five digits can reach 99999, so Edit5 needs its own
  // limit below.
  Edit1->SetMaxLength(3);
  Edit2->SetMaxLength(3);
  Edit4->SetMaxLength(3);
  Edit3->SetMaxLength(4);
  Edit6->SetMaxLength(4);
  Edit5->SetMaxLength(5);
  Edit1->SetText("1");
  for (TEdit* e : {Edit2, Edit3, Edit6, Edit4, Edit5}) e->SetText("0");

  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnClose = [this](TObject* s, TCloseAction&) { FormClose(s); };
  ComboBox1->OnChange = [this](TObject* s) { ComboBox1Change(s); };
  // The edit is captured by value because the loop variable is gone by the time the handler runs.
  for (TEdit* e : {Edit1, Edit2, Edit4}) e->OnChange = [e](TObject*) { Filter(e, false); };
  Edit3->OnChange = [this](TObject*) { Filter(Edit3, true); };
  Edit6->OnChange = [this](TObject*) { Filter(Edit6, true); };
  Edit5->OnChange = [this](TObject*) {
    Filter(Edit5, false);
    int v = 0;
    const std::string t = Edit5->Text();
    // Keeps the value within the unsigned 16-bit refreshTime: "70000" becomes "65535", which
    // passes when the handler runs again. Empty text is left alone so the user can clear the field
    // and type.
    if (!t.empty() && FirstNonDigitChar(t) == 0 && (!ParseDecimalText(t, &v) || v >= 65536)) Edit5->SetText("65535");
  };
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  Button3->OnClick = [this](TObject* s) { Button3Click(s); };
  Button4->OnClick = [this](TObject* s) { Button4Click(s); };
  CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
  SetGridHeader();
}

void TModbusset::FormCreate(TObject*) { SetGridHeader(); }

// Cuts the grid down to its header without touching table_, so a caller that still has records
// must fill the rows again. Without a host the Chinese titles are used. ComboBox2 is hidden to
// match the read operation.
void TModbusset::SetGridHeader() {
  static const char* const kCn[] = {"序号", "站号", "页号", "操作", "命令", "存储地址", "Mod地址", "数据长度", "刷新时间", "读取模式"};
  static const char* const kEn[] = {"Index", "StatNum", "PageNum", "Operation", "Cmd", "StorAddr", "ModAddr", "DataLen", "RefTime", "ReadMode"};
  const bool en = EditorHost() && EditorHost()->LanguageFlag() == 1;
  StringGrid1->SetRowCount(1);
  for (int c = 0; c < 10; ++c) StringGrid1->SetCells(c, 0, en ? kEn[c] : kCn[c]);
  ComboBox2->SetVisible(false);
}

void TModbusset::FormShow(TObject*) {
  ApplyModbussetTexts(this);
  ComboBox1->SetItemIndex(0);
  ComboBox3->SetItemIndex(0);
  ComboBox2->SetItemIndex(0);
  ComboBox3->SetVisible(true);
  ComboBox2->SetVisible(false);
  ComboBox4->SetEnabled(true);
  SetGridHeader();
  // Has to come after SetGridHeader, which would cut off the rows loaded here.
  ClickStartModbus();
}

// Blanks the header texts too; the SetGridHeader call in FormShow writes them again.
void TModbusset::FormClose(TObject*) {
  for (int r = 0; r < StringGrid1->RowCount(); ++r)
    for (int c = 0; c < 10; ++c) StringGrid1->SetCells(c, r, "");
  table_.clear();
}

void TModbusset::ComboBox1Change(TObject*) {
  const bool write = ComboBox1->ItemIndex() == 1;
  ComboBox3->SetVisible(!write);
  ComboBox2->SetVisible(write);
  // Disabling does not reset the box, and Button1Click stores its index for a write as well.
  ComboBox4->SetEnabled(!write);
}

// The cells must keep the column order of the titles in SetGridHeader. Only the two addresses are
// shown in hex.
void TModbusset::FillRow(int row, const tarn::ModbusPollRecord& r) {
  const std::string cells[10] = {std::to_string(row),
                                 std::to_string(r.station),
                                 std::to_string(r.page),
                                 std::to_string(r.operation),
                                 std::to_string(r.functionCode),
                                 Hex0x(r.storageAddress),
                                 Hex0x(r.modbusAddress),
                                 std::to_string(r.dataLength),
                                 std::to_string(r.refreshTime),
                                 std::to_string(r.pageValidity)};
  for (int c = 0; c < 10; ++c) StringGrid1->SetCells(c, row, cells[c]);
}

void TModbusset::Button1Click(TObject*) {
  int station = 0, page = 0, length = 0, refresh = 0;
  unsigned storage = 0, modbus = 0;
  // The checks stop at the first bad field, so one message appears and neither grid nor table
  // changes.
  if (!Decimal(Edit1->Text(), &station) || !Decimal(Edit2->Text(), &page) || !Hex(Edit3->Text(), &storage) ||
      !Hex(Edit6->Text(), &modbus) || !Decimal(Edit4->Text(), &length) || !Decimal(Edit5->Text(), &refresh))
    return;
  tarn::ModbusPollRecord r{};
  r.station = int16_t(station);
  r.page = int16_t(page);
  // No selection, index -1, is stored as 0.
  r.operation = int16_t(ComboBox1->ItemIndex() < 0 ? 0 : ComboBox1->ItemIndex());
  // The operation decides which command box counts; the hidden one is ignored.
  r.functionCode = int16_t(r.operation != 0 ? ModbusWriteCodeOfIndex(ComboBox2->ItemIndex())
                                            : ModbusReadCodeOfIndex(ComboBox3->ItemIndex()));
  r.storageAddress = uint16_t(storage);
  r.modbusAddress = uint16_t(modbus);
  r.dataLength = int16_t(length);
  r.refreshTime = uint16_t(refresh);
  r.pageValidity = int16_t(ComboBox4->ItemIndex() < 0 ? 0 : ComboBox4->ItemIndex());
  // Row 0 is the header: with two records the new one goes to row 3 and the grid grows to four
  // rows.
  const int row = int(table_.size()) + 1;
  StringGrid1->SetRowCount(row + 1);
  FillRow(row, r);
  table_.push_back(r);
}

void TModbusset::Button3Click(TObject*) {
  const int r = StringGrid1->Row();
  // Row r shows record r - 1, so the header row and rows past the table are refused.
  if (table_.empty() || r < 1 || size_t(r) > table_.size()) return;
  table_.erase(table_.begin() + (r - 1));
  const int last = StringGrid1->RowCount() - 1;
  // Rows below move up by one and the last is cut off: deleting row 2 of rows 0 to 4 copies 3 to 2
  // and 4 to 3, then leaves four rows. The copied index cells are now one too high, which
  // SetSortDelay corrects.
  for (int row = r; row < last; ++row)
    for (int c = 0; c < 10; ++c) StringGrid1->SetCells(c, row, StringGrid1->Cells(c, row + 1));
  StringGrid1->SetRowCount(last);
  SetSortDelay();
}

// Numbers the index column 1, 2, 3 and so on from the row positions. The records hold no index, so
// table_ needs no change.
void TModbusset::SetSortDelay() {
  for (int row = 1; row < StringGrid1->RowCount(); ++row) StringGrid1->SetCells(0, row, std::to_string(row));
}

void TModbusset::FillGrid() {
  StringGrid1->SetRowCount(int(table_.size()) + 1);
  for (size_t i = 0; i < table_.size(); ++i) FillRow(int(i) + 1, table_[i]);
}

// A file that cannot be read leaves the current table as it is, while one that cannot be parsed
// leaves it empty with only the header shown.
void TModbusset::LoadFile(const std::string& path) {
  std::vector<uint8_t> data;
  if (!plat::ReadFile(path, data)) return;
  table_.clear();
  StringGrid1->SetRowCount(1);
  std::vector<tarn::ModbusPollRecord> read;
  // Parsed into a separate vector so that nothing from a failed parse reaches table_.
  if (tarn::ParseModbusTableFile(data.data(), data.size(), tarn::ModbusCount::kStored, read)) table_ = std::move(read);
  FillGrid();
}

// Returns silently without an open project or a stored table, since FormShow calls it at every
// showing.
void TModbusset::ClickStartModbus() {
  if (!ProjectOpen()) return;
  const std::string path = plat::EnsureSlash(EditorHost()->SettingsFolderPath) + "Tarn_Res/tarnmodbus.data";
  if (!plat::FileExists(path)) return;
  LoadFile(path);
}

void TModbusset::Button2Click(TObject*) {
  TOpenDialog dialog;
  dialog.Filter = "数据文件|*.data";
  if (!dialog.Execute()) return;
  // Only the file name is compared, and exactly, so a table from another project's folder can be
  // loaded. It replaces the current rows but reaches this project's file only through
  // Button4Click.
  if (plat::FileNameOf(dialog.FileName) != "tarnmodbus.data") {
    if (VApplication) VApplication->ShowMsg("请打开tarnmodbus.data文件", "错误提醒", 0);
    return;
  }
  LoadFile(dialog.FileName);
}

void TModbusset::Button4Click(TObject*) {
  // An empty table returns before touching the disk, so an earlier file keeps its contents.
  if (!ProjectOpen() || table_.empty()) return;
  const std::string settings = plat::EnsureSlash(EditorHost()->SettingsFolderPath);
  // The settings folder has to exist before Tarn_Res can be made inside it. The results are not
  // tested here; a missing folder shows up as the write failure below.
  if (!plat::FolderExists(settings)) plat::CreateFolder(settings);
  if (!plat::FolderExists(settings + "Tarn_Res")) plat::CreateFolder(settings + "Tarn_Res");
  const std::vector<uint8_t> bytes = tarn::BuildModbusTableFile(table_);
  std::string error;
  if (!plat::WriteFile(settings + "Tarn_Res/tarnmodbus.data", bytes, &error)) ShowWriteFailure(error);
}

void TModbusset::CheckBox1Click(TObject*) {
  // UpdateCheckBox sets the flag while it changes the box, so only the user's own clicks reach the
  // project record. The change is made in memory only.
  if (updatingBox_ || !ProjectRootRecord) return;
  ProjectRootRecord->record.protocol = CheckBox1->Checked() ? 1 : 0;
}

void TModbusset::UpdateCheckBox() {
  if (!ProjectRootRecord) return;
  // Stops a click handler run by SetChecked from writing back. Any protocol other than 1 shows as
  // unchecked, and without the flag a stored 2 could be overwritten with 0 just by refreshing the
  // box.
  updatingBox_ = true;
  CheckBox1->SetChecked(ProjectRootRecord->record.protocol == 1);
  updatingBox_ = false;
}
