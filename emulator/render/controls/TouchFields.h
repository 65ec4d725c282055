// Head fields and common steps of the touch-control handlers. Every field is read through its
// layout in Records.h (FieldOf): a field past the end of a record reads 0 and is not written.
#pragma once
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "emulator/project/ProjectLoader.h"
#include "emulator/script/ScriptMachine.h"
#include "emulator/state/VarMemory.h"
#include "emulator/link/VarUpload.h"
#include "emulator/render/draw/ScreenImage.h"
#include "shared/project/Records.h"

namespace touchf {

constexpr uint16_t kNoAddress = 0xFFFF;

inline int PageOf(const EmuRecord* r) { return FieldOf(r, &tarn::TouchHead::page); }
inline uint16_t VarAddr(const EmuRecord* r) { return FieldOf(r, &tarn::TouchHead::varAddress); }
inline bool AutoUpload(const EmuRecord* r) { return FieldOf(r, &tarn::TouchHead::autoUpload) != 0; }
// The head's kind word: write mode, variable type or text length, by kind.
inline int KindWord(const EmuRecord* r) { return FieldOf(r, &tarn::TouchHead::kindWord); }

// A page number that names a page of the loaded project.
inline bool PageExists(int page) { return page >= 0 && page < EmuPageCount(); }

// Script function of a field: run when the field is not 0, by its low 16 bits.
inline void RunUserFunction(uint32_t field) {
  if (field != 0) RunScriptFunc(int(field & 0xFFFF));
}

// Uploads `count` bytes labelled with the record's variable address; nothing for count 0.
inline void Upload(const EmuRecord* r, const uint8_t* data, int count) {
  if (count > 0) SendVarChange(r->bytes.data(), data, count);
}
// Uploads the two bytes (high, low) of the word at `address`.
inline void UploadWord(const EmuRecord* r, uint16_t address) {
  const uint8_t b[2] = {ReadVarHighByte(address), ReadVarLowByte(address)};
  Upload(r, b, 2);
}

// Stores a text of `length` bytes (length <= capacity) in a field of `capacity` bytes at `address`:
// the field is cleared first, so a shorter text ends with zeros; nothing past the field is written.
inline void StoreTextField(uint16_t address, const char* text, int length, int capacity) {
  if (capacity <= 0) return;
  std::vector<char> field(size_t(capacity), 0);
  std::memcpy(field.data(), text, size_t(std::min(length, capacity)));
  WriteVarBytes(address, field.data(), field.size());
}

// Copies the rows of the rectangle (right and bottom exclusive, clipped to the screen) from the
// render image into the background image, so that later restores keep what is shown there.
inline void KeepRenderInBackground(int left, int top, int right, int bottom) {
  const ImageRecord* from = g_ScreenImage;
  ImageRecord* to = WritablePageBackImage();
  if (from == nullptr || to == nullptr || from->width != to->width || from->height != to->height) return;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > from->width) right = from->width;
  if (bottom > from->height) bottom = from->height;
  if (left >= right || top >= bottom) return;
  for (int y = top; y < bottom; ++y)
    std::memcpy(to->cptr + size_t(y) * to->stride + size_t(left) * 2, from->cptr + size_t(y) * from->stride + size_t(left) * 2,
                size_t(right - left) * 2);
}

}  // namespace touchf
