// DGUS folder import: a folder staged by the test with pictures, both configuration files, icon,
// font and data files, checked through the run-time model it builds.
#include "emulator/core/DgusImport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "emulator/core/EmuPaths.h"
#include "emulator/core/EmuReset.h"
#include "emulator/core/PanelConfig.h"
#include "emulator/core/ProjectLoader.h"
#include "emulator/core/VarMemory.h"
#include "emulator/render/draw/IconLibrary.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "shared/project/Records.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Filler of the type-specific bytes: byte k of an entry holds 0x40 + k.
uint8_t Fill(int k) { return uint8_t(0x40 + k); }

// One expected field: 'w' n u16 from `to` <- big-endian pairs from `from`; 'b' n bytes; 'z' u16
// <- one byte; 'l' u32 <- four big-endian bytes; 'c' u16 <- the constant `from`.
struct F {
  char op;
  int to;
  int from;
  int n = 1;
};

Bytes Expect(size_t size, const Bytes& e, const std::vector<F>& fields) {
  Bytes r(size, 0);
  for (const F& f : fields) {
    for (int k = 0; k < f.n; ++k) {
      switch (f.op) {
        case 'w': tarn::PutU16(r.data(), f.to + 2 * k, uint16_t(e[f.from + 2 * k] << 8 | e[f.from + 2 * k + 1])); break;
        case 'b': r[f.to + k] = e[f.from + k]; break;
        case 'z': tarn::PutU16(r.data(), f.to, e[f.from]); break;
        case 'l':
          tarn::PutU32(r.data(), f.to,
                       uint32_t(e[f.from]) << 24 | e[f.from + 1] << 16 | e[f.from + 2] << 8 | e[f.from + 3]);
          break;
        case 'c': tarn::PutU16(r.data(), f.to, uint16_t(f.from)); break;
      }
    }
  }
  return r;
}

// ---- Touch entries ----

struct TouchCase {
  const char* name;
  int page;
  uint8_t flag;  // 0xFE, 0xFD; 0 a basic entry
  int type;
  int lines;
  uint8_t byte63;
  int kind;
  int size;
  std::vector<F> fields;  // beyond the common ones
};

Bytes TouchEntry(const TouchCase& c) {
  Bytes e(size_t(c.lines) * 16);
  for (size_t k = 16; k < e.size(); ++k) e[k] = Fill(int(k));
  e[0] = uint8_t(c.page >> 8);
  e[1] = uint8_t(c.page);
  for (int k = 2; k < 14; ++k) e[size_t(k)] = uint8_t(0x10 * c.page + k);
  if (c.flag) {
    e[14] = c.flag;
    e[15] = uint8_t(c.type);
  } else {
    e[14] = 0x12;
    e[15] = 0x34;
  }
  if (c.lines == 4) e[63] = c.byte63;
  return e;
}

Bytes ExpectTouch(const TouchCase& c) {
  const Bytes e = TouchEntry(c);
  std::vector<F> fields = {{'w', 0, 0, 5}, {'w', 166, 10}, {'w', 168, 12}, {'c', 170, c.kind},
                           {'c', 172, c.flag == 0xFE ? 1 : 0}};
  fields.insert(fields.end(), c.fields.begin(), c.fields.end());
  return Expect(size_t(c.size), e, fields);
}

