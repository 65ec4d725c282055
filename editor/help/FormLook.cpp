/*
 * Lists the controls of the open project with type and address, and exports the list as a
 * spreadsheet. ControlListRow decodes the raw bytes of a control's record into a text row.
 * FillControlList collects these rows in Rows, which both the HTML grid and ControlListWorkbook
 * read. Texts pass through Escaped on the way to either output, since names come from project
 * bytes. The rows live only for one showing: ShowControlList fills them, blocks in the modal form
 * and then clears them.
 */
#include "editor/help/FormLook.h"

#include <cstdint>
#include <cstdio>

#include "editor/lang/DialogTexts.h"
#include "editor/project/EditorHost.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "platform/fs/Fs.h"
#include "shared/project/ControlRecord.h"

TFormLook* FormLook = nullptr;

namespace {

// The kind code is the index in these tables, so the empty entries must stay to keep later names
// in place: "基本触控" is kind 15.
const char* const kTouchNames[16] = {"数据录入", "弹出菜单", "增量调节", "拖动调节", "RTC设置", "按键返回",
                                     "ASCII录入", "硬件配置", "触摸屏按压", "转动调节", "", "", "", "",
                                     "", "基本触控"};
const char* const kDisplayNames[38] = {
    "变量图标", "动画图标", "滑度刻度", "艺术字 ", "图片动画", "图标旋转", "位图标 ", "", "", "", "", "", "",
    "", "", "", "数据变量", "文本显示", "RTC显示", "HEX显示", "滚动文本", "", "", "", "", "", "",
    "", "", "", "", "", "曲线显示", "基础图形", "列表显示", "", "", "二维码显示"};
const char* const kSpecialNames[5] = {"", "滚动选择", "滑动图标", "富文本", "浮动控件 "};

template <size_t N>
std::string TableName(const char* const (&table)[N], int kind) {
  // Codes outside the table give an empty name instead of reading past its end.
  return kind >= 0 && kind < static_cast<int>(N) ? table[kind] : "";
}

// A little-endian 16-bit field; 0 when the record is too short to hold it.
unsigned Field16(const uint8_t* bytes, size_t size, size_t at) {
  // The low byte comes first: bytes 34 12 give 0x1234.
  return at + 2 <= size ? static_cast<unsigned>(bytes[at] | bytes[at + 1] << 8) : 0;
}

std::string AddressText(unsigned address) {
  // The mask limits the number to four digits, so "0x", the digits and the terminator take 7 of
  // the 8 bytes.
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%04X", address & 0xFFFF);
  return buf;
}

// Bytes of the well-formed UTF-8 character at s[i], or 0 when none starts there; *bad gets how
// many bytes make the ill-formed part (the lead byte and the continuations that fit it).
size_t Utf8CharAt(const std::string& s, size_t i, uint32_t* cp, size_t* bad) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  *bad = 1;
  if (c < 0x80) {
    *cp = c;
    return 1;
  }
  size_t n;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  // C0 and C1 are left out because they could only start overlong forms.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;  // no overlong forms
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // The shift keeps just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
  // 0x07 for four. For E4 B8 AD, v goes from 4 to 0x138 to 0x4E2D.
  uint32_t v = c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if (i + k >= s.size()) return 0;
    const unsigned char b = static_cast<unsigned char>(s[i + k]);
    // Only the second byte has the narrowed range. In E4 B8 41 the third byte fails with *bad at
    // 2, so the caller replaces two bytes and still reads 'A' as a character.
    if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return 0;
    v = (v << 6) | (b & 0x3F);
    *bad = k + 1;
  }
  *cp = v;
  return n;
}

// Characters an XML 1.0 document may hold.
bool XmlAllows(uint32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// A cell text for the workbook: ill-formed UTF-8 and the characters XML forbids become U+FFFD
// (a name read from a project file may hold any bytes), then the markup characters are escaped.
std::string Escaped(const std::string& s) {
  static const char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = 0;
    size_t bad = 1;
    const size_t n = Utf8CharAt(s, i, &cp, &bad);
    if (n == 0 || !XmlAllows(cp)) {
      out += kReplacement;
      // Both counts are at least 1, so the loop moves on even through garbage. A forbidden but
      // well-formed character is skipped whole, and an ill-formed part by its own length.
      i += n == 0 ? bad : n;
      continue;
    }
    // Testing the first byte is enough, because multi-byte characters start at 0x80 or above and
    // cannot match a markup character.
    switch (s[i]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.append(s, i, n);
    }
    i += n;
  }
  return out;
}

