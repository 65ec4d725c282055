/*
 * Packs names into one byte block and finds a name in such a block again by its position. The
 * block to search stays in one static buffer, so SetSliderResBuffer has to run before
 * SliderResourceName can find anything.
 */
#include "editor/project/SliderResources.h"

#include <cstring>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

namespace {

std::vector<uint8_t>& NameBuffer() {
  static std::vector<uint8_t> buffer;
  return buffer;
}

constexpr size_t kEntryTail = 3;  // the NUL and the two zero bytes behind every name

}  // namespace

bool EncodeSliderResList(const std::vector<std::string>& names, std::vector<uint8_t>* out) {
  size_t total = 0;
  for (const std::string& name : names) total += name.size() + kEntryTail;
  if (total > kSliderResFileLimit) return false;
  out->assign(total, 0);
  size_t at = 0;
  for (const std::string& name : names) {
    std::memcpy(out->data() + at, name.data(), name.size());
    at += name.size() + kEntryTail;
  }
  return true;
}

void SetSliderResBuffer(std::vector<uint8_t> bytes) { NameBuffer() = std::move(bytes); }

std::string SliderResourceName(int index) {
  if (index < 0) return {};
  const std::vector<uint8_t>& b = NameBuffer();
  const char* begin = reinterpret_cast<const char*>(b.data());
  const size_t end = b.size();
  size_t at = 0;
  for (int i = 0; i < index; ++i) {
    if (at >= end) return {};
    // strnlen never looks past the buffer; for a last name without its NUL the step lands beyond
    // end and the check returns empty. With names ab and c, index 1 skips 2 + 3 bytes.
    at += strnlen(begin + at, end - at) + kEntryTail;
  }
  if (at >= end) return {};
  const size_t length = strnlen(begin + at, end - at);
  if (at + length >= end || length > kSliderResNameLimit) return {};
  std::string name(begin + at, length);
  if (!plat::IsUtf8(name) || !plat::IsPlainName(name)) return {};
  return name;
}
