// DGUS folder import: a folder staged by the test with pictures, both configuration files, icon,
// font and data files, checked through the run-time model it builds.
#include "emulator/project/DgusImport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "emulator/state/EmuPaths.h"
#include "emulator/runtime/EmuReset.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/state/VarMemory.h"
#include "emulator/project/IconLibrary.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "shared/project/Records.h"
#include "tests/support/RecordLayout.h"

namespace {

using Bytes = std::vector<uint8_t>;
using namespace layout;

// Filler of the type-specific bytes: byte k of an entry holds 0x40 + k.
uint8_t Fill(int k) { return uint8_t(0x40 + k); }

// One expected field: 'w' n u16 from `to` <- big-endian pairs from `from`; 'b' n bytes; 'z' u16
// <- one byte; 'l' u32 <- four big-endian bytes; 'c' u16 <- the constant `from`.
struct F {
  char op;
  int to;
  int from;
  // Repeats advance the offsets only for 'w' (by two bytes) and 'b' (by one). The other operations
  // ignore the repeat index, so they are used with 1.
  int n = 1;
};

// Bytes that no field names stay 0, so a converter that copies something extra fails the
// comparison. Fields are applied in order and a later one overwrites an earlier one, which lets a
// case override a common field.
Bytes Expect(size_t size, const Bytes& e, const std::vector<F>& fields) {
  Bytes r(size, 0);
  for (const F& f : fields) {
    for (int k = 0; k < f.n; ++k) {
      switch (f.op) {
        // With entry bytes 0x51 and 0x52 the record gets the value 0x5152, stored by PutU16 in the
        // record's own byte order.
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
  // Length of the entry in the file, in lines of 16 bytes. A wrong length would make the parser
  // read the next entry from the wrong place.
  int lines;
  // Used only by four-line entries. For type 6 it selects the record: 1 gives kind 6 and 2 gives
  // kind 153.
  uint8_t byte63;
  // The kind of the record expected from the import, which can differ from the type byte: a basic
  // entry becomes 15.
  int kind;
  int size;
  std::vector<F> fields;  // beyond the common ones
};

Bytes TouchEntry(const TouchCase& c) {
  Bytes e(size_t(c.lines) * 16);
  // Every byte after the first line has a value tied to its position, so a field read from a wrong
  // offset shows. Byte 17 holds 0x51 and byte 18 holds 0x52.
  for (size_t k = 16; k < e.size(); ++k) e[k] = Fill(int(k));
  e[0] = uint8_t(c.page >> 8);
  e[1] = uint8_t(c.page);
  // The page number is mixed in, so entries of different pages differ in these bytes: byte 2 is
  // 0x22 on page 2 and 0x32 on page 3.
  for (int k = 2; k < 14; ++k) e[size_t(k)] = uint8_t(0x10 * c.page + k);
  if (c.flag) {
    e[14] = c.flag;
    e[15] = uint8_t(c.type);
  } else {
    // Byte 14 is neither 0xFE nor 0xFD, which makes this a basic entry. The two bytes are then its
    // key value, 0x1234.
    e[14] = 0x12;
    e[15] = 0x34;
  }
  // Replaces the filler 0x7F, so that a type 6 entry carries a defined selector.
  if (c.lines == 4) e[63] = c.byte63;
  return e;
}

Bytes ExpectTouch(const TouchCase& c) {
  const Bytes e = TouchEntry(c);
  // The first five words, page included, go over as one run. Flag 0xFE turns the automatic upload
  // on and 0xFD leaves it off. Type 4 has 0xFE too, but its own field sets the upload back to 0,
  // so the case fields must come after these.
  std::vector<F> fields = {{'w', place::page, 0, 5}, {'w', touch::targetPage, 10}, {'w', touch::pressEffect, 12},
                           {'c', touch::typeCode, c.kind}, {'c', touch::autoUpload, c.flag == 0xFE ? 1 : 0}};
  fields.insert(fields.end(), c.fields.begin(), c.fields.end());
  return Expect(size_t(c.size), e, fields);
}

// The kinds the touch file converts, in file order.
const std::vector<TouchCase>& TouchCases() {
  // Keep the pages in ascending order: the folder test collects records page by page and compares
  // them with this table by index. Other tests take the first case as the basic entry, the second
  // as type 0 and the last as type 9. Bytes 16, 32 and 48, the first of each further line, are not
  // mapped by any case, which is why runs of fields stop at 31 or 47 and go on at 33 or 49.
  static const std::vector<TouchCase> cases = {
      {"basic", 0, 0, 0, 1, 0, 15, 194, {{'c', touch::autoUpload, 0}, {'w', base_touch::keyValue, 14}}},
      {"type 0", 0, 0xFE, 0, 4, 0, 0, 232,
       {{'w', touch::varAddress, 17}, {'z', touch::kindWord, 19}, {'b', var_input::intDigits, 20},
        {'b', var_input::decDigits, 21}, {'w', var_input::textX, 22}, {'w', var_input::textY, 24},
        {'w', var_input::color, 26}, {'b', var_input::font, 28}, {'b', var_input::fontSize, 29},
        {'b', var_input::cursorColor, 30}, {'b', var_input::echo, 31}, {'b', var_input::keyboardPosition, 33},
        {'w', var_input::keyboardPage, 34, 7}, {'b', var_input::rangeCheck, 49}, {'l', var_input::maximum, 50},
        {'l', var_input::minimum, 54}, {'b', var_input::r216, 58},
        {'w', var_input::r216 + 2, 59}, {'w', var_input::r216 + 4, 61}}},
      {"type 1", 2, 0xFD, 1, 3, 0, 1, 200, {{'w', touch::varAddress, 17}, {'z', touch::kindWord, 19},
                                            {'w', pop_menu::menuPage, 20, 6}, {'w', pop_menu::showY, 33}}},
      {"type 2", 2, 0xFE, 2, 2, 0, 2, 196,
       {{'w', touch::varAddress, 17}, {'z', touch::kindWord, 19}, {'b', step_adjust::direction, 20},
        {'b', step_adjust::wrap, 21}, {'w', step_adjust::step, 22}, {'w', step_adjust::minimum, 24},
        {'w', step_adjust::maximum, 26}, {'b', step_adjust::keyEffect, 28}}},
      {"type 3", 2, 0xFE, 3, 2, 0, 3, 200, {{'w', touch::varAddress, 17}, {'b', drag_adjust::formatDirection, 19},
                                            {'w', drag_adjust::dragArea, 20, 6}}},
      {"type 4", 3, 0xFE, 4, 3, 0, 4, 212,
       {{'c', touch::autoUpload, 0}, {'w', rtc_setting::textX, 20}, {'w', rtc_setting::textY, 22},
        {'w', rtc_setting::color, 24}, {'b', rtc_setting::font, 26, 4}, {'w', rtc_setting::keyboardPage, 30},
        {'w', rtc_setting::keyboardArea, 33, 6}}},
      {"type 5", 3, 0xFD, 5, 2, 0, 5, 194, {{'w', touch::varAddress, 17}, {'z', touch::kindWord, 19},
                                            {'w', button_return::keyValue, 20}}},
      {"type 6", 3, 0xFE, 6, 4, 1, 6, 220,
       {{'w', touch::varAddress, 17}, {'z', touch::kindWord, 19}, {'b', ascii_input::entryMode, 20, 5},
        {'w', ascii_input::color, 25}, {'w', ascii_input::areaX1, 27}, {'w', ascii_input::areaY1, 29},
        {'b', ascii_input::reportState, 31}, {'w', ascii_input::areaX2, 33}, {'w', ascii_input::areaY2, 35},
        {'b', ascii_input::keyboardPosition, 37}, {'w', ascii_input::keyboardPage, 38, 5},
        {'w', ascii_input::keyboardShow, 49},
        {'w', ascii_input::keyboardShow + 2, 51}, {'b', ascii_input::echo, 53}}},
      {"type 6, byte 63 = 2", 3, 0xFE, 6, 4, 2, 153, 228,
       {{'w', touch::varAddress, 17}, {'z', touch::kindWord, 19}, {'b', gbk_input::entryMode, 20, 6},
        {'w', gbk_input::color, 26}, {'w', gbk_input::pinyinColor, 28}, {'b', gbk_input::pinyinPlace, 30},
        {'b', gbk_input::reportState, 31}, {'w', gbk_input::area, 33, 6}, {'b', gbk_input::spacing, 45},
        {'b', gbk_input::keyboardPosition, 47}, {'w', gbk_input::keyboardPage, 49, 7}, {'b', gbk_input::r222, 63}}},
      {"type 7", 5, 0xFE, 7, 2, 0, 7, 204, {{'b', hard_para::mode, 17}, {'b', hard_para::data, 18, 14}}},
      {"type 8", 5, 0xFE, 8, 3, 0, 8, 208,
       {{'b', press_sync::pressMode, 17}, {'w', press_sync::pressSource, 18}, {'w', press_sync::pressTarget, 20},
        {'b', press_sync::pressLength, 23}, {'b', press_sync::holdMode, 25}, {'w', press_sync::holdSource, 26},
        {'w', press_sync::holdTarget, 28}, {'b', press_sync::holdLength, 31}, {'b', press_sync::releaseMode, 33},
        {'w', press_sync::releaseSource, 34}, {'w', press_sync::releaseTarget, 36},
        {'b', press_sync::releaseLength, 39}}},
      {"type 9", 5, 0xFD, 9, 3, 0, 9, 200,
       {{'w', touch::varAddress, 17}, {'z', turn_adjust::mode, 19}, {'w', turn_adjust::centerX, 20},
        {'w', turn_adjust::centerY, 22}, {'w', turn_adjust::innerRadius, 24, 4}, {'w', turn_adjust::endAngle, 33},
        {'w', turn_adjust::endValue, 35}}},
  };
  return cases;
}

Bytes Line(std::initializer_list<uint8_t> head) {
  // At most 16 head bytes fit, as the copy does not check the length. The rest keeps the filler
  // 0x33.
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
    // Only the first type 6 case matches, since the second has kind 153, so the unknown entry goes
    // in once. It takes one line and must add no record: page 3 still counts four.
    if (c.kind == 6) Add(f, Line({0x00, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFE, 12}));
    Add(f, TouchEntry(c));
  }
  // If parsing went on past this line, the entry for page 7 behind it would raise the page count
  // from 6 to 8.
  Add(f, Line({0x00, 0xFF}));
  Add(f, Line({0x00, 0x07}));
  return f;
}

// ---- Display entries ----

struct DisplayCase {
  const char* name;
  uint8_t kind;  // byte 1
  uint16_t vp;
  // Equal to the kind byte except for the clock form of kind 18, which becomes 146.
  int recordKind;
  int size;
  std::vector<F> fields;  // beyond the common ones
};

Bytes DisplayEntry(uint8_t b0, uint8_t kind, uint16_t sp, uint16_t vp) {
  Bytes e(32);
  // As with the touch entries, the value shows the position: byte 8 holds 0x48. Bytes 4 and 5 get
  // 0x77 instead, and the expected records have no field taken from them.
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
  // Kind 18 is split by the low byte of its variable address. 0x3001 ends in 1 and gives kind 146,
  // with type code 0x5A92 (0x92 is 146) in place of the 0x5A12 from the file. 0x3000 ends in 0 and
  // stays kind 18.
  static const std::vector<DisplayCase> cases = {
      {"kind 0", 0, 0x2000, 0, 198, {{'w', var_icon::x, 8, 6}, {'b', var_icon::library, 20},
                                     {'b', var_icon::displayMode, 21}}},
      {"kind 1", 1, 0x2001, 1, 200, {{'w', pic_motion::x, 8, 8}, {'b', pic_motion::library, 24},
                                     {'b', pic_motion::displayMode, 25}}},
      {"kind 2", 2, 0x2002, 2, 204, {{'w', slider_block::startValue, 8, 6}, {'b', slider_block::iconOffset, 20, 5}}},
      {"kind 3", 3, 0x2003, 3, 192, {{'w', art_word::x, 8}, {'w', art_word::y, 10}, {'w', art_word::icon0, 12},
                                     {'b', art_word::library, 14, 6}}},
      {"kind 4", 4, 0x2004, 4, 188, {{'w', animo_icon::startPos, 8}, {'w', animo_icon::endPos, 10},
                                     {'z', animo_icon::displayTime, 12}}},
      {"kind 5", 5, 0x2005, 5, 208,
       {{'w', icon_rotate::icon, 8, 9}, {'b', icon_rotate::varPart, 26}, {'b', icon_rotate::library, 27},
        {'b', icon_rotate::displayMode, 28}, {'w', place::x1, 14}, {'w', place::y1, 16}}},
      {"kind 6", 6, 0x2006, 6, 204,
       {{'w', bit_icon::auxAddress, 8}, {'w', bit_icon::bitMask, 10}, {'b', bit_icon::mode, 12},
        {'b', bit_icon::moveMode, 13}, {'w', bit_icon::library, 14}, {'w', bit_icon::icon0Start, 16, 7}}},
      {"kind 16", 16, 0x2010, 16, 238,
       {{'w', value_disp::x, 8}, {'w', value_disp::y, 10}, {'w', value_disp::color, 12},
        {'b', value_disp::font, 14, 7}, {'b', value_disp::unit, 21, 11}}},
      {"kind 17", 17, 0x2011, 17, 204, {{'w', text_disp::x, 8, 8}, {'b', text_disp::font0, 24, 6},
                                        {'b', text_disp::vGap, 31}}},
      {"kind 18, byte 7 = 1", 18, 0x3001, 146, 204, {{'c', display::typeCode, 0x5A92},
                                                     {'w', rtc_clock::centerX, 8, 11},
                                                     {'b', rtc_clock::library, 30}}},
      {"kind 18", 18, 0x3000, 18, 220,
       {{'w', rtc_disp::x, 8}, {'w', rtc_disp::y, 10}, {'w', rtc_disp::color, 12}, {'b', rtc_disp::font, 14},
        {'b', rtc_disp::charWidth, 15}, {'b', rtc_disp::format, 16, 16}}},
      {"kind 20", 20, 0x2020, 20, 192, {{'w', place::x1, 14, 4}, {'b', roll_disp::scrollMode, 8, 4},
                                        {'w', roll_disp::color, 12}, {'b', roll_disp::font0, 22, 6}}},
      {"kind 32", 32, 0x2032, 32, 190, {{'w', place::x1, 8, 4}, {'w', curve::centerY, 16, 4},
                                        {'b', curve::channel, 24}, {'b', curve::interval, 25}}},
      {"kind 33", 33, 0x2033, 33, 184, {{'w', place::x1, 8, 4}, {'b', base_graphic::dashed, 16, 5}}},
      {"kind 34", 34, 0x2034, 34, 204, {{'b', list_disp::columns, 8, 6}, {'w', list_disp::area, 14, 6},
                                        {'b', list_disp::font0, 26, 6}}},
      {"kind 37", 37, 0x2037, 37, 186, {{'w', qr_bar::x, 8}, {'w', qr_bar::y, 10}, {'z', qr_bar::modulePixels, 12}}},
  };
  return cases;
}

Bytes ExpectDisplay(const DisplayCase& c, int page, uint16_t sp) {
  const Bytes e = DisplayEntry(0x5A, c.kind, sp, c.vp);
  // A display entry does not hold its page; that follows from its position in the file, so the
  // caller passes it in.
  std::vector<F> fields = {{'c', place::page, page}, {'w', display::typeCode, 0},
                           {'w', display::descriptionPointer, 2}, {'w', display::varAddress, 6}};
  fields.insert(fields.end(), c.fields.begin(), c.fields.end());
  return Expect(size_t(c.size), e, fields);
}

// A word address in variable memory where the first entry finds its description block. The other
// entries use 0xFFFF, which stands for no block.
constexpr uint16_t kSp = 0x1000;

// Page 0: a kind-0 entry with its block at kSp, 0x00 0x5A (not a display entry), 0x5A 0x00 (kind
// 0), kind 7 (not converted), then every case; page 1 (a .jpg only) and page 2 one entry each.
Bytes FixtureVariableFile(int pages) {
  // A page has 64 slots of 32 bytes, 2048 bytes in all. Unused slots stay zero and do not count as
  // entries.
  Bytes f(size_t(pages) * 64 * 32);
  auto put = [&f, pages](int page, int j, const Bytes& e) {
    // Entries of pages beyond the requested count are dropped, so a one-page file gets the page 0
    // entries without writing past its end.
    if (page < pages) std::copy(e.begin(), e.end(), f.begin() + (page * 64 + j) * 32);
  };
  put(0, 0, DisplayEntry(0x5A, 0, kSp, 0x2100));
  put(0, 1, DisplayEntry(0x00, 0x5A, 0xFFFF, 0x2101));
  put(0, 2, DisplayEntry(0x5A, 0x00, 0xFFFF, 0x2102));
  put(0, 3, DisplayEntry(0x5A, 7, 0xFFFF, 0x2103));
  // The 16 cases take slots 4 to 19, well within the 64 of the page.
  int j = 4;
  for (const DisplayCase& c : DisplayCases()) put(0, j++, DisplayEntry(0x5A, c.kind, 0xFFFF, c.vp));
  put(1, 5, DisplayEntry(0x5A, 0, 0xFFFF, 0x2200));
  // The last slot of the page, so a scan that stops early loses this record.
  put(2, 63, DisplayEntry(0x5A, 3, 0xFFFF, 0x2300));
  return f;
}

std::vector<const EmuRecord*> Records(GenericList list) {
  std::vector<const EmuRecord*> out;
  // The pointers still belong to the project and are valid only until it is freed. An empty list
  // gives an empty vector.
  for (ListNode* n = list; n; n = n->next) out.push_back(static_cast<const EmuRecord*>(n->data));
  return out;
}

std::string PictureName(const EmuPage* p) {
  // The length is bounded by the field size, so a name without a closing zero is not read past its
  // end.
  return std::string(p->record.pictureName, strnlen(p->record.pictureName, kPicturePathSize));
}

class DgusImportTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each test has its own folder, named after it, so tests do not see each other's files.
    root_ = std::string(TARN_TEST_OUT) + "/e8_" + testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    Clear();
    EmuSetRoot(root_);
  }
  void TearDown() override {
    EmuResetState();
    plat::DeleteTree(root_);
  }
  void Clear() {
    // Tests with several cases also call this between them. Project, import lists, variable memory
    // and panel settings outlive a case, and any of them could make the next one pass or fail
    // wrongly.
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
  // The image is 600 bytes longer than variable memory, to show that the surplus is cut. As 7 is
  // odd, the pattern runs through all 256 byte values before it repeats, so a shifted load shows.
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
  // Its 0xEE bytes must leave no trace: the memory comparison below expects the contents of file
  // 22 only.
  Put("21.BIN", Bytes(64, 0xEE));
  Put("22_init.BIN", image);
  Put(kVariableGbk, FixtureVariableFile(4));
  Put(kTouchGbk, FixtureTouchFile());
  // Makes sure the conversion changes the name; otherwise the GBK case would be the UTF-8 case
  // again.
  ASSERT_NE(kTouchGbk, std::string(kDgusTouchFile));

  ASSERT_EQ(ImportDwinSet(), 0);
  ASSERT_NE(g_ProjectRoot, nullptr);
  EXPECT_EQ(IsDgusProject(), 1);
  const tarn::ProjectRootRecord& root = g_ProjectRoot->record;
  EXPECT_EQ(root.pageCount, 6);  // highest touch page 5
  // The variable file has 8192 bytes, and 8192 / 2048 gives 4.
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
  // Page 0 has the cases plus two more, the block entry and 0x5A 0x00. Page 1 does have an entry
  // in the file, but without a picture it gets no record.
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
  // Shows that the GBK bytes of the name survive into a path that opens the real file.
  EXPECT_TRUE(plat::FileExists(EmuGetPage(3)->picturePath));

  // Touch records, every converted kind, in file order across the pages.
  std::vector<const EmuRecord*> touches;
  // Walking the pages in ascending order gives back the file order, because the case table is
  // sorted by page.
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
    // The stored bytes may be longer than the record size. Filling up with zeros also checks that
    // the rest is empty.
    expected.resize(r.bytes.size(), 0);
    EXPECT_EQ(r.bytes, expected);
  }

  // Display records: the block entry first, 0x5A 0x00 as kind 0, then every case; 0x00 0x5A and
  // kind 7 are not there.
  const std::vector<const EmuRecord*> displays = Records(EmuGetPage(0)->displayList);
  ASSERT_EQ(displays.size(), DisplayCases().size() + 2);
  EXPECT_EQ(tarn::GetU16(displays[0]->data(), display::varAddress), 0x2100);
  EXPECT_EQ(displays[1]->kind, 0);
  EXPECT_EQ(tarn::GetU16(displays[1]->data(), display::typeCode), 0x5A00);
  for (size_t k = 0; k < DisplayCases().size(); ++k) {
    const DisplayCase& c = DisplayCases()[k];
    SCOPED_TRACE(c.name);
    // The offset of 2 steps over the records from slots 0 and 2.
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
  // kSp counts words of two bytes, so the block begins at byte 0x2000.
  uint8_t* block = expected.data() + 2 * kSp;
  block[0] = 0x21;
  block[1] = 0x00;
  for (int k = 0; k < 6; ++k) {
    // Record and variable memory hold words in opposite byte order, so each of the six pairs is
    // swapped. They fill bytes 2 to 13, after the variable address 0x2100 in bytes 0 and 1.
    block[2 + 2 * k] = rec[var_icon::x + 2 * k + 1];
    block[3 + 2 * k] = rec[var_icon::x + 2 * k];
  }
  block[14] = rec[var_icon::library];
  block[15] = rec[var_icon::displayMode];
  Bytes memory(kVarBytes);
  ASSERT_EQ(ReadVarBytes(memory.data(), 0, kVarBytes), kVarBytes);
  EXPECT_EQ(memory, expected);
  // Word 0xFFFF is the last one, made of the final two bytes with the high byte first. The 600
  // surplus bytes start right behind it.
  EXPECT_EQ(ReadVarUInt16(0xFFFF), uint16_t(image[kVarBytes - 2] << 8 | image[kVarBytes - 1]));

  // Lists for the font code and the icon reader.
  std::vector<std::pair<int, std::string>> fonts;
  for (const FolderEntry& e : DgusFontList()) fonts.emplace_back(e.number, e.name);
  // The fonts come in order of their number, although 12.dzk was put in first, and the extension
  // matches in either case.
  EXPECT_EQ(fonts, (std::vector<std::pair<int, std::string>>{{0, "0_font.DZK"}, {12, "12.dzk"}, {16, "16.HZK"}}));
  ASSERT_NE(FindIconLibFile(5), nullptr);
  EXPECT_STREQ(FindIconLibFile(5), "5_icons.ICO");
  EXPECT_EQ(FindIconLibFile(4), nullptr);
  EXPECT_EQ(DgusIconFileName(5), "5_icons.ICO");
  // A missing icon number gives an empty name here, where FindIconLibFile gives a null pointer.
  EXPECT_EQ(DgusIconFileName(0), "");
}

TEST_F(DgusImportTest, ResultCodesByFilesPresent) {
  enum Names { None, Gbk, Utf8, Upper };
  // Code 1 stands for the missing variable file and 2 for the missing touch file, and with both
  // missing the result is their sum, 3. Without a picture the result is -1, whatever else is
  // there.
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
    // Only the three letters of the extension change; the name before it stays in UTF-8.
    if (n == Upper) return s.substr(0, s.size() - 3) + "BIN";
    return s;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    if (c.picture) Put(c.picture, {1});
    Put("0.DZK", {1});
    // Two bytes are enough to show whether memory was loaded: word 0 then reads 0xABCD. The block
    // of the display entry lies at 0x1000 and does not touch it.
    Put("22.bin", {0xAB, 0xCD});
    if (c.variable != None) Put(fileName(c.variable, kDgusVariableFile), FixtureVariableFile(1));
    if (c.touch != None) Put(fileName(c.touch, kDgusTouchFile), Bytes(TouchEntry(TouchCases()[0])));
    EXPECT_EQ(ImportDwinSet(), c.result);
    EXPECT_EQ(g_ProjectRoot != nullptr, c.result == 0);
    EXPECT_EQ(IsDgusProject(), c.result == 0 ? 1 : 0);
    // Without a picture the import ends before it lists fonts or loads memory. With a missing
    // configuration file both have already happened, so they stay although no project is built.
    EXPECT_EQ(DgusFontList().size(), c.result == -1 ? 0u : 1u);
    EXPECT_EQ(ReadVarUInt16(0), c.result == -1 ? 0 : 0xABCD);
    // The variable file's pages stay when only the touch file is missing.
    EXPECT_EQ(g_PageTable != nullptr, c.variable != None && c.result >= 0);
    if (c.result == 0) {
      EXPECT_EQ(EmuPageCount(), 1);
      // The name keeps the spelling found in the folder, 0.BMP for example. Here a .jpg does serve
      // as the picture because the folder has no .bmp, unlike page 1 of the folder test.
      EXPECT_EQ(PictureName(EmuGetPage(0)), std::string("tmpEmu\\DWIN_SET\\") + c.picture);
      EXPECT_EQ(EmuGetPage(0)->record.touchCount, 1);
    }
  }
}

TEST_F(DgusImportTest, PageCountsFromBothFiles) {
  // A page takes 2048 bytes, or 4096 with the RC bit, and a partial page is dropped: 4095 bytes
  // give 1. The page count is the touch page plus one, and the table holds the larger of the two:
  // 8192 bytes with touch page 2 give 4, 3 and a table of 4.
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
    // Has to follow Clear, which resets the panel settings.
    if (c.rcBit) SetPanelConfigByte(kCfgRC, kCfgDgusBit);
    Put("0.bmp", {1});
    Put("1.bmp", {1});
    Bytes variable(c.variableBytes);
    const Bytes e = DisplayEntry(0x5A, 3, 0xFFFF, 0x1234);
    // Byte 3200 is slot 36 of page 1 with 2048-byte pages, and slot 100 of page 0 with 4096-byte
    // pages. In the 4095-byte file it falls into the dropped partial page, so neither page gets a
    // record.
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
    // With a table of one page there is no second element to look at.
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
  // All three go to page 0, the page whose list the cases compare.
  basic.page = type0.page = type9.page = 0;
  Bytes cut = TouchEntry(type0);
  // A type 0 entry needs 64 bytes. With 32 left it must be dropped, not read past the end.
  cut.resize(32);
  TouchCase far = basic;
  // Uses the high byte of the page number: page 768 needs a table of 0x301 pages.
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
  // The second parts are added by index, so the order of the cases above must not change. The type
  // 9 case fails if the parser does not step exactly 48 bytes, because the basic entry behind it
  // would then be lost or misread.
  Add(cases[0].file, cut);
  Add(cases[1].file, Bytes(10, 0x01));
  Add(cases[2].file, TouchEntry(basic));
  Add(cases[3].file, TouchEntry(basic));
  Add(cases[4].file, TouchEntry(basic));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmuFreeProject();
    // Starts at -1 so that a bound of 0 has to come from the parser.
    int bound = -1;
    ParseDwinTouchFile(&bound, c.file.data(), c.file.size());
    EXPECT_EQ(bound, c.bound);
    EXPECT_EQ(DgusPageTableSize(), c.bound);
    std::vector<int> kinds;
    // In the page 255 case the bound is 0, so there is no page 0 to read.
    if (c.bound > 0)
      for (const EmuRecord* r : Records(g_PageTable[0].touchList)) kinds.push_back(r->kind);
    EXPECT_EQ(kinds, c.kinds);
    if (c.bound > 0) {
      EXPECT_EQ(g_PageTable[0].record.touchCount, int(c.kinds.size()));
    }
    // Only the high-page case gets here. The pages between 0 and 768 must exist with their own
    // number and an empty list, even though no entry names them.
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
  // The name has 125 characters, and with the 16 of the folder prefix the path comes to 141. A
  // name that does not fit is left out whole, because a shortened one would point to a file that
  // does not exist, and the import still succeeds.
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
