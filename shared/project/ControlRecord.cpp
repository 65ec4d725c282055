/*
 * Creates, copies and edits control records, each a raw byte block with fields at fixed offsets
 * plus lists kept outside the block. NewControlRecord finds the code's list and size, zeroes the
 * block, writes the head shared by that list and then the starting values of the single code.
 * MakeControlRecord builds on it, taking over the bytes of a source of the same type before it
 * sets the name. Text passes through StoreFieldText and FieldText, which keep fields zero-padded.
 */
#include "shared/project/ControlRecord.h"

#include <algorithm>
#include <cstring>

#include "platform/text/Text.h"

namespace tarn {
namespace {

// The cast turns -1 into 0xFFFF, so both bytes of such a field become 0xFF.
void PutI16(uint8_t* p, size_t off, int v) { PutU16(p, off, static_cast<uint16_t>(v)); }

// Page and rectangle fill the first ten bytes in the same way for the three lists.
void PutRect(uint8_t* p, int16_t page, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  PutI16(p, 0, page);
  PutI16(p, 2, x1);
  PutI16(p, 4, y1);
  PutI16(p, 6, x2);
  PutI16(p, 8, y2);
}

// Order counts: the same entries in another sequence are unequal.
bool SameIcons(const std::vector<SliderIconEntry>& a, const std::vector<SliderIconEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::memcmp(&a[i].icon, &b[i].icon, sizeof(SliderIconItem)) != 0) return false;
    if (a[i].areas.size() != b[i].areas.size()) return false;
    // Empty area lists skip memcmp, as their data() may be null.
    if (!a[i].areas.empty() &&
        std::memcmp(a[i].areas.data(), b[i].areas.data(),
                    a[i].areas.size() * sizeof(SliderAreaItem)) != 0)
      return false;
  }
  return true;
}

}  // namespace

// Roll items and slider icons live outside `bytes`, so equal bytes alone do not make equal
// records.
bool ControlRecord::operator==(const ControlRecord& o) const {
  return list == o.list && bytes == o.bytes && rollItems == o.rollItems &&
         SameIcons(sliderIcons, o.sliderIcons);
}

// Writes only the fields named here and leaves the other bytes as they are, so the caller supplies
// a zeroed record. The same holds for the two functions below.
void InitTouchRecordHead(uint8_t* r, int16_t page, uint16_t targetPage, uint16_t pressEffect,
                         int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t varAddress,
                         int8_t byte176, uint8_t kind) {
  PutRect(r, page, x1, y1, x2, y2);
  PutU16(r, 166, targetPage);
  PutU16(r, 168, pressEffect);
  // The list's high byte and the kind rebuild the type code: kind 0x04 gives 0xFE04.
  PutU16(r, 170, static_cast<uint16_t>(0xFE00 | kind));
  PutI16(r, 172, 1);
  PutU16(r, 174, varAddress);
  PutI16(r, 176, byte176);
  PutI16(r, 134, -1);
}

void InitDisplayRecordHead(uint8_t* r, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           int16_t page, uint16_t varAddress, uint8_t kind) {
  PutRect(r, page, x1, y1, x2, y2);
  PutU16(r, 172, varAddress);
  // Display records hold their type code at 166, where touch and special records hold the target
  // page.
  PutU16(r, 166, static_cast<uint16_t>(0x5A00 | kind));
  PutU16(r, 168, kNone);
}

void InitSpecialRecordHead(uint8_t* r, int16_t page, uint16_t targetPage, uint16_t pressEffect,
                           int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t varAddress,
                           uint8_t kind) {
  PutRect(r, page, x1, y1, x2, y2);
  PutU16(r, 166, targetPage);
  PutU16(r, 168, pressEffect);
  PutU16(r, 170, static_cast<uint16_t>(0xA500 | kind));
  PutU16(r, 176, varAddress);
  PutI16(r, 132, -1);
}

// The caller owns the returned record. An unknown code and the icon slider's code give null.
ControlRecord* NewControlRecord(uint16_t code, const RecordPlacement& at) {
  const TypeCodeInfo* info = FindTypeCode(code);
  if (!info || code == kIconSliderCode) return nullptr;
  auto* rec = new ControlRecord;
  rec->list = info->list;
  // Fields that neither the head nor the switch on the code sets stay zero.
  rec->bytes.assign(info->recordSize, 0);
  uint8_t* r = rec->bytes.data();
  const uint8_t kind = info->Kind();
  switch (info->list) {
    case ControlList::Touch:
      // 0xFE04 gets kNone whatever target page the caller asked for.
      InitTouchRecordHead(r, at.page, code == 0xFE04 ? kNone : at.targetPage, at.pressEffect,
                          at.x1, at.y1, at.x2, at.y2, at.varAddress, at.byte176, kind);
      break;
    case ControlList::Display:
      // These two codes start with variable address 0 and ignore the one in `at`.
      InitDisplayRecordHead(r, at.x1, at.y1, at.x2, at.y2, at.page,
                            (code == 0x5A04 || code == 0x5A17) ? 0 : at.varAddress, kind);
      break;
    case ControlList::Special:
      InitSpecialRecordHead(r, at.page, at.targetPage, at.pressEffect, at.x1, at.y1, at.x2, at.y2,
                            at.varAddress, kind);
      break;
  }
  // Starting values that differ from zero, by code; codes without a case keep what the head gave
  // them.
  switch (code) {
    case 0xFE00: PutI16(r, 192, -1); break;
    case 0xFE01: PutI16(r, 178, -1); break;
    case 0xFE03:
      // The second rectangle, at 180 to 187, starts equal to the control's own.
      PutI16(r, 180, at.x1);
      PutI16(r, 182, at.y1);
      PutI16(r, 184, at.x2);
      PutI16(r, 186, at.y2);
      break;
    case 0xFE04: PutI16(r, 188, -1); break;
    case 0xFE06: PutI16(r, 198, -1); break;
    case 0xFE11: PutI16(r, 188, -1); break;
    case 0xFE17: PutI16(r, 182, -1); break;
    case 0xFE20: r[181] = 1; break;
    case 0xFE99: PutI16(r, 208, -1); break;
    case 0x5A00: r[192] = 255; break;
    case 0x5A02: {  // horizontal scale: slide from x1 to x2 at y1
      auto& s = rec->As<SliderBlockRecord>();
      s.displayMode = 1;
      s.startPos = at.x1;
      s.endPos = at.x2;
      s.crossPos = at.y1;
      break;
    }
    case 0x5A06: r[187] = 1; break;
    case 0x5A11: PutI16(r, 194, 25); break;
    case 0x5A12:
      StoreFieldText(rec->As<RtcDispRecord>().format, 32, "Y-M-D H:Q:S W", TextCoding::Gbk);
      break;
    case 0x5A17:
      StoreFieldText(rec->As<StaticTextRecord>().text, 512, "tarn editor!", TextCoding::Gbk);
      break;
    case 0xA504: PutI16(r, 184, -1); break;
    default: break;
  }
  return rec;
}