// The kinds the touch file converts, in file order.
const std::vector<TouchCase>& TouchCases() {
  static const std::vector<TouchCase> cases = {
      {"basic", 0, 0, 0, 1, 0, 15, 194, {{'c', 172, 0}, {'w', 178, 14}}},
      {"type 0", 0, 0xFE, 0, 4, 0, 0, 232,
       {{'w', 174, 17}, {'z', 176, 19}, {'b', 178, 20}, {'b', 179, 21}, {'w', 180, 22}, {'w', 182, 24},
        {'w', 184, 26}, {'b', 186, 28}, {'b', 187, 29}, {'b', 188, 30}, {'b', 189, 31}, {'b', 191, 33},
        {'w', 192, 34, 7}, {'b', 207, 49}, {'l', 208, 50}, {'l', 212, 54}, {'b', 216, 58},
        {'w', 218, 59}, {'w', 220, 61}}},
      {"type 1", 2, 0xFD, 1, 3, 0, 1, 200, {{'w', 174, 17}, {'z', 176, 19}, {'w', 178, 20, 6}, {'w', 192, 33}}},
      {"type 2", 2, 0xFE, 2, 2, 0, 2, 196,
       {{'w', 174, 17}, {'z', 176, 19}, {'b', 178, 20}, {'b', 179, 21}, {'w', 180, 22}, {'w', 182, 24},
        {'w', 184, 26}, {'b', 186, 28}}},
      {"type 3", 2, 0xFE, 3, 2, 0, 3, 200, {{'w', 174, 17}, {'b', 178, 19}, {'w', 180, 20, 6}}},
      {"type 4", 3, 0xFE, 4, 3, 0, 4, 212,
       {{'c', 172, 0}, {'w', 178, 20}, {'w', 180, 22}, {'w', 182, 24}, {'b', 184, 26, 4}, {'w', 188, 30},
        {'w', 192, 33, 6}}},
      {"type 5", 3, 0xFD, 5, 2, 0, 5, 194, {{'w', 174, 17}, {'z', 176, 19}, {'w', 178, 20}}},
      {"type 6", 3, 0xFE, 6, 4, 1, 6, 220,
       {{'w', 174, 17}, {'z', 176, 19}, {'b', 178, 20, 5}, {'w', 184, 25}, {'w', 186, 27}, {'w', 188, 29},
        {'b', 190, 31}, {'w', 192, 33}, {'w', 194, 35}, {'b', 196, 37}, {'w', 198, 38, 5}, {'w', 210, 49},
        {'w', 212, 51}, {'b', 214, 53}}},
      {"type 6, byte 63 = 2", 3, 0xFE, 6, 4, 2, 153, 228,
       {{'w', 174, 17}, {'z', 176, 19}, {'b', 178, 20, 6}, {'w', 184, 26}, {'w', 186, 28}, {'b', 188, 30},
        {'b', 189, 31}, {'w', 192, 33, 6}, {'b', 204, 45}, {'b', 206, 47}, {'w', 208, 49, 7}, {'b', 222, 63}}},
      {"type 7", 5, 0xFE, 7, 2, 0, 7, 204, {{'b', 178, 17}, {'b', 179, 18, 14}}},
      {"type 8", 5, 0xFE, 8, 3, 0, 8, 208,
       {{'b', 178, 17}, {'w', 180, 18}, {'w', 182, 20}, {'b', 185, 23}, {'b', 187, 25}, {'w', 188, 26},
        {'w', 190, 28}, {'b', 193, 31}, {'b', 195, 33}, {'w', 196, 34}, {'w', 198, 36}, {'b', 201, 39}}},
      {"type 9", 5, 0xFD, 9, 3, 0, 9, 200,
       {{'w', 174, 17}, {'z', 182, 19}, {'w', 178, 20}, {'w', 180, 22}, {'w', 184, 24, 4}, {'w', 192, 33},
        {'w', 194, 35}}},
  };
  return cases;
}

Bytes Line(std::initializer_list<uint8_t> head) {
  Bytes l(16, 0x33);
  std::copy(head.begin(), head.end(), l.begin());
  return l;
}

