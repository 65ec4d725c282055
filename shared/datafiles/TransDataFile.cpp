/*
 * Entries are packed as four bytes each, address then length, behind a two-letter mark and a
 * count, with the high byte first throughout. The parser appends what it finds to the caller's
 * vector.
 */
#include "shared/datafiles/TransDataFile.h"

namespace tarn {

std::vector<uint8_t> BuildTransDataFile(const std::vector<CDataTrans>& entries) {
  std::vector<uint8_t> out;
  if (entries.empty() || entries.size() > kTransMaxEntries) return out;
  out.reserve(4 + 4 * entries.size());
  out.push_back('V');
  out.push_back('M');
  out.push_back(uint8_t(entries.size() >> 8));
  out.push_back(uint8_t(entries.size()));
  for (const CDataTrans& e : entries) {
    out.push_back(uint8_t(e.address >> 8));
    out.push_back(uint8_t(e.address));
    out.push_back(uint8_t(e.length >> 8));
    out.push_back(uint8_t(e.length));
  }
  return out;
}

bool ParseTransDataFile(const uint8_t* data, size_t size, std::vector<CDataTrans>& entries, bool* whole) {
  if (whole) *whole = true;
  if (size < 2 || data[0] != 'V' || data[1] != 'M') return false;
  if (size < 4) {
    if (whole) *whole = false;
    return true;
  }
  size_t n = (size_t(data[2]) << 8) | data[3];
  // Bytes short of a whole entry are ignored: 13 bytes hold (13 - 4) / 4 = 2 entries, so a count
  // of 3 is cut to 2.
  size_t present = (size - 4) / 4;
  if (n > present) {
    if (whole) *whole = false;
    n = present;
  }
  for (size_t k = 0; k < n; ++k) {
    const uint8_t* p = data + 4 + 4 * k;
    entries.push_back({uint16_t((p[0] << 8) | p[1]), uint16_t((p[2] << 8) | p[3])});
  }
  return true;
}

}  // namespace tarn