ControlRecord* MakeControlRecord(uint16_t code, const std::string& nameUtf8, int16_t page,
                                 int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                 const ControlRecord* source) {
  // Target page, press effect and variable address are not parameters here, so they keep the
  // defaults of RecordPlacement.
  RecordPlacement at;
  at.page = page;
  at.x1 = x1;
  at.y1 = y1;
  at.x2 = x2;
  at.y2 = y2;
  ControlRecord* rec = NewControlRecord(code, at);
  if (!rec) return nullptr;
  // A source of another list or type is ignored, and the record keeps its starting values.
  if (source && source->list == rec->list && source->TypeCode() == code) {
    // The shorter size bounds the copy, so neither block is overrun; bytes beyond a shorter source
    // keep their starting values.
    std::memcpy(rec->bytes.data(), source->bytes.data(),
                std::min(rec->bytes.size(), source->bytes.size()));
    // The items are not part of `bytes` and need their own copy.
    if (code == kRollTextCode) rec->rollItems = source->rollItems;
  }
  // Set after the copy, which would otherwise put the source's name back.
  SetRecordName(rec->bytes.data(), nameUtf8);
  return rec;
}

void StoreFieldText(char* field, size_t fieldSize, const std::string& text, TextCoding coding) {
  // A zero size would make `fieldSize - 1` wrap to a huge limit.
  if (fieldSize == 0) return;
  std::string cut = coding == TextCoding::Utf8 ? plat::CutUtf8(text, fieldSize - 1)
                                               : plat::CutGbk(text, fieldSize - 1);
  // Bounds the copy whatever length the cut returned: a 32-byte field takes at most 31 bytes of
  // text.
  size_t n = std::min(cut.size(), fieldSize - 1);
  // Clearing the whole field first removes the rest of a longer old text and provides the
  // terminating zero.
  std::memset(field, 0, fieldSize);
  std::memcpy(field, cut.data(), n);
}

std::string FieldText(const char* field, size_t fieldSize) {
  const void* nul = std::memchr(field, 0, fieldSize);
  // A field filled to the end without a zero byte is read in full and not beyond.
  size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - field) : fieldSize;
  return std::string(field, n);
}

void SetRecordName(uint8_t* record, const std::string& nameUtf8) {
  StoreFieldText(reinterpret_cast<char*>(record + kNameOffset), kNameSize, nameUtf8,
                 TextCoding::Utf8);
}

std::string RecordName(const uint8_t* record) {
  return FieldText(reinterpret_cast<const char*>(record + kNameOffset), kNameSize);
}

bool AddRollItem(ControlRecord& roll, const std::string& text) {
  // The exact size is tested before As views the bytes as a RollTextRecord, so its fields lie
  // within the block.
  if (roll.list != ControlList::Special || roll.Kind() != 1 ||
      roll.bytes.size() != sizeof(RollTextRecord))
    return false;
  auto& r = roll.As<RollTextRecord>();
  // Two zero bytes follow the text and count in the stored length. 125 bytes of text give 127 and
  // pass; 126 give 128 and are refused.
  const size_t length = text.size() + 2;
  if (r.itemCount >= kRollMaxItems || length >= 128) return false;
  // The items share one tail space, so the stored lengths, zeros included, are added up before the
  // new one is admitted.
  size_t used = 0;
  for (int i = 0; i < r.itemCount; ++i) used += r.itemLength[i];
  if (used + length > static_cast<size_t>(kRollTailSpace)) return false;
  std::vector<uint8_t> buffer(length, 0);
  std::memcpy(buffer.data(), text.data(), text.size());
  // itemLength, itemCount and rollItems describe the same items and must grow together. The
  // refusals above come first, so a false result leaves the record unchanged.
  r.itemLength[r.itemCount] = static_cast<uint8_t>(length);
  ++r.itemCount;
  roll.rollItems.push_back(std::move(buffer));
  return true;
}

std::string RollItemText(const ControlRecord& roll, int index) {
  // The negative test precedes the cast, which would turn -1 into a huge index. A bad index gives
  // an empty string.
  if (index < 0 || static_cast<size_t>(index) >= roll.rollItems.size()) return {};
  const auto& b = roll.rollItems[index];
  // Reading stops at the first zero byte, so the two bytes added by AddRollItem do not appear in
  // the text.
  return FieldText(reinterpret_cast<const char*>(b.data()), b.size());
}

}  // namespace tarn
