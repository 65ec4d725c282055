/*
 * Slots have a fixed size, so entry k lies at 94 + 128 * k and both directions index directly. The
 * count inside the settings record tells the parser how many slots to take.
 */
#include "shared/datafiles/SaveDataFile.h"

#include <cstring>

namespace tarn {

std::vector<uint8_t> BuildSaveDataFile(const SaveSettings& settings, const std::vector<MySaveData>& entries) {
  std::vector<uint8_t> out;
  if (entries.empty() || entries.size() > 0xFFFF) return out;
  size_t n = entries.size();
  uint32_t total = uint32_t(kSaveEntriesAt + kSaveSlotBytes * n + kSaveTrailerBytes);
  out.assign(total, 0);
  memcpy(out.data(), kSaveDataMagic, sizeof kSaveDataMagic);
  out[56] = uint8_t(total >> 24);
  out[57] = uint8_t(total >> 16);
  out[58] = uint8_t(total >> 8);
  out[59] = uint8_t(total);
  // Works on a copy, so the caller's settings keep their own entry count.
  SaveSettings s = settings;
  s.entryCount = uint16_t(n);
  memcpy(&out[kSaveSettingsAt], &s, sizeof s);
  for (size_t k = 0; k < n; ++k) memcpy(&out[kSaveEntriesAt + kSaveSlotBytes * k], &entries[k], sizeof(MySaveData));
  return out;
}

bool ParseSaveDataFile(const uint8_t* data, size_t size, SaveSettings& settings,
                       std::vector<MySaveData>& entries, bool* whole) {
  if (whole) *whole = true;
  if (size < kSaveEntriesAt || memcmp(data, kSaveDataMagic, sizeof kSaveDataMagic) != 0) return false;
  memcpy(&settings, data + kSaveSettingsAt, sizeof settings);
  // The trailer is shorter than a slot and never counts as one: 2 entries make 358 bytes, and (358
  // - 94) / 128 = 2. When slots are lacking, settings.entryCount still holds the stored count.
  size_t slots = (size - kSaveEntriesAt) / kSaveSlotBytes;
  size_t n = settings.entryCount;
  if (n > slots) {
    if (whole) *whole = false;
    n = slots;
  }
  for (size_t k = 0; k < n; ++k) {
    MySaveData e;
    memcpy(&e, data + kSaveEntriesAt + kSaveSlotBytes * k, sizeof e);
    entries.push_back(e);
  }
  return true;
}

}  // namespace tarn
