// Reading the worksheets of an .xls workbook (the binary spreadsheet format), in place of the
// spreadsheet application's automation: a sheet is chosen by number, its used rows counted, and
// cells read by 1-based row and column. The workbook is opened by a reader program of its own
// (tarnXlsRead beside the running program), so a damaged file cannot harm the caller: when the
// reader stops, the call fails and the workbook is closed.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

struct WorkbookCell {
  enum Kind { kEmpty, kInteger, kNumber, kText } kind = kEmpty;
  int64_t integer = 0;
  double number = 0;
  std::string text;  // UTF-8; dates and times come as text too
};

// A cell as the automation's text conversion gives it: numbers in their shortest decimal form,
// an empty cell as "".
std::string CellText(const WorkbookCell& cell);
// A cell as an integer: numbers rounded half to even, a text that holds a number read as one,
// an empty cell 0. False (with *error) for a text that is not a number or a value beyond 32 bits.
bool CellInteger(const WorkbookCell& cell, int32_t* value, std::string* error);

class Workbook {
 public:
  Workbook() = default;
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  // False with the reason in *error when the file is missing or not a readable workbook.
  bool Open(const std::string& path, std::string* error);
  void Close();
  bool IsOpen() const { return socket_ >= 0; }
  int SheetCount() const { return sheets_; }
  // Makes sheet `number` (1-based) the active one; false with *error when there is none.
  bool SelectSheet(int number, std::string* error);
  // Rows and columns of the active sheet's used range, counted from row and column 1.
  int UsedRows() const { return rows_; }
  int UsedColumns() const { return columns_; }
  // A cell of the active sheet; cells beyond the used range are empty. False with *error when
  // the row or column is below 1, no sheet is active or the reader stopped.
  bool Cell(int row, int column, WorkbookCell* out, std::string* error);

 private:
  bool Ask(const std::string& request, std::string* error);
  bool Receive(void* out, size_t count, std::string* error);
  bool ReceiveText(std::string* out, std::string* error);
  bool Lost(std::string* error);

  int socket_ = -1;  // the conversation with the reader
  int pid_ = -1;     // the reader's process
  int sheets_ = 0;
  int active_ = 0;  // 1-based, 0 none
  int rows_ = 0;
  int columns_ = 0;
};

}  // namespace plat
