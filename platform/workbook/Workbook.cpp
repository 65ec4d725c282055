#include "platform/workbook/Workbook.h"

#include <freexl.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/fs/Fs.h"
#include "platform/workbook/CompoundCheck.h"

namespace plat {

namespace {

std::string Reason(int code) {
  switch (code) {
    case FREEXL_FILE_NOT_FOUND: return "file not found";
    case FREEXL_INSUFFICIENT_MEMORY: return "out of memory";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return "the file holds no workbook";
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_BIFF_INVALID_BOF:
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY:
    case FREEXL_CRAFTED_FILE: return "not an .xls workbook, or a damaged one";
    default: return "the workbook cannot be read (error " + std::to_string(code) + ")";
  }
}

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

std::string CellText(const WorkbookCell& cell) {
  switch (cell.kind) {
    case WorkbookCell::kEmpty: return "";
    case WorkbookCell::kInteger: return std::to_string(cell.integer);
    case WorkbookCell::kText: return cell.text;
    case WorkbookCell::kNumber: break;
  }
  if (!std::isfinite(cell.number)) return "";
  // Fifteen significant digits, as the spreadsheet shows a number in text form.
  char b[40];
  snprintf(b, sizeof b, "%.15G", cell.number);
  return b;
}

bool CellInteger(const WorkbookCell& cell, int32_t* value, std::string* error) {
  double v = 0;
  switch (cell.kind) {
    case WorkbookCell::kEmpty: *value = 0; return true;
    case WorkbookCell::kInteger: v = double(cell.integer); break;
    case WorkbookCell::kNumber: v = cell.number; break;
    case WorkbookCell::kText: {
      const char* s = cell.text.c_str();
      char* end = nullptr;
      errno = 0;
      v = std::strtod(s, &end);
      while (end && (*end == ' ' || *end == '\t')) ++end;
      if (end == s || !end || *end != '\0' || errno == ERANGE) return Fail(error, "'" + cell.text + "' is not a number");
      break;
    }
  }
  if (!std::isfinite(v)) return Fail(error, "the cell holds no finite number");
  const double r = std::nearbyint(v);  // the default rounding mode: half to even
  if (r < -2147483648.0 || r > 2147483647.0) return Fail(error, CellText(cell) + " is beyond the integer range");
  *value = int32_t(r);
  return true;
}

Workbook::~Workbook() { Close(); }

bool Workbook::Open(const std::string& path, std::string* error) {
  Close();
  const std::string real = ResolvePath(path);
  if (real.empty()) return Fail(error, "file not found");
  if (!CompoundDirectoryFits(real, error)) return false;
  const void* h = nullptr;
  const int rc = freexl_open(real.c_str(), &h);
  if (rc != FREEXL_OK) {
    if (h) freexl_close(h);
    return Fail(error, Reason(rc));
  }
  unsigned int count = 0;
  if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
    freexl_close(h);
    return Fail(error, "the workbook lists no worksheets");
  }
  handle_ = h;
  sheets_ = int(count);
  return true;
}

void Workbook::Close() {
  if (handle_) freexl_close(handle_);
  handle_ = nullptr;
  sheets_ = active_ = rows_ = columns_ = 0;
}

bool Workbook::SelectSheet(int number, std::string* error) {
  if (!handle_) return Fail(error, "no workbook is open");
  if (number < 1 || number > sheets_)
    return Fail(error, "the workbook has no sheet " + std::to_string(number) + " (it has " + std::to_string(sheets_) + ")");
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(number - 1)) != FREEXL_OK ||
      freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK)
    return Fail(error, "sheet " + std::to_string(number) + " cannot be read");
  active_ = number;
  rows_ = rows > 0x7FFFFFFFu ? 0x7FFFFFFF : int(rows);
  columns_ = columns;
  return true;
}

bool Workbook::Cell(int row, int column, WorkbookCell* out, std::string* error) const {
  *out = WorkbookCell{};
  if (!handle_ || active_ == 0) return Fail(error, "no worksheet is selected");
  if (row < 1 || column < 1)
    return Fail(error, "no cell at row " + std::to_string(row) + ", column " + std::to_string(column));
  if (row > rows_ || column > columns_) return true;
  FreeXL_CellValue v;
  if (freexl_get_cell_value(handle_, unsigned(row - 1), static_cast<unsigned short>(column - 1), &v) != FREEXL_OK)
    return true;
  switch (v.type) {
    case FREEXL_CELL_INT:
      out->kind = WorkbookCell::kInteger;
      out->integer = v.value.int_value;
      break;
    case FREEXL_CELL_DOUBLE:
      out->kind = WorkbookCell::kNumber;
      out->number = v.value.double_value;
      break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      out->kind = WorkbookCell::kText;
      out->text = v.value.text_value ? v.value.text_value : "";
      break;
    default: break;
  }
  return true;
}

}  // namespace plat
