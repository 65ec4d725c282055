/*
 * Translates display records to and from their parameter blocks in the variable memory, where the
 * words are big-endian. One field table per kind lists which block byte belongs to which record
 * field, and WriteFields and ReadFields walk such a table in either direction. kKinds ties a kind
 * byte to its block length, the record size it needs and its pair of functions. StoreSpBlock and
 * LoadSpBlock both go through CheckedBlock, which finds the block and checks the sizes before a
 * byte is moved.
 */
#include "emulator/project/SpBlock.h"

#include <cstddef>
#include <cstring>

#include "emulator/state/VarMemory.h"
#include "shared/project/Records.h"

namespace {

// The type decides how many bytes a field takes on each side. BL is the one type whose sides
// differ: one byte in the block, two in the record.
enum FieldType : uint8_t {
  W,   // word: record u16 (little-endian) <-> block word (big-endian)
  B,   // byte <-> byte
  BL,  // block byte <-> low byte of a record u16; reading clears the high byte
  T,   // text bytes copied as they stand
};

struct Field {
  uint8_t at;      // in the block
  uint16_t from;   // in the record
  FieldType type;
  uint8_t length;  // T only
};

// First record byte after the field. BL counts two bytes because ReadFields also clears the high
// one. An 11-byte text at offset 40 ends at 51.
constexpr int FieldEnd(const Field& f) {
  return f.from + (f.type == W || f.type == BL ? 2 : f.type == B ? 1 : f.length);
}

// The smallest record that a table can be used on. It becomes recordBytes in kKinds, and
// CheckedBlock refuses shorter records, so the copy loops need no bounds checks of their own.
template <size_t N>
constexpr int RecordBytes(const Field (&fields)[N]) {
  int end = 0;
  for (const Field& f : fields) end = FieldEnd(f) > end ? FieldEnd(f) : end;
  return end;
}

// The block length a table implies, with BL counted as one byte. In kAnimoIcon the last field is a
// BL at 6, which gives 7. The assertions below compare this with the lengths written by hand.
template <size_t N>
constexpr int BlockBytes(const Field (&fields)[N]) {
  int end = 0;
  for (const Field& f : fields) {
    const int e = f.at + (f.type == W ? 2 : f.type == T ? f.length : 1);
    end = e > end ? e : end;
  }
  return end;
}

// Touches only the block bytes the table names; gaps keep what the caller put there, which
// StoreSpBlock relies on.
template <size_t N>
void WriteFields(const Field (&fields)[N], uint8_t* block, const uint8_t* record) {
  for (const Field& f : fields) {
    switch (f.type) {
      // The value is built from single bytes, so it does not depend on the host's byte order or on
      // alignment. Record bytes 34 12 make 0x1234 and go out as 12 34.
      case W: PutU16BE(block + f.at, record[f.from] | (record[f.from + 1] << 8)); break;
      case B:
      case BL: block[f.at] = record[f.from]; break;
      case T: std::memcpy(block + f.at, record + f.from, f.length); break;
    }
  }
}

// The reverse of WriteFields. Record fields outside the table are left alone.
template <size_t N>
void ReadFields(const Field (&fields)[N], const uint8_t* block, uint8_t* record) {
  for (const Field& f : fields) {
    switch (f.type) {
      case W:  // high byte first in the block, low byte first in the record
        record[f.from] = block[f.at + 1];
        record[f.from + 1] = block[f.at];
        break;
      case B: record[f.from] = block[f.at]; break;
      case BL:
        record[f.from] = block[f.at];
        // Without this an old high byte would survive: a record value of 0x0105 with block byte 07
        // would become 0x0107 instead of 7.
        record[f.from + 1] = 0;
        break;
      case T: std::memcpy(record + f.from, block + f.at, f.length); break;
    }
  }
}

// Block layouts: {offset in the block, the record's field, type}. The block offsets are the
// block's own format; the record side names the fields of the kind's layout (head fields through
// the display head, which starts every display record).
#define H(field) uint16_t(offsetof(tarn::DisplayHead, field))
#define R(Record, field) uint16_t(offsetof(tarn::Record, field))
// Block offsets count bytes while the block's start is a word address, so a field at offset n lies
// in word start + n / 2. Here minimum, at 6, is word start + 3, and library and displayMode share
// word start + 7 as its high and low byte. Record fields may move freely, since their offsets are
// computed; the block numbers may not.
constexpr Field kVarIcon[] = {{0, H(varAddress), W}, {2, R(VarIconRecord, x), W}, {4, R(VarIconRecord, y), W},
                              {6, R(VarIconRecord, minimum), W}, {8, R(VarIconRecord, maximum), W},
                              {10, R(VarIconRecord, iconAtMinimum), W},
                              {12, R(VarIconRecord, iconAtMaximum), W}, {14, R(VarIconRecord, library), B},
                              {15, R(VarIconRecord, displayMode), B}};
// Nine words fill bytes 0 to 17. The stop icon comes before the first and last icon, so the table
// order matters to whoever writes the block.
constexpr Field kPicMotion[] = {{0, H(varAddress), W}, {2, R(PicMotionRecord, x), W},
                                {4, R(PicMotionRecord, y), W}, {6, R(PicMotionRecord, restart), W},
                                {8, R(PicMotionRecord, stopValue), W},
                                {10, R(PicMotionRecord, startValue), W},
                                {12, R(PicMotionRecord, stopIcon), W}, {14, R(PicMotionRecord, firstIcon), W},
                                {16, R(PicMotionRecord, lastIcon), W}, {18, R(PicMotionRecord, library), B},
                                {19, R(PicMotionRecord, displayMode), B}};
// The length is odd: varPart, at 18, is the high byte of word start + 9, and that word's low byte
// is outside the block.
constexpr Field kSliderBlock[] = {{0, H(varAddress), W}, {2, R(SliderBlockRecord, startValue), W},
                                  {4, R(SliderBlockRecord, endValue), W},
                                  {6, R(SliderBlockRecord, startPos), W},
                                  {8, R(SliderBlockRecord, endPos), W},
                                  {10, R(SliderBlockRecord, sliderIcon), W},
                                  {12, R(SliderBlockRecord, crossPos), W},
                                  {14, R(SliderBlockRecord, iconOffset), B},
                                  {15, R(SliderBlockRecord, scaleMode), B},
                                  {16, R(SliderBlockRecord, library), B},
                                  {17, R(SliderBlockRecord, displayMode), B},
                                  {18, R(SliderBlockRecord, varPart), B}};
constexpr Field kArtWord[] = {{0, H(varAddress), W}, {2, R(ArtWordRecord, x), W}, {4, R(ArtWordRecord, y), W},
                              {6, R(ArtWordRecord, icon0), W}, {8, R(ArtWordRecord, library), B},
                              {9, R(ArtWordRecord, displayMode), B}, {10, R(ArtWordRecord, intDigits), B},
                              {11, R(ArtWordRecord, decDigits), B}, {12, R(ArtWordRecord, varType), B},
                              {13, R(ArtWordRecord, alignment), B}};
// displayTime is 16 bits wide in the record but has one byte here, so a record value of 300
// (0x012C) would be stored as 0x2C.
constexpr Field kAnimoIcon[] = {{0, H(varAddress), W}, {2, R(AnimoIconRecord, startPos), W},
                                {4, R(AnimoIconRecord, endPos), W}, {6, R(AnimoIconRecord, displayTime), BL}};
// Bytes 8 to 11 go through x1Copy and y1Copy, not the head's x1 and y1. IconRotateSpWrite and
// IconRotateSpRead keep the two pairs equal, so this table should not be used without them.
constexpr Field kIconRotate[] = {{0, H(varAddress), W}, {2, R(IconRotateRecord, icon), W},
                                 {4, R(IconRotateRecord, centerX), W}, {6, R(IconRotateRecord, centerY), W},
                                 {8, R(IconRotateRecord, x1Copy), W}, {10, R(IconRotateRecord, y1Copy), W},
                                 {12, R(IconRotateRecord, startValue), W},
                                 {14, R(IconRotateRecord, endValue), W},
                                 {16, R(IconRotateRecord, startAngle), W},
                                 {18, R(IconRotateRecord, endAngle), W},
                                 {20, R(IconRotateRecord, varPart), B}, {21, R(IconRotateRecord, library), B},
                                 {22, R(IconRotateRecord, displayMode), B}};
// Four single bytes at 6 to 9 sit between the words. They fill two whole words, so the icon
// numbers after them start on a word boundary again.
constexpr Field kBitIcon[] = {{0, H(varAddress), W}, {2, R(BitIconRecord, auxAddress), W},
                              {4, R(BitIconRecord, bitMask), W}, {6, R(BitIconRecord, mode), B},
                              {7, R(BitIconRecord, moveMode), B}, {8, R(BitIconRecord, opaque), B},
                              {9, R(BitIconRecord, library), B}, {10, R(BitIconRecord, icon0Start), W},
                              {12, R(BitIconRecord, icon0End), W}, {14, R(BitIconRecord, icon1Start), W},
                              {16, R(BitIconRecord, icon1End), W}, {18, R(BitIconRecord, x), W},
                              {20, R(BitIconRecord, y), W}, {22, R(BitIconRecord, moveInterval), W}};
// The unit text starts at the odd offset 15 and is copied with all of its 11 bytes, whatever
// unitLength says.
constexpr Field kValueDisp[] = {{0, H(varAddress), W}, {2, R(ValueDispRecord, x), W},
                                {4, R(ValueDispRecord, y), W}, {6, R(ValueDispRecord, color), W},
                                {8, R(ValueDispRecord, font), B}, {9, R(ValueDispRecord, fontSize), B},
                                {10, R(ValueDispRecord, alignment), B},
                                {11, R(ValueDispRecord, intDigits), B},
                                {12, R(ValueDispRecord, decDigits), B}, {13, R(ValueDispRecord, varType), B},
                                {14, R(ValueDispRecord, unitLength), B},
                                {15, R(ValueDispRecord, unit), T, 11}};
// Byte 24 belongs to no field: hGap is at 23 and vGap at 25. Storing a record leaves that byte as
// it is in the variable memory.
constexpr Field kTextDisp[] = {{0, H(varAddress), W}, {2, R(TextDispRecord, x), W},
                               {4, R(TextDispRecord, y), W}, {6, R(TextDispRecord, color), W},
                               {8, R(TextDispRecord, box[0]), W}, {10, R(TextDispRecord, box[1]), W},
                               {12, R(TextDispRecord, box[2]), W}, {14, R(TextDispRecord, box[3]), W},
                               {16, R(TextDispRecord, textLength), W}, {18, R(TextDispRecord, font0), B},
                               {19, R(TextDispRecord, font1), B}, {20, R(TextDispRecord, charWidth), B},
                               {21, R(TextDispRecord, charHeight), B}, {22, R(TextDispRecord, encoding), B},
                               {23, R(TextDispRecord, hGap), B}, {25, R(TextDispRecord, vGap), B}};
// Bytes 10 to 15 are not mapped; the format text starts at 16 and runs to 31, which makes this the
// longest block of all.
constexpr Field kRtcDisp[] = {{0, H(varAddress), W}, {2, R(RtcDispRecord, x), W}, {4, R(RtcDispRecord, y), W},
                              {6, R(RtcDispRecord, color), W}, {8, R(RtcDispRecord, font), B},
                              {9, R(RtcDispRecord, charWidth), B}, {16, R(RtcDispRecord, format), T, 16}};
// The rectangle at 8 to 15 comes from the display head, so loading this block moves the control's
// own area.
constexpr Field kRollDisp[] = {{0, H(varAddress), W}, {2, R(RollDispRecord, scrollMode), B},
                               {3, R(RollDispRecord, scrollStep), B}, {4, R(RollDispRecord, alignment), B},
                               {5, R(RollDispRecord, extra182), B}, {6, R(RollDispRecord, color), W},
                               {8, H(x1), W}, {10, H(y1), W}, {12, H(x2), W}, {14, H(y2), W},
                               {16, R(RollDispRecord, font0), B}, {17, R(RollDispRecord, font1), B},
                               {18, R(RollDispRecord, charWidth), B}, {19, R(RollDispRecord, charHeight), B},
                               {20, R(RollDispRecord, encoding), B}, {21, R(RollDispRecord, spacing), B}};
constexpr Field kCurve[] = {{0, H(varAddress), W}, {2, H(x1), W}, {4, H(y1), W}, {6, H(x2), W}, {8, H(y2), W},
                            {10, R(CurveRecord, centerY), W}, {12, R(CurveRecord, centerValue), W},
                            {14, R(CurveRecord, color), W}, {16, R(CurveRecord, scale), W},
                            {18, R(CurveRecord, channel), B}, {19, R(CurveRecord, interval), B}};
// The dash pattern is four separate bytes at 11 to 14, so the block ends in the high byte of word
// start + 7.
constexpr Field kBaseGraphic[] = {{0, H(varAddress), W}, {2, H(x1), W}, {4, H(y1), W}, {6, H(x2), W},
                                  {8, H(y2), W}, {10, R(BaseGraphicRecord, dashed), B},
                                  {11, R(BaseGraphicRecord, dash[0]), B},
                                  {12, R(BaseGraphicRecord, dash[1]), B},
                                  {13, R(BaseGraphicRecord, dash[2]), B},
                                  {14, R(BaseGraphicRecord, dash[3]), B}};
// The rectangle at 8 to 15 is the record's own area array. Unlike in kRollDisp, the head's x1 to
// y2 are not touched by this block.
constexpr Field kDataList[] = {{0, H(varAddress), W}, {2, R(ListDispRecord, columns), B},
                               {3, R(ListDispRecord, rows), B}, {4, R(ListDispRecord, firstColumn), B},
                               {5, R(ListDispRecord, firstRow), B}, {6, R(ListDispRecord, units), B},
                               {7, R(ListDispRecord, encoding), B}, {8, R(ListDispRecord, area[0]), W},
                               {10, R(ListDispRecord, area[1]), W}, {12, R(ListDispRecord, area[2]), W},
                               {14, R(ListDispRecord, area[3]), W}, {16, R(ListDispRecord, frameColor), W},
                               {18, R(ListDispRecord, textColor), W}, {20, R(ListDispRecord, font0), B},
                               {21, R(ListDispRecord, font1), B}, {22, R(ListDispRecord, charWidth), B},
                               {23, R(ListDispRecord, charHeight), B},
                               {24, R(ListDispRecord, firstColumnShown), B},
                               {25, R(ListDispRecord, firstRowShown), B}};
constexpr Field kQrBar[] = {{0, H(varAddress), W}, {2, R(QrBarRecord, x), W}, {4, R(QrBarRecord, y), W},
                            {6, R(QrBarRecord, modulePixels), BL}};
// Each hand takes six bytes, an icon followed by the two values of its centre: hours at 6, minutes
// at 12, seconds at 18. The library byte follows at 24.
constexpr Field kRtcClock[] = {{0, H(varAddress), W}, {2, R(RtcClockRecord, centerX), W},
                               {4, R(RtcClockRecord, centerY), W}, {6, R(RtcClockRecord, hourIcon), W},
                               {8, R(RtcClockRecord, hourCenter[0]), W},
                               {10, R(RtcClockRecord, hourCenter[1]), W},
                               {12, R(RtcClockRecord, minuteIcon), W},
                               {14, R(RtcClockRecord, minuteCenter[0]), W},
                               {16, R(RtcClockRecord, minuteCenter[1]), W},
                               {18, R(RtcClockRecord, secondIcon), W},
                               {20, R(RtcClockRecord, secondCenter[0]), W},
                               {22, R(RtcClockRecord, secondCenter[1]), W},
                               {24, R(RtcClockRecord, library), B}};
#undef H
#undef R

}  // namespace

