/*
 * Implements a grid of text cells on top of a QTableWidget, which starts at 5 by 5 cells and is
 * handed to the base constructor, so the methods get it back through Widget(). Cell text lives in
 * the table, while the heading counts live in the grid object. Those counts are read when a cell
 * is written, so SetFixed has to come before SetCells for the headings to get their look.
 */
#include "platform/vcl/Grids.h"

#include <QHeaderView>
#include <QTableWidget>

#include "platform/vcl/VclPrivate.h"

namespace {

QTableWidget* NewTable() {
  vcl::EnsureApplication();
  auto* t = new QTableWidget();
  t->resize(320, 120);
  t->horizontalHeader()->hide();
  t->verticalHeader()->hide();
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setColumnCount(5);
  t->setRowCount(5);
  return t;
}

}  // namespace

TStringGrid::TStringGrid(TWinControl* parent, const std::string& name)
    : TWinControl(parent, parent, NewTable(), name) {}

static QTableWidget* Table(const TStringGrid* g) { return static_cast<QTableWidget*>(g->Widget()); }

int TStringGrid::ColCount() const { return Table(this)->columnCount(); }
// A count below 1 is raised to 1, so SetColCount(0) leaves one column.
void TStringGrid::SetColCount(int n) { Table(this)->setColumnCount(n < 1 ? 1 : n); }
int TStringGrid::RowCount() const { return Table(this)->rowCount(); }
void TStringGrid::SetRowCount(int n) { Table(this)->setRowCount(n < 1 ? 1 : n); }

// Callers give the column first, Qt wants the row first. A cell never written has no item and
// reads as empty, like one outside the grid.
std::string TStringGrid::Cells(int col, int row) const {
  const QTableWidgetItem* item = Table(this)->item(row, col);
  return item ? item->text().toStdString() : std::string();
}

void TStringGrid::SetCells(int col, int row, const std::string& text) {
  QTableWidget* t = Table(this);
  if (col < 0 || row < 0 || col >= t->columnCount() || row >= t->rowCount()) return;
  // A fresh item is made on each write; setItem hands it to the table, which deletes the one it
  // replaces.
  auto* item = new QTableWidgetItem(QString::fromStdString(text));
  // With SetFixed(1, 0), column 2 of row 0 turns grey and that of row 1 stays plain.
  if (row < fixedRows_ || col < fixedCols_) {
    item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    item->setBackground(QColor(224, 224, 224));
  }
  t->setItem(row, col, item);
}

int TStringGrid::Row() const { return Table(this)->currentRow(); }

void TStringGrid::SetRow(int row) {
  QTableWidget* t = Table(this);
  // A row outside the grid, such as -1, clears the current cell, and Row() then returns -1.
  if (row >= 0 && row < t->rowCount())
    t->selectRow(row);
  else
    t->setCurrentCell(-1, -1);
}

void TStringGrid::SetColWidth(int col, int width) { Table(this)->setColumnWidth(col, width); }
int TStringGrid::ColWidth(int col) const { return Table(this)->columnWidth(col); }
void TStringGrid::SetDefaultRowHeight(int height) { Table(this)->verticalHeader()->setDefaultSectionSize(height); }
// Cells already written keep their look until SetCells writes them again.
void TStringGrid::SetFixed(int rows, int cols) {
  fixedRows_ = rows;
  fixedCols_ = cols;
}
