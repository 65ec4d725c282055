// Reading .xls workbooks written by the test's own writer: sheets by number, used rows, cells of
// each kind and their text and integer conversions; files that are no workbook.
#include "platform/workbook/Workbook.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <vector>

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

namespace {

// The directory of xlstest::CompoundFile: its entries follow the allocation table and the stream.
size_t DirectoryAt(const std::vector<uint8_t>& file) {
  const uint32_t dir = uint32_t(file[0x30]) | uint32_t(file[0x31]) << 8 | uint32_t(file[0x32]) << 16 | uint32_t(file[0x33]) << 24;
  return (size_t(dir) + 1) * 512;
}

// A directory entry's name is read with the length the entry gives: one past its 64-byte field is
// refused before the workbook is read, one that fills it is read; a directory chain that leaves
// the file or runs in a circle is refused too.
TEST(Workbook, DirectoryEntriesMustFitTheirFields) {
  xlstest::Sheet sheet;
  sheet.Text(1, 1, "点名");
  const std::vector<uint8_t> good = xlstest::CompoundFile(xlstest::WorkbookStream({sheet}));
  const size_t dir = DirectoryAt(good);
  ASSERT_EQ(good.size(), dir + 512);
  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
    bool opens;
    const char* error;
  } cases[] = {
      {"unchanged", 0, {}, true, ""},
      {"an empty entry of 64 name bytes", dir + 2 * 128 + 0x40, {64, 0}, true, ""},
      {"an empty entry of 65 name bytes", dir + 2 * 128 + 0x40, {65, 0}, false, "the workbook's directory names an entry longer than its field"},
      {"an empty entry of 65535 name bytes", dir + 3 * 128 + 0x40, {0xFF, 0xFF}, false, "the workbook's directory names an entry longer than its field"},
      {"the directory past the file's end", 0x30, {0x00, 0x10, 0, 0}, false, "the workbook's directory is damaged"},
      {"the directory's chain back to itself", 0, {}, false, "the workbook's directory is damaged"},
      {"more table sectors than the file holds", 0x2C, {0xFF, 0xFF, 0, 0}, false, "the workbook's allocation table is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> file = good;
    for (size_t i = 0; i < c.bytes.size(); ++i) file[c.at + i] = c.bytes[i];
    if (std::string(c.what) == "the directory's chain back to itself") {
      // The table entry of the directory's sector names that sector again (table sector 0).
      const uint32_t dirSector = uint32_t(dir / 512 - 1);
      for (int b = 0; b < 4; ++b) file[512 + 4 * dirSector + size_t(b)] = uint8_t(dirSector >> (8 * b));
    }
    const std::string path = Folder() + "directory.xls";
    ASSERT_TRUE(plat::WriteFile(path, file));
    plat::Workbook book;
    std::string error;
    EXPECT_EQ(book.Open(path, &error), c.opens) << error;
    if (c.opens) {
      plat::WorkbookCell cell;
      ASSERT_TRUE(book.SelectSheet(1, &error)) << error;
      ASSERT_TRUE(book.Cell(1, 1, &cell, &error)) << error;
      EXPECT_EQ(cell.text, "点名");
    } else {
      EXPECT_EQ(error, c.error);
      EXPECT_FALSE(book.IsOpen());
    }
  }
}

}  // namespace

namespace {

// The processes of this test program's children named `name` (from /proc).
std::vector<int> ChildrenNamed(const std::string& name) {
  std::vector<int> found;
  for (const std::string& entry : plat::ListFolder("/proc/", "*", true)) {
    if (entry.empty() || entry.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat("/proc/" + entry + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 >= line.size()) continue;
    const std::string comm = line.substr(open + 1, close - open - 1);
    const int parent = std::atoi(line.c_str() + close + 4);  // ") S <ppid>"
    if (comm == name && parent == int(getpid())) found.push_back(std::stoi(entry));
  }
  return found;
}

// The workbook is read by a process of its own: while it is open one reader runs; when that
// reader dies (as a damaged file can make it), the next call fails with the reason and the
// workbook is closed, and this program goes on; closing ends the reader.
TEST(Workbook, AReaderThatStopsFailsTheCallNotTheCaller) {
  xlstest::Sheet sheet;
  sheet.Text(1, 1, "点名");
  sheet.Number(2, 1, 7);
  const std::string path = Folder() + "reader.xls";
  ASSERT_TRUE(xlstest::WriteWorkbook(path, {sheet}));
  plat::Workbook book;
  std::string error;
  ASSERT_TRUE(book.Open(path, &error)) << error;
  ASSERT_TRUE(book.SelectSheet(1, &error)) << error;
  plat::WorkbookCell cell;
  ASSERT_TRUE(book.Cell(2, 1, &cell, &error)) << error;
  EXPECT_EQ(plat::CellText(cell), "7");
  const std::vector<int> readers = ChildrenNamed("tarnXlsRead");
  ASSERT_EQ(readers.size(), 1u);
  ASSERT_EQ(::kill(readers[0], SIGKILL), 0);
  EXPECT_FALSE(book.Cell(1, 1, &cell, &error));
  EXPECT_EQ(error, "the workbook reader stopped: the file is damaged or cannot be read");
  EXPECT_FALSE(book.IsOpen());
  EXPECT_TRUE(ChildrenNamed("tarnXlsRead").empty());  // the dead reader was reaped
  // Opened again, it reads; closed, its reader is gone.
  ASSERT_TRUE(book.Open(path, &error)) << error;
  ASSERT_TRUE(book.SelectSheet(1, &error)) << error;
  ASSERT_TRUE(book.Cell(1, 1, &cell, &error)) << error;
  EXPECT_EQ(cell.text, "点名");
  EXPECT_EQ(ChildrenNamed("tarnXlsRead").size(), 1u);
  book.Close();
  EXPECT_TRUE(ChildrenNamed("tarnXlsRead").empty());
}

}  // namespace