// Record name at byte 10, read only within the record.
std::string NameOf(const uint8_t* bytes, size_t size) {
  // Also keeps the unsigned size - 10 below from wrapping round.
  if (size <= 10) return {};
  return tarn::FieldText(reinterpret_cast<const char*>(bytes + 10), std::min(size - 10, tarn::kNameSize));
}

}  // namespace

// 0x99 lies far outside the table, so it is handled apart.
std::string TouchTypeName(int kind) { return kind == 0x99 ? "GBK录入" : TableName(kTouchNames, kind); }
std::string DisplayTypeName(int kind) { return kind == 0x92 ? "表盘时钟" : TableName(kDisplayNames, kind); }
std::string SpecialTypeName(int kind) { return TableName(kSpecialNames, kind); }

// Picks the first record present, in the order touch, display, special, slider, and sets the
// matching name function and field offsets. The common tail then reads all four kinds alike. The
// row is left untouched when the result is false.
bool ControlListRow(const TMyImage& c, int page, LookRow* row) {
  const uint8_t* bytes = nullptr;
  size_t size = 0, typeAt = 0, addressAt = 0;
  std::string (*typeName)(int) = nullptr;
  const tarn::ControlRecord* record = nullptr;
  if (c.TouchRecord) {
    record = c.TouchRecord.get();
    typeName = TouchTypeName;
    // The byte offset of the address differs per group, so it must be set together with the
    // record.
    addressAt = 174;
  } else if (c.DisplayRecord) {
    record = c.DisplayRecord.get();
    typeName = DisplayTypeName;
    addressAt = 172;
  } else if (c.SpecialRecord) {
    record = c.SpecialRecord.get();
    typeName = SpecialTypeName;
    addressAt = 176;
  }
  if (record) {
    bytes = record->bytes.data();
    size = record->bytes.size();
    typeAt = tarn::TypeCodeOffset(record->list);
  } else if (c.IconSlider) {
    // The slider has no byte record, so its head structure is viewed as raw bytes. The fixed
    // offsets 170 and 176 therefore depend on the layout of that structure.
    bytes = reinterpret_cast<const uint8_t*>(&c.IconSlider->head);
    size = sizeof c.IconSlider->head;
    typeName = SpecialTypeName;
    typeAt = 170;
    addressAt = 176;
  } else {
    return false;
  }
  row->page = std::to_string(page);
  row->name = NameOf(bytes, size);
  // A record too short for its type byte gives an empty type, and one too short for the address
  // gives "0x0000"; the row is still listed.
  row->type = typeAt < size ? typeName(bytes[typeAt]) : std::string();
  row->address = AddressText(Field16(bytes, size, addressAt));
  return true;
}

std::string ControlListWorkbook(const std::vector<std::string>& headers, const std::vector<LookRow>& rows) {
  std::string x =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<?mso-application progid=\"Excel.Sheet\"?>\n"
      "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
      "<Worksheet ss:Name=\"Sheet1\">\n<Table>\n<Row ss:Index=\"1\"/>\n";
  // Reads exactly four cells, so the pointer must lead to an array of at least four strings.
  auto line = [&x](int index, const std::string* cells) {
    x += "<Row ss:Index=\"" + std::to_string(index) + "\">";
    for (int c = 0; c < 4; ++c) x += "<Cell><Data ss:Type=\"String\">" + Escaped(cells[c]) + "</Data></Cell>";
    x += "</Row>\n";
  };
  std::string head[4];
  // Missing headers stay empty and those past the fourth are ignored.
  for (size_t i = 0; i < 4 && i < headers.size(); ++i) head[i] = headers[i];
  line(2, head);
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string cells[4] = {rows[i].page, rows[i].name, rows[i].type, rows[i].address};
    // Rows 1 and 2 are taken by the blank row and the headers, so the first entry goes to row 3.
    line(static_cast<int>(i) + 3, cells);
  }
  x += "</Table>\n</Worksheet>\n</Workbook>\n";
  return x;
}

TFormLook::TFormLook(TComponent* owner) : TForm(owner, "FormLook") {
  SetCaption("查看控件");
  SetClientWidth(520);
  SetClientHeight(480);
  SetPosition(poScreenCenter);
  ListView1 = new THtmlView(this, "ListView1");
  ListView1->SetBounds(8, 8, 504, 420);
  Button1 = new TButton(this, "Button1");
  Button1->SetCaption("生成表格");
  Button1->SetBounds(400, 440, 100, 28);
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  RadioButton1 = new TRadioButton(this, "RadioButton1");
  RadioButton1->SetCaption("按页面生成");
  RadioButton1->SetBounds(16, 444, 120, 20);
  RadioButton2 = new TRadioButton(this, "RadioButton2");
  RadioButton2->SetCaption("按地址生成");
  RadioButton2->SetBounds(150, 444, 120, 20);
  RadioButton2->SetVisible(false);
  OnShow = [this](TObject* s) { FormShow(s); };
  // Draws the heading row at once, with Rows still empty.
  ShowRows();
}

