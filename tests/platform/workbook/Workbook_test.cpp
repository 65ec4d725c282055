// Reading .xls workbooks written by the test's own writer: sheets by number, used rows, cells of
// each kind and their text and integer conversions; files that are no workbook.
#include "platform/workbook/Workbook.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/fs/Fs.h"
#include "tests/support/XlsWriter.h"

namespace {

// A folder of this run, removed at exit.
std::string Folder() {
  static const struct Dir {
    Dir() {
      char pattern[] = "/tmp/tarn-workbook-test-XXXXXX";
      path = mkdtemp(pattern) ? pattern : "";
    }
    ~Dir() {
      if (!path.empty()) plat::DeleteTree(path);
    }
    std::string path;
  } dir;
  return dir.path + "/";
}

TEST(Workbook, SheetsRowsAndCells) {
  xlstest::Sheet first;
  first.name = "Points";
  first.Text(1, 1, "名称");
  first.Number(1, 2, 42);
  first.Number(2, 2, 2.5);
  first.Number(3, 2, 1e20);
  first.Text(4, 3, " 17 ");
  xlstest::Sheet second;
  second.Number(6, 1, -3);
  const std::string path = Folder() + "Two.XLS";
  ASSERT_TRUE(xlstest::WriteWorkbook(path, {first, second}));

  plat::Workbook book;
  std::string error;
  ASSERT_TRUE(book.Open(Folder() + "two.xls", &error)) << error;  // names match without case
  EXPECT_EQ(book.SheetCount(), 2);
  EXPECT_FALSE(book.SelectSheet(3, &error));
  EXPECT_FALSE(book.SelectSheet(0, &error));
  plat::WorkbookCell cell;
  EXPECT_FALSE(book.Cell(1, 1, &cell, &error)) << "no sheet selected yet";

  ASSERT_TRUE(book.SelectSheet(1, &error)) << error;
  EXPECT_EQ(book.UsedRows(), 4);
  EXPECT_EQ(book.UsedColumns(), 3);
  const struct {
    int row, column;
    const char* text;
  } texts[] = {{1, 1, "名称"}, {1, 2, "42"}, {2, 2, "2.5"}, {3, 2, "1E+20"}, {4, 3, " 17 "}, {2, 1, ""}, {9, 9, ""}};
  for (const auto& t : texts) {
    ASSERT_TRUE(book.Cell(t.row, t.column, &cell, &error)) << t.row << "," << t.column;
    EXPECT_EQ(plat::CellText(cell), t.text) << t.row << "," << t.column;
  }
  EXPECT_FALSE(book.Cell(0, 1, &cell, &error));
  EXPECT_FALSE(book.Cell(1, 0, &cell, &error));

  ASSERT_TRUE(book.SelectSheet(2, &error));
  EXPECT_EQ(book.UsedRows(), 6);
  ASSERT_TRUE(book.Cell(6, 1, &cell, &error));
  EXPECT_EQ(plat::CellText(cell), "-3");
}

TEST(Workbook, IntegerConversions) {
  const auto number = [](double v) {
    plat::WorkbookCell c;
    c.kind = plat::WorkbookCell::kNumber;
    c.number = v;
    return c;
  };
  const auto text = [](const char* s) {
    plat::WorkbookCell c;
    c.kind = plat::WorkbookCell::kText;
    c.text = s;
    return c;
  };
  const struct {
    plat::WorkbookCell cell;
    bool ok;
    int32_t value;
  } cases[] = {
      {plat::WorkbookCell{}, true, 0}, {number(7), true, 7},      {number(2.5), true, 2},  {number(3.5), true, 4},
      {number(-1.5), true, -2},        {text("123"), true, 123},  {text(" 8 "), true, 8},  {text("12ab"), false, 0},
      {text(""), false, 0},            {number(3e9), false, 0},   {text("1e3"), true, 1000},
  };
  for (const auto& c : cases) {
    int32_t v = -99;
    std::string error;
    EXPECT_EQ(plat::CellInteger(c.cell, &v, &error), c.ok) << plat::CellText(c.cell);
    if (c.ok) EXPECT_EQ(v, c.value) << plat::CellText(c.cell);
    else EXPECT_FALSE(error.empty());
  }
}

TEST(Workbook, FilesThatAreNoWorkbook) {
  plat::Workbook book;
  std::string error;
  EXPECT_FALSE(book.Open(Folder() + "missing.xls", &error));
  EXPECT_FALSE(error.empty());
  const std::string text = Folder() + "text.xls";
  ASSERT_TRUE(plat::WriteFile(text, std::vector<uint8_t>(3000, 'x')));
  EXPECT_FALSE(book.Open(text, &error));
  // A compound file cut short.
  std::vector<uint8_t> cut = xlstest::CompoundFile(xlstest::WorkbookStream({xlstest::Sheet{}}));
  cut.resize(700);
  const std::string shortFile = Folder() + "cut.xls";
  ASSERT_TRUE(plat::WriteFile(shortFile, cut));
  EXPECT_FALSE(book.Open(shortFile, &error));
  EXPECT_FALSE(book.IsOpen());
}

}  // namespace
