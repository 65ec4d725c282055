// The table of control type codes: group, kind, record size, tag, sheet and default name.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace tarn {

// The three control lists of a page; the group byte of a type code selects one.
enum class ControlList : uint8_t { Touch, Display, Special };

constexpr uint8_t kTouchGroup = 0xFE;
constexpr uint8_t kDisplayGroup = 0x5A;
constexpr uint8_t kSpecialGroup = 0xA5;

constexpr uint16_t kRollTextCode = 0xA501;
constexpr uint16_t kIconSliderCode = 0xA502;
constexpr uint16_t kMemoTextCode = 0xA503;
constexpr uint16_t kFloatTextCode = 0xA504;
constexpr uint16_t kPasswordCode = 0xFE21;

struct TypeCodeInfo {
  uint16_t code;
  ControlList list;
  uint16_t recordSize;       // bytes in memory and in the file (0xA501: without the item texts)
  const char* tag;           // start of a new control's name; "" when the code has none
  const char* sheet;         // tab sheet that edits the control
  const char* sheetCaption;
  const char* nameZh;        // name put back when the name field is emptied; null: no name field
  const char* nameEn;
  bool inPalette;            // false only for 0xFE21, which comes from files and copies only
  uint8_t Kind() const { return static_cast<uint8_t>(code & 0xFF); }
};

// Every code in table order: touch, display, special.
std::span<const TypeCodeInfo> AllTypeCodes();
// Null for a code outside the table.
const TypeCodeInfo* FindTypeCode(uint16_t code);
// The list a group byte belongs to; false for any other group.
bool ListOfGroup(uint8_t group, ControlList* list);
uint8_t GroupOfList(ControlList list);
// Offset of the 16-bit type code inside a record of the list (its low byte is the kind).
size_t TypeCodeOffset(ControlList list);
// Record size of a kind in a list, as the project file accepts it; 0 when the list has no such kind.
int RecordSizeOfKind(ControlList list, uint8_t kind);

// The tag of a code as UTF-16; empty for a code outside the table or without a tag.
std::u16string TypeCodeToTag(uint16_t code);
// The name an emptied name field gets back: language flag 0 Chinese, 1 English. Empty when the
// code has no name field.
std::string DefaultControlName(uint16_t code, int languageFlag);

}  // namespace tarn
