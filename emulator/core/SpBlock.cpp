/*
 * Converts display records to and from packed blocks in VarMemory, at the word address stored in
 * each record. StoreSpBlock and LoadSpBlock both start in CheckedBlock, which validates the record
 * and finds its row in kKinds. The row's function pointers then run WriteFields or ReadFields over
 * that kind's layout table. A new kind therefore needs a layout, a pair of functions, a row and a
 * length check that agree with each other.
 */
#include "emulator/core/SpBlock.h"

#include <cstring>

#include "emulator/core/VarMemory.h"

namespace {

enum FieldType : uint8_t {
  W,   // word: record u16 (little-endian) <-> block word (big-endian)
  B,   // byte <-> byte
  BL,  // block byte <-> low byte of a record u16; reading clears the high byte
  T,   // text bytes copied as they stand
};

// One mapping between a block position and a record position. Entries that leave out the length
// get 0, which is harmless because only T reads it.
struct Field {
  uint8_t at;      // in the block
  uint16_t from;   // in the record
  FieldType type;
  uint8_t length;  // T only
};

// Position just past the field in the record. BL counts two bytes here although it fills one in
// the block, so a BL at 186 ends at 188.
constexpr int FieldEnd(const Field& f) {
  return f.from + (f.type == W || f.type == BL ? 2 : f.type == B ? 1 : f.length);
}

// Smallest record that holds the whole layout. It takes the maximum over all fields because a
// table follows block order, which need not be record order. CheckedBlock refuses records shorter
// than this.
template <size_t N>
constexpr int RecordBytes(const Field (&fields)[N]) {
  int end = 0;
  for (const Field& f : fields) end = FieldEnd(f) > end ? FieldEnd(f) : end;
  return end;
}

// Block length that the layout needs, again the largest end. BL counts one byte on this side, so
// the kAnimoIcon layout, with a BL at 6, needs 7.
template <size_t N>
constexpr int BlockBytes(const Field (&fields)[N]) {
  int end = 0;
  for (const Field& f : fields) {
    const int e = f.at + (f.type == W ? 2 : f.type == T ? f.length : 1);
    end = e > end ? e : end;
  }
  return end;
}

template <size_t N>
void WriteFields(const Field (&fields)[N], uint8_t* block, const uint8_t* record) {
  for (const Field& f : fields) {
    switch (f.type) {
      // The record bytes 34 12 form 0x1234 and go out as 12 34.
      case W: PutU16BE(block + f.at, record[f.from] | (record[f.from + 1] << 8)); break;
      case B:
      // The low byte comes first in the record, so BL can share the plain byte copy; the high byte
      // is not stored.
      case BL: block[f.at] = record[f.from]; break;
      case T: std::memcpy(block + f.at, record + f.from, f.length); break;
    }
  }
}

// The reverse of WriteFields. Record bytes that the layout does not name are left as they were.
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
        // Without this, an old high byte would combine with the new low byte into a wrong 16-bit
        // value.
        record[f.from + 1] = 0;
        break;
      case T: std::memcpy(record + f.from, block + f.at, f.length); break;
    }
  }
}

// Block layouts: {block offset, record offset, type}. The control's rectangle is at 2, 4, 6, 8
// and the variable address at 172 in every display record.
constexpr Field kVarIcon[] = {{0, 172, W},  {2, 180, W},  {4, 182, W},  {6, 184, W}, {8, 186, W},
                              {10, 188, W}, {12, 190, W}, {14, 192, B}, {15, 193, B}};
constexpr Field kPicMotion[] = {{0, 172, W},  {2, 180, W},  {4, 182, W},  {6, 184, W},
                                {8, 186, W},  {10, 188, W}, {12, 190, W}, {14, 192, W},
                                {16, 194, W}, {18, 196, B}, {19, 197, B}};
constexpr Field kSliderBlock[] = {{0, 172, W},  {2, 180, W},  {4, 182, W},  {6, 184, W},
                                  {8, 186, W},  {10, 188, W}, {12, 190, W}, {14, 192, B},
                                  {15, 193, B}, {16, 194, B}, {17, 195, B}, {18, 196, B}};
constexpr Field kArtWord[] = {{0, 172, W},  {2, 180, W},  {4, 182, W},  {6, 184, W},
                              {8, 186, B},  {9, 187, B},  {10, 188, B}, {11, 189, B},
                              {12, 190, B}, {13, 191, B}};
