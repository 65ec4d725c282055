// One control record with the data the file keeps behind it, and the record constructors.
//
// A ControlRecord is what the editor's canvas control holds (touch, display or special record) and
// what the record model's page lists carry. Its `bytes` are exactly the record of the file layout
// (view them with As<T>() through the structs of Records.h). What the layout once reached through
// pointer slots lives beside the bytes:
//   - roll selection (0xA501): `rollItems`, one buffer per item, each exactly as long as its length
//     byte at 302 + i; the item count byte at 301 equals rollItems.size();
//   - multi-icon slider (0xA502, flattened form): `sliderIcons`, each icon item with its area items;
//     the icon count at 178 and every icon's area count at 14 equal the vectors' sizes.
// The pointer slots inside `bytes` stay 0.
#pragma once
#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/project/Records.h"
#include "shared/project/TypeCodes.h"

namespace tarn {

struct SliderIconEntry {
  SliderIconItem icon{};
  std::vector<SliderAreaItem> areas;
};

struct ControlRecord {
  ControlList list = ControlList::Touch;
  std::vector<uint8_t> bytes;
  std::vector<std::vector<uint8_t>> rollItems;
  std::vector<SliderIconEntry> sliderIcons;

  uint16_t TypeCode() const { return GetU16(bytes.data(), TypeCodeOffset(list)); }
  uint8_t Kind() const { return bytes[TypeCodeOffset(list)]; }
  size_t Size() const { return bytes.size(); }
  // The bytes viewed as one of the packed layouts of Records.h; the record must be that large.
  template <class T>
  T& As() { return tarn::RecordView<T>(bytes); }
  template <class T>
  const T& As() const { return tarn::RecordView<T>(bytes); }
  bool operator==(const ControlRecord&) const;
};

// Head initialisers, on a zero-filled record of the group.
void InitTouchRecordHead(uint8_t* record, int16_t page, uint16_t targetPage, uint16_t pressEffect,
                         int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t varAddress,
                         int8_t byte176, uint8_t kind);
void InitDisplayRecordHead(uint8_t* record, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           int16_t page, uint16_t varAddress, uint8_t kind);
void InitSpecialRecordHead(uint8_t* record, int16_t page, uint16_t targetPage,
                           uint16_t pressEffect, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           uint16_t varAddress, uint8_t kind);

// Head arguments of a new record. Kind-specific values are set afterwards through As<T>().
struct RecordPlacement {
  int16_t page = 0;
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint16_t targetPage = kNone;   // touch and special
  uint16_t pressEffect = kNone;  // touch and special
  uint16_t varAddress = 0;       // 0 for 0x5A04 and 0x5A17, which have none
  int8_t byte176 = 0;            // touch: first kind-specific field
};

// A zero-filled record of the code's size with its group head, the kind's constants and the
// defaults a newly placed control gets. Null for a code outside the table and for 0xA502, whose
// control holds a TD_MultiIconSlider (IconSlider.h) instead.
ControlRecord* NewControlRecord(uint16_t code, const RecordPlacement& at);

// The record of a new, pasted or loaded control (the part of the factory's record building that
// needs no canvas): a new record, the source's bytes and tails copied over it when a source of the
// same code is given, then the name. Null as NewControlRecord.
ControlRecord* MakeControlRecord(uint16_t code, const std::string& nameUtf8, int16_t page,
                                 int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                 const ControlRecord* source);

// Text fields. A text longer than the field is cut on a character boundary, leaving room for the
// NUL; the rest of the field is zeroed.
enum class TextCoding { Utf8, Gbk };
void StoreFieldText(char* field, size_t fieldSize, const std::string& text, TextCoding coding);
// The text of a field up to its NUL, never past the field.
std::string FieldText(const char* field, size_t fieldSize);
// The control name at byte 10 (UTF-8).
void SetRecordName(uint8_t* record, const std::string& nameUtf8);
std::string RecordName(const uint8_t* record);

// Roll selection items: appends a text (local code page) as a buffer of its length + 2.
// False, changing nothing, when the record holds 65 items, the length byte would reach 128 or the
// item buffers would not fit the 396 bytes behind the record in its block.
bool AddRollItem(ControlRecord& roll, const std::string& text);
std::string RollItemText(const ControlRecord& roll, int index);

}  // namespace tarn