void Add(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

// A skipped line, every case (an unknown type 12 on page 3 before the type 6 entries), a line of
// page 255 that ends the file and an entry behind it.
Bytes FixtureTouchFile() {
  Bytes f = Line({0xFE, 0x01});
  for (const TouchCase& c : TouchCases()) {
    if (c.kind == 6) Add(f, Line({0x00, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFE, 12}));
    Add(f, TouchEntry(c));
  }
  Add(f, Line({0x00, 0xFF}));
  Add(f, Line({0x00, 0x07}));
  return f;
}

// ---- Display entries ----

struct DisplayCase {
  const char* name;
  uint8_t kind;  // byte 1
  uint16_t vp;
  int recordKind;
  int size;
  std::vector<F> fields;  // beyond the common ones
};

Bytes DisplayEntry(uint8_t b0, uint8_t kind, uint16_t sp, uint16_t vp) {
  Bytes e(32);
  for (int k = 8; k < 32; ++k) e[size_t(k)] = Fill(k);
  e[0] = b0;
  e[1] = kind;
  e[2] = uint8_t(sp >> 8);
  e[3] = uint8_t(sp);
  e[4] = 0x77;
  e[5] = 0x77;
  e[6] = uint8_t(vp >> 8);
  e[7] = uint8_t(vp);
  return e;
}

const std::vector<DisplayCase>& DisplayCases() {
  static const std::vector<DisplayCase> cases = {
      {"kind 0", 0, 0x2000, 0, 198, {{'w', 180, 8, 6}, {'b', 192, 20}, {'b', 193, 21}}},
      {"kind 1", 1, 0x2001, 1, 200, {{'w', 180, 8, 8}, {'b', 196, 24}, {'b', 197, 25}}},
      {"kind 2", 2, 0x2002, 2, 204, {{'w', 180, 8, 6}, {'b', 192, 20, 5}}},
      {"kind 3", 3, 0x2003, 3, 192, {{'w', 180, 8}, {'w', 182, 10}, {'w', 184, 12}, {'b', 186, 14, 6}}},
      {"kind 4", 4, 0x2004, 4, 188, {{'w', 182, 8}, {'w', 184, 10}, {'z', 186, 12}}},
      {"kind 5", 5, 0x2005, 5, 208,
       {{'w', 180, 8, 9}, {'b', 198, 26}, {'b', 199, 27}, {'b', 200, 28}, {'w', 2, 14}, {'w', 4, 16}}},
      {"kind 6", 6, 0x2006, 6, 204,
       {{'w', 180, 8}, {'w', 182, 10}, {'b', 184, 12}, {'b', 185, 13}, {'w', 186, 14}, {'w', 188, 16, 7}}},
      {"kind 16", 16, 0x2010, 16, 238,
       {{'w', 180, 8}, {'w', 182, 10}, {'w', 184, 12}, {'b', 186, 14, 7}, {'b', 193, 21, 11}}},
      {"kind 17", 17, 0x2011, 17, 204, {{'w', 180, 8, 8}, {'b', 196, 24, 6}, {'b', 202, 31}}},
      {"kind 18, byte 7 = 1", 18, 0x3001, 146, 204, {{'c', 166, 0x5A92}, {'w', 180, 8, 11}, {'b', 202, 30}}},
      {"kind 18", 18, 0x3000, 18, 220,
       {{'w', 180, 8}, {'w', 182, 10}, {'w', 184, 12}, {'b', 186, 14}, {'b', 187, 15}, {'b', 188, 16, 16}}},
      {"kind 20", 20, 0x2020, 20, 192, {{'w', 2, 14, 4}, {'b', 179, 8, 4}, {'w', 184, 12}, {'b', 186, 22, 6}}},
      {"kind 32", 32, 0x2032, 32, 190, {{'w', 2, 8, 4}, {'w', 180, 16, 4}, {'b', 188, 24}, {'b', 189, 25}}},
      {"kind 33", 33, 0x2033, 33, 184, {{'w', 2, 8, 4}, {'b', 179, 16, 5}}},
      {"kind 34", 34, 0x2034, 34, 204, {{'b', 179, 8, 6}, {'w', 186, 14, 6}, {'b', 198, 26, 6}}},
      {"kind 37", 37, 0x2037, 37, 186, {{'w', 180, 8}, {'w', 182, 10}, {'z', 184, 12}}},
  };
  return cases;
}

Bytes ExpectDisplay(const DisplayCase& c, int page, uint16_t sp) {
  const Bytes e = DisplayEntry(0x5A, c.kind, sp, c.vp);
  std::vector<F> fields = {{'c', 0, page}, {'w', 166, 0}, {'w', 168, 2}, {'w', 172, 6}};
  fields.insert(fields.end(), c.fields.begin(), c.fields.end());
  return Expect(size_t(c.size), e, fields);
}

constexpr uint16_t kSp = 0x1000;

// Page 0: a kind-0 entry with its block at kSp, 0x00 0x5A (not a display entry), 0x5A 0x00 (kind
// 0), kind 7 (not converted), then every case; page 1 (a .jpg only) and page 2 one entry each.
Bytes FixtureVariableFile(int pages) {
  Bytes f(size_t(pages) * 64 * 32);
  auto put = [&f, pages](int page, int j, const Bytes& e) {
    if (page < pages) std::copy(e.begin(), e.end(), f.begin() + (page * 64 + j) * 32);
  };
  put(0, 0, DisplayEntry(0x5A, 0, kSp, 0x2100));
  put(0, 1, DisplayEntry(0x00, 0x5A, 0xFFFF, 0x2101));
  put(0, 2, DisplayEntry(0x5A, 0x00, 0xFFFF, 0x2102));
  put(0, 3, DisplayEntry(0x5A, 7, 0xFFFF, 0x2103));
  int j = 4;
  for (const DisplayCase& c : DisplayCases()) put(0, j++, DisplayEntry(0x5A, c.kind, 0xFFFF, c.vp));
  put(1, 5, DisplayEntry(0x5A, 0, 0xFFFF, 0x2200));
  put(2, 63, DisplayEntry(0x5A, 3, 0xFFFF, 0x2300));
  return f;
}

std::vector<const EmuRecord*> Records(GenericList list) {
  std::vector<const EmuRecord*> out;
  for (ListNode* n = list; n; n = n->next) out.push_back(static_cast<const EmuRecord*>(n->data));
  return out;
}

std::string PictureName(const EmuPage* p) {
  return std::string(p->record.pictureName, strnlen(p->record.pictureName, kPicturePathSize));
}

class DgusImportTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = std::string(TARN_TEST_OUT) + "/e8_" + testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    Clear();
    EmuSetRoot(root_);
  }
  void TearDown() override {
    EmuResetState();
    plat::DeleteTree(root_);
  }
  void Clear() {
    EmuFreeProject();
    DgusImportReset();
    ZeroVarMemory();
    PanelConfigReset();
    plat::DeleteTree(root_);
    ASSERT_TRUE(plat::CreateFolder(root_ + "tmpEmu/DWIN_SET"));
  }
  void Put(const std::string& name, const Bytes& bytes) {
    ASSERT_TRUE(plat::WriteFile(root_ + "tmpEmu/DWIN_SET/" + name, bytes));
  }
  std::string root_;
};