// Writes exactly two bytes; bits of the value above the lower 16 are dropped.
void PutU16BE(uint8_t* destination, unsigned value) {
  destination[0] = static_cast<uint8_t>(value >> 8);
  destination[1] = static_cast<uint8_t>(value);
}

// Makes the write and read functions of a kind from its table. The record is not const in the
// write function because all kinds share one signature and IconRotateSpWrite changes its record.
#define TARN_SP_KIND(Prefix, table)                                                         \
  void Prefix##SpWrite(uint8_t* block, uint8_t* record) { WriteFields(table, block, record); } \
  void Prefix##SpRead(const uint8_t* block, uint8_t* record) { ReadFields(table, block, record); }

// IconRotate is left out of this list; its functions need an extra step and are written out below.
TARN_SP_KIND(VarIcon, kVarIcon)
TARN_SP_KIND(PicMotion, kPicMotion)
TARN_SP_KIND(SliderBlock, kSliderBlock)
TARN_SP_KIND(ArtWord, kArtWord)
TARN_SP_KIND(AnimoIcon, kAnimoIcon)
TARN_SP_KIND(BitIcon, kBitIcon)
TARN_SP_KIND(ValueDisp, kValueDisp)
TARN_SP_KIND(TextDisp, kTextDisp)
TARN_SP_KIND(RtcDisp, kRtcDisp)
TARN_SP_KIND(RollDisp, kRollDisp)
TARN_SP_KIND(Curve, kCurve)
TARN_SP_KIND(BaseGraphic, kBaseGraphic)
TARN_SP_KIND(DataList, kDataList)
TARN_SP_KIND(QrBar, kQrBar)
TARN_SP_KIND(RtcClock, kRtcClock)
#undef TARN_SP_KIND

