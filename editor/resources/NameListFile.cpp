/*
 * Reads a list file with a size cap and splits its bytes at LF into names, dropping the lines that
 * the control byte check or plat::IsPlainName refuses.
 */
#include "editor/resources/NameListFile.h"

namespace namelist {

namespace {

bool HasControlByte(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

std::vector<std::string> Parse(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> names;
  size_t from = 0;
  while (from < bytes.size()) {
    size_t end = from;
    while (end < bytes.size() && bytes[end] != '\n') ++end;
    std::string name(reinterpret_cast<const char*>(bytes.data()) + from, end - from);
    if (!name.empty() && name.back() == '\r') name.pop_back();
    // Steps past the LF; a last line without one gives size + 1, which also ends the loop.
    from = end + 1;
    if (!HasControlByte(name) && plat::IsPlainName(name)) names.push_back(std::move(name));
  }
  return names;
}

plat::ReadLimit Read(const std::string& path, std::vector<std::string>* names) {
  // Cleared first, so a result other than kRead leaves the list empty.
  names->clear();
  std::vector<uint8_t> bytes;
  const plat::ReadLimit r = plat::ReadFileAtMost(path, kMaxBytes, bytes);
  if (r == plat::ReadLimit::kRead) *names = Parse(bytes);
  return r;
}

}  // namespace namelist
