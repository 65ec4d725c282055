// The memo control's file name (`MemoFileName`, 66 bytes at 178 of its record): the name of its
// rich-text file in the project's Tarn_Res folder. It is only ever a plain file name, so that a
// record cannot make the editor write, or the emulator read, a file elsewhere.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "shared/project/Records.h"

namespace tarn {

constexpr size_t kMemoFileNameOffset = offsetof(MemoTextRecord, fileName);
constexpr size_t kMemoFileNameSize = sizeof(MemoTextRecord::fileName);  // at most 65 bytes of UTF-8 and the NUL

// A file name to join to a folder: not empty, not "." or "..", no separator, drive, control
// character or invalid UTF-8.
bool IsPlainFileName(const std::string& utf8);
// The text as the field keeps it: cut to 65 bytes on a character boundary.
std::string CutMemoFileName(const std::string& utf8);
// The record's file name as UTF-8 (a field written in GBK by an older editor is converted), or ""
// when the field holds no plain file name. `size` is the record's byte count.
std::string MemoFileNameOf(const uint8_t* record, size_t size);

}  // namespace tarn
