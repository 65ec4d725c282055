// Description-pointer blocks: a display control whose description pointer (SP, the u16
// `descriptionPointer` of its display head) is not 0xFFFF keeps a copy of its drawing parameters in VarMemory from word
// SP on, big-endian, one layout per display kind. The loader stores the block from the record;
// the renderer loads it back into the record before each drawing, so the host can move, recolour
// or re-limit a control by writing variables.
//
// Per kind there is a writer (record to block) and a reader (block to record) on plain bytes;
// StoreSpBlock and LoadSpBlock move a record's block to and from VarMemory. A block that would run
// past the last word of VarMemory is refused whole: nothing is read or written.
#pragma once
#include <cstddef>
#include <cstdint>

// The record's kind and pointer are its head's `typeCode` and `descriptionPointer`
// (tarn::DisplayHead).
constexpr uint16_t kNoSp = 0xFFFF;
constexpr int kMaxSpBlockLength = 32;

// Stores the low 16 bits of value high byte first.
void PutU16BE(uint8_t* destination, unsigned value);

// Writers store the kind's fields of the record into the block (the block's length of bytes; bytes
// the layout leaves unused are not touched). Readers load them back into the record: a word into
// its 16-bit field, a byte into its byte field (or into the low end of a 16-bit field, clearing the
// high byte, where the layout says so). The record must hold the kind's fields (SpBlockKind).
void VarIconSpWrite(uint8_t* block, uint8_t* record);      // 0x5A00
void VarIconSpRead(const uint8_t* block, uint8_t* record);
void PicMotionSpWrite(uint8_t* block, uint8_t* record);    // 0x5A01
void PicMotionSpRead(const uint8_t* block, uint8_t* record);
void SliderBlockSpWrite(uint8_t* block, uint8_t* record);  // 0x5A02
void SliderBlockSpRead(const uint8_t* block, uint8_t* record);
void ArtWordSpWrite(uint8_t* block, uint8_t* record);      // 0x5A03
void ArtWordSpRead(const uint8_t* block, uint8_t* record);
void AnimoIconSpWrite(uint8_t* block, uint8_t* record);    // 0x5A04
void AnimoIconSpRead(const uint8_t* block, uint8_t* record);
// 0x5A05: the writer first copies the control's x1, y1 into the record's `x1Copy`, `y1Copy`;
// the reader sets x1, y1 from them after loading.
void IconRotateSpWrite(uint8_t* block, uint8_t* record);
void IconRotateSpRead(const uint8_t* block, uint8_t* record);
void BitIconSpWrite(uint8_t* block, uint8_t* record);      // 0x5A06
void BitIconSpRead(const uint8_t* block, uint8_t* record);
void ValueDispSpWrite(uint8_t* block, uint8_t* record);    // 0x5A10
void ValueDispSpRead(const uint8_t* block, uint8_t* record);
void TextDispSpWrite(uint8_t* block, uint8_t* record);     // 0x5A11
void TextDispSpRead(const uint8_t* block, uint8_t* record);
void RtcDispSpWrite(uint8_t* block, uint8_t* record);      // 0x5A12
void RtcDispSpRead(const uint8_t* block, uint8_t* record);
void RollDispSpWrite(uint8_t* block, uint8_t* record);     // 0x5A14
void RollDispSpRead(const uint8_t* block, uint8_t* record);
void CurveSpWrite(uint8_t* block, uint8_t* record);        // 0x5A20
void CurveSpRead(const uint8_t* block, uint8_t* record);
void BaseGraphicSpWrite(uint8_t* block, uint8_t* record);  // 0x5A21
void BaseGraphicSpRead(const uint8_t* block, uint8_t* record);
void DataListSpWrite(uint8_t* block, uint8_t* record);     // 0x5A22
void DataListSpRead(const uint8_t* block, uint8_t* record);
void QrBarSpWrite(uint8_t* block, uint8_t* record);        // 0x5A25
void QrBarSpRead(const uint8_t* block, uint8_t* record);
void RtcClockSpWrite(uint8_t* block, uint8_t* record);     // 0x5A92
void RtcClockSpRead(const uint8_t* block, uint8_t* record);

struct SpBlockKind {
  uint8_t kind;       // low byte of the type code
  const char* name;   // "VAR_ICON", ...
  int length;         // bytes of the block
  int recordBytes;    // the record must be at least this long (its last field's end)
  void (*write)(uint8_t* block, uint8_t* record);
  void (*read)(const uint8_t* block, uint8_t* record);
};

// The kind's block, or null for a kind without one (its SP is ignored).
const SpBlockKind* FindSpBlockKind(uint8_t kind);
// Every kind with a block, in type-code order; *count receives the number of entries.
const SpBlockKind* SpBlockKinds(int* count);

// On a display record of `size` bytes (kind at 166, SP at 168):
//   1 the block was written into / read from VarMemory;
//   0 nothing to do: SP is 0xFFFF or the kind has no block;
//  -1 refused, nothing touched: the block would run past VarMemory, or the record is too short.
int StoreSpBlock(uint8_t* record, size_t size);
int LoadSpBlock(uint8_t* record, size_t size);
