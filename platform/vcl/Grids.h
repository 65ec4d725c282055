// A grid of text cells with whole-row selection.
#pragma once
#include <string>

#include "platform/vcl/Controls.h"

class TStringGrid : public TWinControl {
 public:
  explicit TStringGrid(TWinControl* parent, const std::string& name = {});

  int ColCount() const;
  void SetColCount(int n);
  int RowCount() const;
  void SetRowCount(int n);  // new rows are blank; rows cut off are dropped
  // Empty outside the grid; setting outside the grid does nothing.
  std::string Cells(int col, int row) const;
  void SetCells(int col, int row, const std::string& text);
  int Row() const;  // the selected row, -1 for none
  void SetRow(int row);
  void SetColWidth(int col, int width);
  int ColWidth(int col) const;
  void SetDefaultRowHeight(int height);
  // The first `rows` rows and `cols` columns are headings: grey and not selectable.
  void SetFixed(int rows, int cols);
  int FixedRows() const { return fixedRows_; }

 private:
  int fixedRows_ = 0, fixedCols_ = 0;
};