constexpr Field kAnimoIcon[] = {{0, 172, W}, {2, 182, W}, {4, 184, W}, {6, 186, BL}};
// Record offsets 186 and 188 hold copies of x1 and y1, which IconRotateSpWrite and
// IconRotateSpRead keep in step with the rectangle.
constexpr Field kIconRotate[] = {{0, 172, W},  {2, 180, W},  {4, 182, W},  {6, 184, W},
                                 {8, 186, W},  {10, 188, W}, {12, 190, W}, {14, 192, W},
                                 {16, 194, W}, {18, 196, W}, {20, 198, B}, {21, 199, B},
                                 {22, 200, B}};
// Block bytes 8 and 9 come from record bytes 187 and 186, in crossed order; sorting them would
// swap the two values.
constexpr Field kBitIcon[] = {{0, 172, W},  {2, 180, W},  {4, 182, W},  {6, 184, B},
                              {7, 185, B},  {8, 187, B},  {9, 186, B},  {10, 188, W},
                              {12, 190, W}, {14, 192, W}, {16, 194, W}, {18, 196, W},
                              {20, 198, W}, {22, 200, W}};
// The text at the end covers block bytes 15 to 25, which gives the length of 26.
constexpr Field kValueDisp[] = {{0, 172, W},  {2, 180, W},  {4, 182, W},  {6, 184, W},
                                {8, 186, B},  {9, 187, B},  {10, 188, B}, {11, 189, B},
                                {12, 190, B}, {13, 191, B}, {14, 192, B}, {15, 193, T, 11}};
// Block byte 24 belongs to no field, so a store leaves the byte already in VarMemory there.
constexpr Field kTextDisp[] = {{0, 172, W},  {2, 180, W},  {4, 182, W},  {6, 184, W},
                               {8, 186, W},  {10, 188, W}, {12, 190, W}, {14, 192, W},
                               {16, 194, W}, {18, 196, B}, {19, 197, B}, {20, 198, B},
                               {21, 199, B}, {22, 200, B}, {23, 201, B}, {25, 202, B}};
// Block bytes 10 to 15 are unmapped; the 16 text bytes start at 16 and end the block at 32.
constexpr Field kRtcDisp[] = {{0, 172, W}, {2, 180, W}, {4, 182, W},
                              {6, 184, W}, {8, 186, B}, {9, 187, B}, {16, 188, T, 16}};
// The rectangle at record offsets 2 to 9 is part of this block, at 8 to 15, so loading the block
// can move or resize the control.
constexpr Field kRollDisp[] = {{0, 172, W},  {2, 179, B},  {3, 180, B},  {4, 181, B},
                               {5, 182, B},  {6, 184, W},  {8, 2, W},    {10, 4, W},
                               {12, 6, W},   {14, 8, W},   {16, 186, B}, {17, 187, B},
                               {18, 188, B}, {19, 189, B}, {20, 190, B}, {21, 191, B}};
// The rectangle directly follows the variable address here, in block bytes 2 to 9.
constexpr Field kCurve[] = {{0, 172, W},  {2, 2, W},    {4, 4, W},    {6, 6, W},
                            {8, 8, W},    {10, 180, W}, {12, 182, W}, {14, 184, W},
                            {16, 186, W}, {18, 188, B}, {19, 189, B}};
constexpr Field kBaseGraphic[] = {{0, 172, W},  {2, 2, W},    {4, 4, W},    {6, 6, W},
                                  {8, 8, W},    {10, 179, B}, {11, 180, B}, {12, 181, B},
                                  {13, 182, B}, {14, 183, B}};
constexpr Field kDataList[] = {{0, 172, W},  {2, 179, B},  {3, 180, B},  {4, 181, B},
                               {5, 182, B},  {6, 183, B},  {7, 184, B},  {8, 186, W},
                               {10, 188, W}, {12, 190, W}, {14, 192, W}, {16, 194, W},
                               {18, 196, W}, {20, 198, B}, {21, 199, B}, {22, 200, B},
                               {23, 201, B}, {24, 202, B}, {25, 203, B}};
