/*
 * Checks the table of control type codes and the fixed-size byte records made from it. For each
 * code, a hand-written case is turned into an expected byte image and compared with the record
 * that the real constructors make. Later tests cover how names are cut to fit, how a pasted record
 * takes over its source, and the limits on the items of a roll selection. Numbers in records are
 * stored low byte first, and unused bytes are expected to be zero.
 */
#include "shared/project/ControlRecord.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/Text.h"
#include "shared/project/IconSlider.h"
#include "shared/project/TypeCodes.h"
#include "tests/support/RecordLayout.h"

namespace tarn {
namespace {

using Bytes = std::vector<uint8_t>;

// Bytes to lay over an expected record at a fixed offset.
struct Patch {
  size_t at;
  Bytes bytes;
};

// The terminating zero is left out, since the record it is copied into is already zero.
Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }
Bytes Le(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
// A 16-bit -1, the same in either byte order.
const Bytes kMinus1 = {0xFF, 0xFF};

struct CodeCase {
  uint16_t code;
  size_t size;
  const char* tag;
  const char* nameZh;  // null: no name field
  const char* nameEn;
  // Offsets count from the start of the record, not from the end of the group head.
  std::vector<Patch> extras;  // non-zero defaults beyond the group head
};

// Written from the code table and the record layouts, independent of the constructors.
const std::vector<CodeCase> kCases = {
    {0xFE00, 232, "VAR_INPUT", "变量录入", "DateInput", {{192, kMinus1}}},
    {0xFE01, 200, "POP_MENU", "弹出菜单", "PopMenu", {{178, kMinus1}}},
    {0xFE02, 196, "STEP_ADJUST", "增量调节", "AdjustInc", {}},
    {0xFE03, 200, "DRAG_ADJUST", "拖动调节", "DragAdjust", {{180, {10, 0, 20, 0, 110, 0, 70, 0}}}},
    {0xFE04, 212, "RTC_SETTING", "RTC设置", "RTC设置", {{188, kMinus1}}},
    {0xFE05, 194, "BUTTON_RETU", "按键返回", "BtntRetu", {}},
    {0xFE06, 220, "ASCII_INPUT", "ASCII录入", "ASCIIInput", {{198, kMinus1}}},
    {0xFE07, 204, "HARD_PARA", "ParaSet", "ParaSet", {}},
    {0xFE08, 208, "PRESS_SYNC", "同步数据返回", "synchDataRet", {}},
    {0xFE09, 200, "TURN_ADJUST", "RollAdjust", "RollAdjust", {}},
    {0xFE0F, 194, "BASE_TOUCH", "基本触控", "BaseTouch", {}},
    {0xFE10, 190, "ACCOUNTTIME", "CountTime", "CountTime", {}},
    {0xFE11, 190, "MP3LISTTOUCH", nullptr, nullptr, {{188, kMinus1}}},
    {0xFE12, 256, "MP3SET", nullptr, nullptr, {}},
    {0xFE17, 184, "FileOperate", nullptr, nullptr, {{182, kMinus1}}},
    {0xFE18, 208, "BUTTON_TEST", "ButtonTest", "ButtonTest", {}},
    {0xFE19, 692, "EXPRESS_CALC", "ExpCalc", "ExpCalc", {}},
    {0xFE20, 190, "MUSIC_PLAY", nullptr, nullptr, {{181, {1}}}},
    {0xFE21, 234, "", nullptr, nullptr, {}},
    {0xFE99, 228, "GBK_INPUT", "GBK录入", "GBKInput", {{208, kMinus1}}},
    {0x5A00, 196, "VAR_ICON", "图标变量显示", "IconVarDisp", {{192, {255}}}},
    {0x5A01, 200, "PIC_MOTION", "动画图标显示", "MotionIconDisp", {}},
    {0x5A02, 202, "SLIDER_BLOCK", "滑动拖动", "SlideDrag",
     {{184, Le(10)}, {186, Le(110)}, {190, Le(20)}, {195, {1}}}},
    {0x5A03, 192, "ART_WORD ", "艺术字显示", "ArtTextDisp", {}},
    {0x5A04, 188, "ANIMO_ICON", "动画显示", "AnimotionDisp", {}},
    {0x5A05, 208, "ICON_ROTATE", "图标旋转显示", "图标旋转显示", {}},
    {0x5A06, 204, "BIT_ICON ", "位变量图标显示", "BitIconDisp", {{187, {1}}}},
    {0x5A10, 206, "VALUE_DISP", "数据变量显示", "VarDataDisp", {}},
    {0x5A11, 204, "TEXT_DISP", "文本变量显示", "TextVarDisp", {{194, Le(25)}}},
    {0x5A12, 220, "RTC_DISP", "RTC显示", "RTC显示", {{188, Text("Y-M-D H:Q:S W")}}},
    {0x5A13, 204, "HexDisPlay", "HexDisplay", "HexDisplay", {}},
    {0x5A14, 192, "ROLL_DISP", "TextRollDisp", "TextRollDisp", {}},
    {0x5A15, 202, "MP3_DISP", "MP3ListDisPlay", "MP3ListDisPlay", {}},
    {0x5A16, 192, "COUNT_DOWN", "CountDown", "CountDown", {}},
    {0x5A17, 716, "STATIC_TEXT", "ParaSet", "ParaSet", {{204, Text("tarn editor!")}}},
    {0x5A20, 190, "CURVER_DISP", "实时曲线显示", "RealTimeCurve", {}},
    {0x5A21, 184, "BASE_GRAPHIC", "基本图形显示", "BaseGraphicDisp", {}},
    {0x5A22, 204, "LIST_DISP", "列表显示", "ListDisp", {}},
    {0x5A25, 186, "QRBAR_DISP", "二维QR码", "二维QR码", {}},
    {0x5A92, 204, "RTC_CLOCK", nullptr, nullptr, {}},
    {0xA501, 628, "RollText", "RollSelect", "RollSelect", {}},
    {0xA502, 224, "PicSlider", "FileSlider", "FileSlider", {{164, kMinus1}, {189, {0xFF}}}},
    {0xA503, 252, "TmemoText", "TmemoControl", "TmemoControl", {}},
    {0xA504, 192, "FloatText", "FloatControl", "FloatControl", {{184, kMinus1}}},
    {0xA505, 190, "BitOperat", "PointSwith", "PointSwith", {}},
};

// These values also stand as plain numbers in the cases above, for example 10, 20, 110, 70 at
// offset 180 of 0xFE03, so both must change together. Each has to stay below 256, because the
// expected record writes their high bytes as 0.
constexpr int16_t kPage = 3, kX1 = 10, kY1 = 20, kX2 = 110, kY2 = 70;

// Builds the image in layers on a zeroed record: page and rectangle, name, the head shared by the
// code's group, then the case's own defaults.
Bytes ExpectedRecord(const CodeCase& c, const std::string& name) {
  Bytes r(c.size, 0);
  // Copies without a bounds check, so offset plus length must stay within the record size of the
  // case.
  auto put = [&](size_t at, const Bytes& b) { std::copy(b.begin(), b.end(), r.begin() + at); };
  put(0, {kPage, 0, kX1, 0, kY1, 0, kX2, 0, kY2, 0});
  put(10, Text(name.c_str()));
  // The high byte of the code picks the group. The code itself is stored at 170 for the 0xFE and
  // 0xA5 groups but at 166 for 0x5A, where the others hold -1.
  switch (c.code >> 8) {
    case 0xFE:
      put(134, kMinus1);
      put(166, kMinus1);
      put(168, kMinus1);
      put(170, Le(c.code));
      put(172, {1, 0});
      break;
    case 0x5A:
      put(166, Le(c.code));
      put(168, kMinus1);
      break;
    case 0xA5:
      put(132, kMinus1);
      put(166, kMinus1);
      put(168, kMinus1);
      put(170, Le(c.code));
      break;
  }
  // Laid down last, so a case could also override a byte of its group head.
  for (const Patch& p : c.extras) put(p.at, p.bytes);
  return r;
}

Bytes NewRecordBytes(uint16_t code, const std::string& name) {
  // The icon slider is built as its own type and has to be flattened into bytes before it can be
  // compared.
  if (code == kIconSliderCode) {
    ControlRecord flat;
    EXPECT_TRUE(FlattenIconSlider(NewIconSlider(name, kPage, kX1, kY1, kX2, kY2), &flat));
    return flat.bytes;
  }
  // The last argument is the record to paste from; null asks for the defaults.
  std::unique_ptr<ControlRecord> rec(
      MakeControlRecord(code, name, kPage, kX1, kY1, kX2, kY2, nullptr));
  // An unknown code gives no record, reported here as an empty byte string so callers can compare
  // it directly.
  if (!rec) return {};
  return rec->bytes;
}

TEST(TypeCodes, EveryCodeHasItsRecordNameAndDefaults) {
  for (const CodeCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    const TypeCodeInfo* info = FindTypeCode(c.code);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->recordSize, c.size);
    // Within a list, the kind is the low byte of the code: 0xFE21 is kind 0x21, or 33.
    EXPECT_EQ(RecordSizeOfKind(info->list, c.code & 0xFF), static_cast<int>(c.size));
    EXPECT_EQ(TypeCodeToTag(c.code), plat::Utf8ToUtf16(c.tag));
    // Language 0 is Chinese and 1 is English. Codes without a default name must give an empty
    // string in both.
    EXPECT_EQ(DefaultControlName(c.code, 0), c.nameZh ? c.nameZh : "");
    EXPECT_EQ(DefaultControlName(c.code, 1), c.nameEn ? c.nameEn : "");
    EXPECT_EQ(info->inPalette, c.code != kPasswordCode);
    // Adds a number to the tag, as in VAR_INPUT7. For the code with an empty tag the name is just
    // 7, so the name field is never empty here.
    const std::string name = std::string(c.tag) + "7";
    EXPECT_EQ(NewRecordBytes(c.code, name), ExpectedRecord(c, name));
  }
  // The table holds no code the cases do not know.
  for (const TypeCodeInfo& t : AllTypeCodes()) {
    // The loop above shows that every case is in the table; this one goes the other way, so a code
    // added to the table without a case fails.
    bool known = false;
    for (const CodeCase& c : kCases) known |= c.code == t.code;
    EXPECT_TRUE(known) << std::hex << t.code;
  }
}

TEST(TypeCodes, CodesOutsideTheTableHaveNothing) {
  // The codes lie in gaps or just outside the groups, such as 0xA500 and 0xA506 around 0xA501 to
  // 0xA505.
  for (uint16_t code : {0x5A07, 0x1234, 0xFE13, 0xA500, 0xA506}) {
    EXPECT_EQ(FindTypeCode(code), nullptr);
    EXPECT_TRUE(TypeCodeToTag(code).empty());
    EXPECT_EQ(NewRecordBytes(code, "x"), Bytes());
  }
  // The file accepts only the table's kinds in each list.
  EXPECT_EQ(RecordSizeOfKind(ControlList::Touch, 33), 234);
  // A kind with no table entry has size 0. Special 0 stands for 0xA500 and Display 7 for 0x5A07.
  EXPECT_EQ(RecordSizeOfKind(ControlList::Special, 0), 0);
  EXPECT_EQ(RecordSizeOfKind(ControlList::Display, 7), 0);
}

TEST(ControlRecord, NamesAreCutOnCharacterBoundaries) {
  std::string chinese;
  for (int i = 0; i < 60; ++i) chinese += "塔";  // 180 bytes of UTF-8
  std::unique_ptr<ControlRecord> rec(MakeControlRecord(0xFE0F, chinese, 0, 0, 0, 1, 1, nullptr));
  const std::string stored = RecordName(rec->bytes.data());
  // Each character takes 3 bytes, so 39 of them fill 117 of the 119 bytes. A fortieth would need
  // 120 and is left out whole, because a partial one would make the name invalid UTF-8.
  EXPECT_EQ(stored.size(), 39u * 3);  // 119 bytes at most, whole characters
  EXPECT_TRUE(plat::IsUtf8(stored));
  EXPECT_EQ(rec->bytes[10 + 119], 0);

  // A GBK field cuts between two-byte characters.
  char field[6];
  const std::string gbk = plat::Utf8ToGbk("塔纳串");  // 6 bytes
  // The field has 6 bytes with the last kept for the zero. Of the 5 left, two characters use 4,
  // and half of the third is not stored.
  StoreFieldText(field, sizeof field, gbk, TextCoding::Gbk);
  EXPECT_EQ(FieldText(field, sizeof field), gbk.substr(0, 4));
  EXPECT_EQ(field[5], 0);
}

TEST(ControlRecord, PastedRecordTakesTheSourceAndTheNewName) {
  std::unique_ptr<ControlRecord> src(
      MakeControlRecord(0xFE00, "a much longer old name", 1, 5, 6, 7, 8, nullptr));
  // Values that differ from the defaults, so that a copy built from defaults would be noticed.
  PutU32(src->bytes.data(), layout::var_input::maximum, 999);
  PutU16(src->bytes.data(), layout::touch::varAddress, 0x1234);
  // The page and rectangle passed here are ignored in favour of the source's: the copy keeps page
  // 1 and 5, 6, 7, 8. Only the name comes from the arguments.
  std::unique_ptr<ControlRecord> copy(MakeControlRecord(0xFE00, "new", 2, 0, 0, 0, 0, src.get()));
  EXPECT_EQ(RecordName(copy->bytes.data()), "new");
  // Leaves out the name field, which starts at offset 10 and is kNameSize long; every other byte
  // must equal the source.
  for (size_t i = 0; i < copy->bytes.size(); ++i)
    if (i < 10 || i >= 10 + kNameSize) {
      ASSERT_EQ(copy->bytes[i], src->bytes[i]) << i;
    }

  // A roll selection's items go with it.
  std::unique_ptr<ControlRecord> roll(MakeControlRecord(0xA501, "r", 0, 0, 0, 1, 1, nullptr));
  ASSERT_TRUE(AddRollItem(*roll, "A"));
  // The item texts are kept outside the fixed bytes of the record, so copying those bytes alone
  // would bring the count but not the texts.
  std::unique_ptr<ControlRecord> rollCopy(MakeControlRecord(0xA501, "r2", 0, 0, 0, 1, 1, roll.get()));
  EXPECT_EQ(RollItemText(*rollCopy, 0), "A");
  EXPECT_EQ(rollCopy->bytes.at(layout::roll_text::itemCount), 1);
}

TEST(ControlRecord, RollItemsKeepTheirLimits) {
  std::unique_ptr<ControlRecord> roll(MakeControlRecord(0xA501, "r", 0, 0, 0, 1, 1, nullptr));
  ASSERT_TRUE(AddRollItem(*roll, "A"));
  ASSERT_TRUE(AddRollItem(*roll, "BC"));
  ASSERT_TRUE(AddRollItem(*roll, ""));
  const Bytes& r = roll->bytes;
  EXPECT_EQ(r.at(layout::roll_text::itemCount), 3);
  // The stored length is the text plus 2, so an empty item still takes 2 bytes.
  EXPECT_EQ(Bytes(r.begin() + layout::roll_text::itemLength, r.begin() + layout::roll_text::itemLength + 3),
            (Bytes{3, 4, 2}));
  EXPECT_EQ(RollItemText(*roll, 1), "BC");

  // 126 + 2 = 128 is too long, while 125 gives 127, the largest length accepted.
  EXPECT_FALSE(AddRollItem(*roll, std::string(126, 'x')));  // length byte would be 128
  EXPECT_TRUE(AddRollItem(*roll, std::string(125, 'x')));
  EXPECT_TRUE(AddRollItem(*roll, std::string(125, 'y')));
  EXPECT_TRUE(AddRollItem(*roll, std::string(125, 'z')));
  // 3 + 4 + 2 + 3 x 127 = 390 of the 396 bytes behind the record are used.
  EXPECT_FALSE(AddRollItem(*roll, "12345"));
  // Five characters would need 7 bytes and reach 397, so they were refused; four need 6 and fill
  // the 396 exactly. Refused items do not count, which leaves 3 + 3 + 1 = 7.
  EXPECT_TRUE(AddRollItem(*roll, "1234"));
  EXPECT_EQ(r.at(layout::roll_text::itemCount), 7);

  std::unique_ptr<ControlRecord> many(MakeControlRecord(0xA501, "m", 0, 0, 0, 1, 1, nullptr));
  // Empty items take 2 bytes each, 130 for all 65, far below the space limit. The next refusal
  // therefore comes from the number of slots.
  for (int i = 0; i < 65; ++i) ASSERT_TRUE(AddRollItem(*many, "")) << i;
  EXPECT_FALSE(AddRollItem(*many, ""));  // a 66th item has no slot
}

}  // namespace
}  // namespace tarn