const std::string kTouchGbk = plat::Utf8ToGbk(kDgusTouchFile);
const std::string kVariableGbk = plat::Utf8ToGbk(kDgusVariableFile);
const std::string kHomeGbk = plat::Utf8ToGbk("3首页.bmp");

TEST_F(DgusImportTest, FolderBuildsPagesRecordsListsAndVariables) {
  Bytes image(kVarBytes + 600);
  for (size_t k = 0; k < image.size(); ++k) image[k] = uint8_t(k * 7 + 3);
  Put("0.bmp", {1});
  Put("1.jpg", {1});
  Put("2_home.bmp", {1});
  Put(kHomeGbk, {1});
  Put("12.dzk", {1});
  Put("0_font.DZK", {1});
  Put("16.HZK", {1});
  Put("5_icons.ICO", {1});
  Put("21.BIN", Bytes(64, 0xEE));
  Put("22_init.BIN", image);
  Put(kVariableGbk, FixtureVariableFile(4));
  Put(kTouchGbk, FixtureTouchFile());
  ASSERT_NE(kTouchGbk, std::string(kDgusTouchFile));

  ASSERT_EQ(ImportDwinSet(), 0);
  ASSERT_NE(g_ProjectRoot, nullptr);
  EXPECT_EQ(IsDgusProject(), 1);
  const tarn::ProjectRootRecord& root = g_ProjectRoot->record;
  EXPECT_EQ(root.pageCount, 6);  // highest touch page 5
  EXPECT_EQ(root.legacyPageCount, 4);
  EXPECT_EQ(root.version, 0);
  EXPECT_EQ(root.protocol, 0u);
  EXPECT_EQ(root.screenWidth, 0);
  ASSERT_EQ(EmuPageCount(), 6);
  EXPECT_EQ(DgusPageTableSize(), 6);

  // Pictures by number; page 1 has only 1.jpg; pages 4 and 5 come from the touch file.
  const std::string names[6] = {"tmpEmu\\DWIN_SET\\0.bmp", "", "tmpEmu\\DWIN_SET\\2_home.bmp",
                                "tmpEmu\\DWIN_SET\\" + kHomeGbk, "", ""};
  const int touchCounts[6] = {2, 0, 3, 4, 0, 3};
  const int displayCounts[6] = {2 + int(DisplayCases().size()), 0, 1, 0, 0, 0};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const EmuPage* p = EmuGetPage(i);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->record.pageNumber, i);
    EXPECT_EQ(PictureName(p), names[i]);
    EXPECT_EQ(p->picturePath, names[i].empty() ? std::string() : EmuPath(names[i]));
    EXPECT_EQ(p->record.touchCount, touchCounts[i]);
    EXPECT_EQ(int(Records(p->touchList).size()), touchCounts[i]);
    EXPECT_EQ(p->record.displayCount, displayCounts[i]);
    EXPECT_EQ(int(Records(p->displayList).size()), displayCounts[i]);
    EXPECT_EQ(p->specialList, nullptr);
  }
  EXPECT_TRUE(plat::FileExists(EmuGetPage(3)->picturePath));

  // Touch records, every converted kind, in file order across the pages.
  std::vector<const EmuRecord*> touches;
  for (int i = 0; i < 6; ++i)
    for (const EmuRecord* r : Records(EmuGetPage(i)->touchList)) touches.push_back(r);
  ASSERT_EQ(touches.size(), TouchCases().size());
  for (size_t k = 0; k < touches.size(); ++k) {
    const TouchCase& c = TouchCases()[k];
    SCOPED_TRACE(c.name);
    const EmuRecord& r = *touches[k];
    EXPECT_EQ(r.list, tarn::ControlList::Touch);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.size, c.size);
    Bytes expected = ExpectTouch(c);
    expected.resize(r.bytes.size(), 0);
    EXPECT_EQ(r.bytes, expected);
  }

  // Display records: the block entry first, 0x5A 0x00 as kind 0, then every case; 0x00 0x5A and
  // kind 7 are not there.
  const std::vector<const EmuRecord*> displays = Records(EmuGetPage(0)->displayList);
  ASSERT_EQ(displays.size(), DisplayCases().size() + 2);
  EXPECT_EQ(tarn::GetU16(displays[0]->data(), 172), 0x2100);
  EXPECT_EQ(displays[1]->kind, 0);
  EXPECT_EQ(tarn::GetU16(displays[1]->data(), 166), 0x5A00);
  for (size_t k = 0; k < DisplayCases().size(); ++k) {
    const DisplayCase& c = DisplayCases()[k];
    SCOPED_TRACE(c.name);
    const EmuRecord& r = *displays[k + 2];
    EXPECT_EQ(r.list, tarn::ControlList::Display);
    EXPECT_EQ(r.kind, c.recordKind);
    EXPECT_EQ(r.size, c.size);
    Bytes expected = ExpectDisplay(c, 0, 0xFFFF);
    expected.resize(r.bytes.size(), 0);
    EXPECT_EQ(r.bytes, expected);
  }
  EXPECT_EQ(Records(EmuGetPage(2)->displayList)[0]->kind, 3);

  // VarMemory: the 22 image cut at its end, with the block of the first display entry on top.
  Bytes expected(image.begin(), image.begin() + long(kVarBytes));
  const uint8_t* rec = displays[0]->data();
  uint8_t* block = expected.data() + 2 * kSp;
  block[0] = 0x21;
  block[1] = 0x00;
  for (int k = 0; k < 6; ++k) {
    block[2 + 2 * k] = rec[180 + 2 * k + 1];
    block[3 + 2 * k] = rec[180 + 2 * k];
  }
  block[14] = rec[192];
  block[15] = rec[193];
  Bytes memory(kVarBytes);
  ASSERT_EQ(ReadVarBytes(memory.data(), 0, kVarBytes), kVarBytes);
  EXPECT_EQ(memory, expected);
  EXPECT_EQ(ReadVarUInt16(0xFFFF), uint16_t(image[kVarBytes - 2] << 8 | image[kVarBytes - 1]));

  // Lists for the font code and the icon reader.
  std::vector<std::pair<int, std::string>> fonts;
  for (const FolderEntry& e : DgusFontList()) fonts.emplace_back(e.number, e.name);
  EXPECT_EQ(fonts, (std::vector<std::pair<int, std::string>>{{0, "0_font.DZK"}, {12, "12.dzk"}, {16, "16.HZK"}}));
  ASSERT_NE(FindIconLibFile(5), nullptr);
  EXPECT_STREQ(FindIconLibFile(5), "5_icons.ICO");
  EXPECT_EQ(FindIconLibFile(4), nullptr);
  EXPECT_EQ(DgusIconFileName(5), "5_icons.ICO");
  EXPECT_EQ(DgusIconFileName(0), "");
}