void TFormLook::ShowControlList() {
  FillControlList();
  ShowModal();
  // FillControlList only appends, so without this the next showing would list the controls twice.
  ClearControlList();
}

void TFormLook::FillControlList() {
  if (EditorHost()) {
    const auto& pages = EditorHost()->PageVector;
    for (size_t p = 0; p < pages.size(); ++p) {
      // An empty page slot is skipped but still counts, so page numbers remain positions in
      // PageVector, starting at 0.
      if (!pages[p]) continue;
      for (const TMyImage* c : pages[p]->Controls) {
        LookRow row;
        if (c && ControlListRow(*c, static_cast<int>(p), &row)) Rows.push_back(std::move(row));
      }
    }
  }
  ShowRows();
}

void TFormLook::ClearControlList() {
  Rows.clear();
  ShowRows();
}

// Rebuilds the whole table from Columns and Rows, so it must be called after a change to either
// for the change to be seen.
void TFormLook::ShowRows() {
  // The page and type columns blue on lime, the others black on white, with grid lines.
  static const char* const kLime = " style=\"color:#0000FF;background-color:#00FF00\"";
  std::string h = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr>";
  static const int widths[4] = {60, 120, 100, 120};
  for (int c = 0; c < 4; ++c)
    h += "<th width=\"" + std::to_string(widths[c]) + "\">" + Escaped(Columns[c]) + "</th>";
  h += "</tr>";
  for (const LookRow& r : Rows) {
    h += "<tr><td" + std::string(kLime) + ">" + Escaped(r.page) + "</td><td>" + Escaped(r.name) + "</td><td" +
         kLime + ">" + Escaped(r.type) + "</td><td>" + Escaped(r.address) + "</td></tr>";
  }
  h += "</table>";
  ListView1->SetHtml(h);
}

void TFormLook::FormShow(TObject*) {
  const int flag = EditorHost() ? EditorHost()->LanguageFlag() : 0;
  static const char* const kChinese[4] = {"页面号", "名称", "变量类型", "变量地址"};
  static const char* const kEnglish[4] = {"Page number", "Name", "Variable type", "Variable address"};
  // Other flag values keep the current headings; ApplyFormLookTexts runs afterwards and the grid
  // is redrawn last.
  if (flag == 0 || flag == 1)
    for (int c = 0; c < 4; ++c) Columns[c] = flag == 0 ? kChinese[c] : kEnglish[c];
  ApplyFormLookTexts(this);
  ShowRows();
}

void TFormLook::Button1Click(TObject*) {
  // With RadioButton1 unchecked the click does nothing.
  if (RadioButton1->Checked()) ExportToExcel();
}

std::string TFormLook::ExportPath() const {
  const bool english = EditorHost() && EditorHost()->LanguageFlag() == 1;
  // Without a host the result is the bare file name.
  const std::string folder = EditorHost() ? plat::EnsureSlash(EditorHost()->SettingsFolderPath) : std::string();
  return folder + (english ? "ControlAddress.xls" : "控件地址.xls");
}

bool TFormLook::ExportToExcel() {
  // An empty list ends here without a message, before the test for an open project.
  if (Rows.empty()) return false;
  const bool english = EditorHost() && EditorHost()->LanguageFlag() == 1;
  const std::vector<std::string> headers =
      english ? std::vector<std::string>{"Page number", "Name", "Variable type", "Variable address"}
              : std::vector<std::string>{"页面号", "名称", "变量类型", "控件地址"};
  // Tested before ExportPath is used, so that no path is built on an empty folder.
  if (!EditorHost() || EditorHost()->SettingsFolderPath.empty()) {
    ShowMessage(english ? "No project is open." : "没有打开的工程。");
    return false;
  }
  const std::string path = ExportPath();
  const std::string book = ControlListWorkbook(headers, Rows);
  std::string error;
  if (!plat::WriteFile(path, book.data(), book.size(), &error)) {
    // The error text from the file layer completes the sentence.
    ShowMessage((english ? "Cannot write " : "无法写入 ") + error);
    return false;
  }
  ShowMessage(english ? "Successful data export!" : "数据导出成功! ");
  return true;
}
