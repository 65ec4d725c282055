// The control list: every control of every page with its variable type and address, and its
// export as a workbook in the project's settings folder.
#pragma once
#include <string>
#include <vector>

#include "platform/vcl/HtmlView.h"
#include "platform/vcl/Vcl.h"

class TMyImage;

// One row of the list: page number, control name, type name, "0x" + 4 hex digits.
struct LookRow {
  std::string page, name, type, address;
  bool operator==(const LookRow&) const = default;
};

// The row of one control of page `page`; false for a control without any record.
bool ControlListRow(const TMyImage& control, int page, LookRow* row);
// The type name of a kind in each group; empty for a kind the group does not name.
std::string TouchTypeName(int kind);
std::string DisplayTypeName(int kind);
std::string SpecialTypeName(int kind);

// The workbook text of the rows under the four headers: row 1 empty, headers in row 2, the
// rows from row 3, columns 1 to 4.
std::string ControlListWorkbook(const std::vector<std::string>& headers, const std::vector<LookRow>& rows);

class TFormLook : public TForm {
 public:
  explicit TFormLook(TComponent* owner);

  // What the main window's menu item and tool button do: fill, show modally, empty.
  void ShowControlList();

  // Appends the rows of the open project.
  void FillControlList();
  void ClearControlList();
  void FormShow(TObject* sender);
  void Button1Click(TObject* sender);
  // Writes the workbook into the project's settings folder and reports it; nothing for an
  // empty list. False when nothing was written.
  bool ExportToExcel();
  // The path ExportToExcel writes for the current language.
  std::string ExportPath() const;

  std::vector<LookRow> Rows;
  std::string Columns[4] = {"页数", "名称", "变量类型", "变量地址"};

  THtmlView* ListView1;  // the rows as a grid
  TButton* Button1;
  TRadioButton *RadioButton1, *RadioButton2;

 private:
  void ShowRows();
};

extern TFormLook* FormLook;