TEST_F(DgusImportTest, ResultCodesByFilesPresent) {
  enum Names { None, Gbk, Utf8, Upper };
  struct Case {
    const char* name;
    const char* picture;
    Names variable, touch;
    int result;
  } cases[] = {
      {"no picture", nullptr, Gbk, Gbk, -1},
      {"complete, GBK names", "0.bmp", Gbk, Gbk, 0},
      {"complete, UTF-8 names, .jpg pictures", "0.jpg", Utf8, Utf8, 0},
      {"upper-case extensions", "0.BMP", Upper, Upper, 0},
      {"variable file missing", "0.bmp", None, Gbk, 1},
      {"touch file missing", "0.bmp", Gbk, None, 2},
      {"both missing", "0.bmp", None, None, 3},
  };
  auto fileName = [](Names n, const char* utf8) {
    std::string s = utf8;
    if (n == Gbk) return plat::Utf8ToGbk(s);
    if (n == Upper) return s.substr(0, s.size() - 3) + "BIN";
    return s;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    if (c.picture) Put(c.picture, {1});
    Put("0.DZK", {1});
    Put("22.bin", {0xAB, 0xCD});
    if (c.variable != None) Put(fileName(c.variable, kDgusVariableFile), FixtureVariableFile(1));
    if (c.touch != None) Put(fileName(c.touch, kDgusTouchFile), Bytes(TouchEntry(TouchCases()[0])));
    EXPECT_EQ(ImportDwinSet(), c.result);
    EXPECT_EQ(g_ProjectRoot != nullptr, c.result == 0);
    EXPECT_EQ(IsDgusProject(), c.result == 0 ? 1 : 0);
    EXPECT_EQ(DgusFontList().size(), c.result == -1 ? 0u : 1u);
    EXPECT_EQ(ReadVarUInt16(0), c.result == -1 ? 0 : 0xABCD);
    // The variable file's pages stay when only the touch file is missing.
    EXPECT_EQ(g_PageTable != nullptr, c.variable != None && c.result >= 0);
    if (c.result == 0) {
      EXPECT_EQ(EmuPageCount(), 1);
      EXPECT_EQ(PictureName(EmuGetPage(0)), std::string("tmpEmu\\DWIN_SET\\") + c.picture);
      EXPECT_EQ(EmuGetPage(0)->record.touchCount, 1);
    }
  }
}