namespace {
constexpr size_t kX1 = offsetof(tarn::DisplayHead, x1), kY1 = offsetof(tarn::DisplayHead, y1);
constexpr size_t kX1Copy = offsetof(tarn::IconRotateRecord, x1Copy), kY1Copy = offsetof(tarn::IconRotateRecord, y1Copy);
}  // namespace

// The copies are refreshed first because the table reads from them; in the other order the block
// would get the position of an earlier store. With x1 = 100, x1Copy becomes 100 and block bytes 8
// and 9 become 00 64.
void IconRotateSpWrite(uint8_t* block, uint8_t* record) {
  std::memcpy(record + kX1Copy, record + kX1, sizeof(int16_t));
  std::memcpy(record + kY1Copy, record + kY1, sizeof(int16_t));
  WriteFields(kIconRotate, block, record);
}

// Here the table runs first, since it is what brings the new position into the copies. Block bytes
// 00 C8 at 8 give x1Copy = 200 and then x1 = 200; x2 and y2 keep their values.
void IconRotateSpRead(const uint8_t* block, uint8_t* record) {
  ReadFields(kIconRotate, block, record);
  std::memcpy(record + kX1, record + kX1Copy, sizeof(int16_t));
  std::memcpy(record + kY1, record + kY1Copy, sizeof(int16_t));
}

