/*
 * Keeps a memo's file name to one plain name that fits its field, both when it is stored and when
 * it is read back.
 */
#include "shared/project/MemoFileName.h"

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "shared/project/ControlRecord.h"

namespace tarn {

bool IsPlainFileName(const std::string& utf8) {
  if (!plat::IsPlainName(utf8) || !plat::IsUtf8(utf8)) return false;
  for (char c : utf8) {
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and count
    // as control characters.
    if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

std::string CutMemoFileName(const std::string& utf8) { return plat::CutUtf8(utf8, kMemoFileNameSize - 1); }

std::string MemoFileNameOf(const uint8_t* record, size_t size) {
  if (record == nullptr || size < kMemoFileNameOffset + kMemoFileNameSize) return std::string();
  std::string name = FieldText(reinterpret_cast<const char*>(record + kMemoFileNameOffset), kMemoFileNameSize);
  if (!plat::IsUtf8(name)) name = plat::GbkToUtf8(name);
  // Checked after the conversion, so the test sees the very text the caller gets.
  return IsPlainFileName(name) ? name : std::string();
}

}  // namespace tarn