TEST_F(DgusImportTest, PageCountsFromBothFiles) {
  struct Case {
    size_t variableBytes;
    bool rcBit;
    int touchPage;
    int legacy, pageCount, table;
    int displays0, displays1;  // an entry at byte 100 × 32 of the file
  } cases[] = {
      {8192, false, 5, 4, 6, 6, 0, 1}, {8192, false, 2, 4, 3, 4, 0, 1}, {4096, false, 0, 2, 1, 2, 0, 1},
      {4096, true, 0, 1, 1, 1, 1, 0},  {4095, false, 0, 1, 1, 1, 0, 0}, {8192, true, 3, 2, 4, 4, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.variableBytes << " bytes, RC " << c.rcBit << ", touch page " << c.touchPage);
    Clear();
    if (c.rcBit) SetPanelConfigByte(kCfgRC, kCfgDgusBit);
    Put("0.bmp", {1});
    Put("1.bmp", {1});
    Bytes variable(c.variableBytes);
    const Bytes e = DisplayEntry(0x5A, 3, 0xFFFF, 0x1234);
    std::copy(e.begin(), e.end(), variable.begin() + 100 * 32);
    Put(kVariableGbk, variable);
    TouchCase t = TouchCases()[0];
    t.page = c.touchPage;
    Put(kTouchGbk, TouchEntry(t));
    ASSERT_EQ(ImportDwinSet(), 0);
    EXPECT_EQ(int(int8_t(g_ProjectRoot->record.legacyPageCount)), c.legacy);
    EXPECT_EQ(g_ProjectRoot->record.pageCount, c.pageCount);
    EXPECT_EQ(DgusPageTableSize(), c.table);
    EXPECT_EQ(EmuGetPage(0)->record.displayCount, c.displays0);
    if (c.table > 1) {
      EXPECT_EQ(g_PageTable[1].record.displayCount, c.displays1);
    }
    EXPECT_EQ(EmuGetPage(c.touchPage)->record.touchCount, 1);
  }
}