namespace {

// The record size is computed from the table, but the block length is given by hand so that the
// assertions have something to check against.
#define TARN_SP_ROW(kind, name, Prefix, table, length)                                     \
  {kind, name, length, RecordBytes(table), Prefix##SpWrite, Prefix##SpRead}
// A new kind needs its field table, its pair of functions, a row here and a term in the assertion
// below. A kind without a row, such as 0x13, has no block.
constexpr SpBlockKind kKinds[] = {
    TARN_SP_ROW(0x00, "VAR_ICON", VarIcon, kVarIcon, 16),
    TARN_SP_ROW(0x01, "PIC_MOTION", PicMotion, kPicMotion, 20),
    TARN_SP_ROW(0x02, "SLIDER_BLOCK", SliderBlock, kSliderBlock, 19),
    TARN_SP_ROW(0x03, "ART_WORD", ArtWord, kArtWord, 14),
    TARN_SP_ROW(0x04, "ANIMO_ICON", AnimoIcon, kAnimoIcon, 7),
    TARN_SP_ROW(0x05, "ICON_ROTATE", IconRotate, kIconRotate, 23),
    TARN_SP_ROW(0x06, "BIT_ICON", BitIcon, kBitIcon, 24),
    TARN_SP_ROW(0x10, "VALUE_DISP", ValueDisp, kValueDisp, 26),
    TARN_SP_ROW(0x11, "TEXT_DISP", TextDisp, kTextDisp, 26),
    TARN_SP_ROW(0x12, "RTC_DISP", RtcDisp, kRtcDisp, 32),
    TARN_SP_ROW(0x14, "ROLL_DISP", RollDisp, kRollDisp, 22),
    TARN_SP_ROW(0x20, "CURVER_DISP", Curve, kCurve, 20),
    TARN_SP_ROW(0x21, "BASE_GRAPHIC", BaseGraphic, kBaseGraphic, 15),
    TARN_SP_ROW(0x22, "LIST_DISP", DataList, kDataList, 26),
    TARN_SP_ROW(0x25, "QRBAR_DISP", QrBar, kQrBar, 7),
    TARN_SP_ROW(0x92, "RTC_CLOCK", RtcClock, kRtcClock, 25),
};
#undef TARN_SP_ROW

// Each declared length is the end of the layout's last field, and fits the working buffer.
static_assert(BlockBytes(kVarIcon) == 16 && BlockBytes(kPicMotion) == 20 &&
              BlockBytes(kSliderBlock) == 19 && BlockBytes(kArtWord) == 14 &&
              BlockBytes(kAnimoIcon) == 7 && BlockBytes(kIconRotate) == 23 &&
              BlockBytes(kBitIcon) == 24 && BlockBytes(kValueDisp) == 26 &&
              BlockBytes(kTextDisp) == 26 && BlockBytes(kRtcDisp) == 32 &&
              BlockBytes(kRollDisp) == 22 && BlockBytes(kCurve) == 20 &&
              BlockBytes(kBaseGraphic) == 15 && BlockBytes(kDataList) == 26 &&
              BlockBytes(kQrBar) == 7 && BlockBytes(kRtcClock) == 25);
// One check covers every kind because no block is longer than this one. A longer layout would have
// to take its place here.
static_assert(BlockBytes(kRtcDisp) <= kMaxSpBlockLength);

// The kind's block when the record has one that fits VarMemory; see StoreSpBlock for *result.
const SpBlockKind* CheckedBlock(const uint8_t* record, size_t size, uint16_t* sp, int* result) {
  *result = 0;
  constexpr size_t kSpAt = offsetof(tarn::DisplayHead, descriptionPointer);
  constexpr size_t kKindAt = offsetof(tarn::DisplayHead, typeCode);  // its low byte
  // The pointer field must lie wholly inside the record before it is read.
  if (size < kSpAt + sizeof(uint16_t)) {
    *result = -1;
    return nullptr;
  }
  *sp = tarn::GetU16(record, kSpAt);
  // A record without a block is a normal case: the result stays 0, not -1, and so it does for a
  // kind without a row.
  if (*sp == kNoSp) return nullptr;
  const SpBlockKind* k = FindSpBlockKind(record[kKindAt]);
  if (!k) return nullptr;
  // Both sides are checked: the record must reach the table's last field, and the block must end
  // inside the variable memory. The start is a word address, hence the doubling: start 0x1000 with
  // a 16-byte block ends at byte 0x2010.
  if (size < static_cast<size_t>(k->recordBytes) ||
      size_t(*sp) * 2 + size_t(k->length) > kVarBytes) {
    *result = -1;
    return nullptr;
  }
  *result = 1;
  return k;
}

}  // namespace

// Kind numbers have gaps, from 0x06 to 0x10 and from 0x25 to 0x92, so the table is searched and
// not indexed. The pointer refers to static data and stays valid for the whole run.
const SpBlockKind* FindSpBlockKind(uint8_t kind) {
  for (const SpBlockKind& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

const SpBlockKind* SpBlockKinds(int* count) {
  *count = static_cast<int>(sizeof kKinds / sizeof kKinds[0]);
  return kKinds;
}

// Returns 1 when the block was written, 0 when the record has none, and -1 when the record is too
// short or the block does not fit. Nothing is written in the last two cases.
int StoreSpBlock(uint8_t* record, size_t size) {
  uint16_t sp = 0;
  int result = 0;
  const SpBlockKind* k = CheckedBlock(record, size, &sp, &result);
  if (!k) return result;
  uint8_t block[kMaxSpBlockLength];
  // Bytes the layout leaves unused keep what VarMemory holds.
  ReadVarBytes(block, sp, size_t(k->length));
  // Has to come between the read and the write back: the fields are laid over the current
  // contents, so byte 24 of a text display returns unchanged.
  k->write(block, record);
  WriteVarBytes(sp, block, size_t(k->length));
  return 1;
}

// Uses the same results as StoreSpBlock, and with 0 or -1 the record is unchanged. No table
// contains the description pointer, so a block can change the variable address of its control but
// not its own location.
int LoadSpBlock(uint8_t* record, size_t size) {
  uint16_t sp = 0;
  int result = 0;
  const SpBlockKind* k = CheckedBlock(record, size, &sp, &result);
  if (!k) return result;
  uint8_t block[kMaxSpBlockLength];
  ReadVarBytes(block, sp, size_t(k->length));
  k->read(block, record);
  return 1;
}