// The last field is a 16-bit value in the record but one byte in the block, which makes the length
// odd: 6 + 1 = 7.
constexpr Field kQrBar[] = {{0, 172, W}, {2, 180, W}, {4, 182, W}, {6, 184, BL}};
constexpr Field kRtcClock[] = {{0, 172, W},  {2, 180, W},  {4, 182, W},  {6, 184, W},
                               {8, 186, W},  {10, 188, W}, {12, 190, W}, {14, 192, W},
                               {16, 194, W}, {18, 196, W}, {20, 198, W}, {22, 200, W},
                               {24, 202, B}};

}  // namespace

// Stores the high byte first and drops bits above the low 16: 0x1234 becomes 12 34.
void PutU16BE(uint8_t* destination, unsigned value) {
  destination[0] = static_cast<uint8_t>(value >> 8);
  destination[1] = static_cast<uint8_t>(value);
}

// Makes plain functions with a common signature, so that kKinds can hold pointers to them although
// the templates depend on table size. The record is not const in the write function because
// IconRotateSpWrite changes it.
#define TARN_SP_KIND(Prefix, table)                                                         \
  void Prefix##SpWrite(uint8_t* block, uint8_t* record) { WriteFields(table, block, record); } \
  void Prefix##SpRead(const uint8_t* block, uint8_t* record) { ReadFields(table, block, record); }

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

void IconRotateSpWrite(uint8_t* block, uint8_t* record) {
  // The layout takes the position from 186 and 188, so both are refreshed from the rectangle
  // before writing; otherwise the block could get an outdated position.
  std::memcpy(record + 186, record + 2, 2);  // x1
  std::memcpy(record + 188, record + 4, 2);  // y1
  WriteFields(kIconRotate, block, record);
}

void IconRotateSpRead(const uint8_t* block, uint8_t* record) {
  ReadFields(kIconRotate, block, record);
  // A position loaded from the block has to reach the rectangle too, so it is copied back after
  // the fields are read.
  std::memcpy(record + 2, record + 186, 2);
  std::memcpy(record + 4, record + 188, 2);
}

namespace {

// The record size is computed from the layout, while the block length is given by hand and checked
// by the assertions after the table.
#define TARN_SP_ROW(kind, name, Prefix, table, length)                                     \
  {kind, name, length, RecordBytes(table), Prefix##SpWrite, Prefix##SpRead}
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
// At 32 bytes this is the longest layout, so this one check covers the local buffers for every
// kind.
static_assert(BlockBytes(kRtcDisp) <= kMaxSpBlockLength);

// The kind's block when the record has one that fits VarMemory; see StoreSpBlock for *result.
const SpBlockKind* CheckedBlock(const uint8_t* record, size_t size, uint16_t* sp, int* result) {
  *result = 0;
  // Both bytes of the address must be present before they are read.
  if (size < kSpOffset + 2) {
    *result = -1;
    return nullptr;
  }
  *sp = static_cast<uint16_t>(record[kSpOffset] | (record[kSpOffset + 1] << 8));
  // A record with no address, or of a kind without a row, leaves the result at 0: there is nothing
  // to transfer, and that is no error.
  if (*sp == kNoSp) return nullptr;
  const SpBlockKind* k = FindSpBlockKind(record[kDisplayKindOffset]);
  if (!k) return nullptr;
  // The address counts 16-bit words, so it is doubled: address 0x1000 with length 16 covers bytes
  // 0x2000 to 0x200F. The record must also reach the layout's last field, because the read and
  // write functions do no checks of their own.
  if (size < static_cast<size_t>(k->recordBytes) ||
      size_t(*sp) * 2 + size_t(k->length) > kVarBytes) {
    *result = -1;
    return nullptr;
  }
  *result = 1;
  return k;
}

}  // namespace

// The result points into the constant table, so it stays valid and must not be freed; an unknown
// kind gives null.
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
// short or the block would pass the end of VarMemory. The record itself may change, as
// IconRotateSpWrite shows.
int StoreSpBlock(uint8_t* record, size_t size) {
  uint16_t sp = 0;
  int result = 0;
  const SpBlockKind* k = CheckedBlock(record, size, &sp, &result);
  if (!k) return result;
  uint8_t block[kMaxSpBlockLength];
  // Bytes the layout leaves unused keep what VarMemory holds.
  ReadVarBytes(block, sp, size_t(k->length));
  k->write(block, record);
  WriteVarBytes(sp, block, size_t(k->length));
  return 1;
}

// Uses the same checks and results as StoreSpBlock; on 0 or -1 the record is left untouched.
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