TEST_F(DgusImportTest, TouchParseStopsAndGrowsTheTable) {
  TouchCase basic = TouchCases()[0];
  TouchCase type0 = TouchCases()[1];
  TouchCase type9 = TouchCases().back();
  basic.page = type0.page = type9.page = 0;
  Bytes cut = TouchEntry(type0);
  cut.resize(32);
  TouchCase far = basic;
  far.page = 0x0300;
  struct Case {
    const char* name;
    Bytes file;
    int bound;
    std::vector<int> kinds;  // of page 0's touch list
  } cases[] = {
      {"entry cut short", TouchEntry(basic), 1, {15}},
      {"partial line", TouchEntry(basic), 1, {15}},
      {"three lines of type 9, then a line", TouchEntry(type9), 1, {9, 15}},
      {"a high page grows the table", TouchEntry(far), 0x301, {15}},
      {"page 255 ends the file", Line({0x00, 0xFF}), 0, {}},
  };
  Add(cases[0].file, cut);
  Add(cases[1].file, Bytes(10, 0x01));
  Add(cases[2].file, TouchEntry(basic));
  Add(cases[3].file, TouchEntry(basic));
  Add(cases[4].file, TouchEntry(basic));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmuFreeProject();
    int bound = -1;
    ParseDwinTouchFile(&bound, c.file.data(), c.file.size());
    EXPECT_EQ(bound, c.bound);
    EXPECT_EQ(DgusPageTableSize(), c.bound);
    std::vector<int> kinds;
    if (c.bound > 0)
      for (const EmuRecord* r : Records(g_PageTable[0].touchList)) kinds.push_back(r->kind);
    EXPECT_EQ(kinds, c.kinds);
    if (c.bound > 0) {
      EXPECT_EQ(g_PageTable[0].record.touchCount, int(c.kinds.size()));
    }
    if (c.bound > 1) {
      const EmuPage& last = g_PageTable[c.bound - 1];
      EXPECT_EQ(last.record.pageNumber, c.bound - 1);
      EXPECT_EQ(last.record.touchCount, 1);
      EXPECT_EQ(g_PageTable[1].record.pageNumber, 1);
      EXPECT_EQ(g_PageTable[1].touchList, nullptr);
    }
  }
}

TEST_F(DgusImportTest, LongPictureNameLeavesTheNameEmpty) {
  const std::string longName = "0" + std::string(120, 'p') + ".bmp";
  Put(longName, {1});
  Put(kVariableGbk, FixtureVariableFile(1));
  Put(kTouchGbk, TouchEntry(TouchCases()[0]));
  ASSERT_EQ(ImportDwinSet(), 0);
  const EmuPage* p = EmuGetPage(0);
  EXPECT_EQ(PictureName(p), "");
  EXPECT_EQ(p->picturePath, "");
  EXPECT_EQ(p->record.pictureName[sizeof p->record.pictureName - 1], 0);
}

}  // namespace
