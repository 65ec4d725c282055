// Reading the points of a BACnet template workbook into the main window's point table.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/mainwindow/MainForm.h"
#include "editor/dialogs/SheetHelpers.h"
#include "editor/dialogs/VApplication.h"
#include "editor/resources/GetBACNet.h"
#include "platform/fs/Fs.h"
#include "platform/workbook/Workbook.h"

namespace {

using tarn::BacnetSettings;

// The three vectors run in parallel: the same index in each belongs to the same sheet row.
struct TPointRows {
  std::vector<std::string> names, ids, types;
  int first = 0;
  int instance = 0;
};

// The rows of one template read whole, so a failure part way changes nothing.
bool ReadPoints(const std::string& path, const BacnetSettings& s, int entry, TPointRows& out, std::string* error) {
  plat::Workbook book;
  if (!book.Open(path, error) || !book.SelectSheet(s.EntryByte(entry, BacnetSettings::kSheet), error)) return false;
  // The used rows bound the loop below; a first row beyond them gives empty lists, which still
  // counts as success.
  const int last = book.UsedRows();
  const int commandColumn = s.EntryByte(entry, BacnetSettings::kCommandColumn);
  const int idColumn = s.EntryByte(entry, BacnetSettings::kIdColumn);
  const int typeColumn = s.EntryByte(entry, BacnetSettings::kTypeColumn);
  out.first = s.EntryByte(entry, BacnetSettings::kFirstRow);
  plat::WorkbookCell cell;
  // The instance number stands in a single cell outside the loop. If it cannot be read as an
  // integer, the whole template is refused before any row is read.
  if (!book.Cell(s.EntryByte(entry, BacnetSettings::kInstanceRow), s.EntryByte(entry, BacnetSettings::kInstanceColumn),
                 &cell, error))
    return false;
  int32_t instance = 0;
  if (!plat::CellInteger(cell, &instance, error)) return false;
  out.instance = instance;
  // Rows beyond the table's capacity are left out without an error.
  for (int r = out.first; r <= last && int(out.names.size()) < TMainForm::kBacnetRows; ++r) {
    std::string texts[3];
    const int columns[3] = {commandColumn, idColumn, typeColumn};
    for (int c = 0; c < 3; ++c) {
      if (!book.Cell(r, columns[c], &cell, error)) return false;
      texts[c] = plat::CellText(cell);
    }
    out.names.push_back(std::move(texts[0]));
    out.ids.push_back(std::move(texts[1]));
    out.types.push_back(std::move(texts[2]));
  }
  return true;
}

}  // namespace

void TMainForm::LoadBacnetPointList(const std::string& templatePath, TComboBox* pointList, TEdit* instanceEdit) {
  if (!ProjectRootRecord || ProjectRootRecord->record.protocol != 2 || templatePath.empty() || !GetBACNet) return;
  const bool en = LanguageFlag() == 1;
  // Each template is read with its own parse entry.
  const int listed = GetBACNet->TemplateIndexOf(templatePath);
  // A template that is not listed falls back to the settings of entry 0.
  const int entry = listed >= 0 ? listed : 0;
  // Only the file name of the template path is used: "D:\x\a.xls" is looked for as
  // "Tarn_BACNet/a.xls" in the settings folder.
  const std::string workbook =
      plat::EnsureSlash(SettingsFolderPath) + "Tarn_BACNet/" + plat::FileNameOf(plat::ToSlashes(templatePath));
  if (!plat::FileExists(workbook)) {
    if (VApplication)
      VApplication->ShowMsg(en ? "Please put the BACNet protocol file into the software location first."
                               : "请先将BACNet协议文件文件放入软件位置。",
                            en ? "tips" : "文件提示", 0);
    return;
  }
  const BacnetSettings& s = GetBACNet->Settings;
  // Refused only when both columns are 0; one of them set is enough to go on.
  if (s.EntryByte(entry, BacnetSettings::kCommandColumn) == 0 && s.EntryByte(entry, BacnetSettings::kTypeColumn) == 0) {
    if (VApplication)
      VApplication->ShowMsg(en ? "Parameter neet set correct！" : "参数必须设定正确，才能解析！", en ? "Tips" : "提醒", 0);
    return;
  }
  TPointRows rows;
  std::string error;
  if (!ReadPoints(workbook, s, entry, rows, &error)) {
    MessageBox(workbook + ": " + error, "Error", mbOK);
    return;
  }
  // The members change only from here on, after the whole sheet was read, so a failed read leaves
  // the previous points in place. The row count must match the three columns stored with it.
  BacnetPointRows = int(rows.names.size());
  BacnetPointTable[0] = std::move(rows.names);
  BacnetPointTable[1] = std::move(rows.ids);
  BacnetPointTable[2] = std::move(rows.types);
  BacnetFirstDataRow = rows.first;
  BacnetInstanceValue = rows.instance;
  if (instanceEdit) instanceEdit->SetText(std::to_string(BacnetInstanceValue));
  // Both controls are optional; the table is filled without them too.
  if (pointList) {
    pointList->Items()->Clear();
    for (const std::string& name : BacnetPointTable[0]) pointList->Items()->Add(name);
  }
}

// Finds the row whose id equals `first` and whose type equals `second`. The result is a 0-based
// position in the point table, not a sheet row; -1 means none, and an id of 0 is never searched
// for.
int TMainForm::FindBacnetPointIndex(int first, int second) {
  if (first == 0) return -1;
  const int rows = std::min(BacnetPointRows, kBacnetRows);
  for (int row = 0; row < rows; ++row) {
    const auto cell = [&](int column) -> const std::string& {
      static const std::string empty;
      const auto& c = BacnetPointTable[column];
      // A column shorter than the row count reads as empty text instead of running past its end.
      return static_cast<size_t>(row) < c.size() ? c[static_cast<size_t>(row)] : empty;
    };
    const std::string& a = cell(1);
    const std::string& b = cell(2);
    // Half-filled rows are passed over without a message.
    if (a.empty() || b.empty()) continue;
    int va = 0, vb = 0;
    // The first filled row that is not numeric ends the search with a message, even if a later row
    // would match.
    if (!ParseDecimalText(a, &va) || !ParseDecimalText(b, &vb)) {
      MessageBox("'" + (ParseDecimalText(a, &va) ? b : a) + "' is not a valid integer value.",
                 "Error", mbOK);
      return -1;
    }
    if (va == first && vb == second) return row;
  }
  return -1;
}
