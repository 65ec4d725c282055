/*
 * The settings live in one byte array laid out as the stored block, and the accessors assemble
 * values from it on demand, so Bytes() is ready to store at any moment. Numbers are put together
 * byte by byte, which keeps them little-endian on any host. Apart from RemoveEntry, the accessors
 * do not check the offsets and entry indexes they are given.
 */
#include "shared/datafiles/BacnetSettingsFile.h"

#include <algorithm>
#include <cstring>

namespace tarn {

namespace {

std::string Terminated(const uint8_t* p, size_t n) {
  size_t len = 0;
  while (len < n && p[len] != 0) ++len;
  return std::string(reinterpret_cast<const char*>(p), len);
}

}  // namespace

BacnetSettings::BacnetSettings() {
  std::memcpy(bytes_.data(), "TARN", 4);
  SetU32(kNetworkNumber, 22);
  SetU32(kDeviceInstance, 8898);
  SetU32(kMacAddress, 110);
  SetU32(kBaudRate, 115200);
  SetDeviceName("TarnTech");
}

// Does not look at the mark; HasMark is the separate test for that. A short block leaves the tail
// at its earlier values.
void BacnetSettings::ReadFrom(const uint8_t* data, size_t size) {
  std::memcpy(bytes_.data(), data, std::min(size, kSize));
}

bool BacnetSettings::HasMark(const uint8_t* data, size_t size) {
  return data != nullptr && size >= 4 && std::memcmp(data, "TARN", 4) == 0;
}

uint32_t BacnetSettings::U32(size_t at) const {
  return uint32_t(bytes_[at]) | uint32_t(bytes_[at + 1]) << 8 | uint32_t(bytes_[at + 2]) << 16 |
         uint32_t(bytes_[at + 3]) << 24;
}

void BacnetSettings::SetU32(size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_[at + size_t(i)] = uint8_t(v >> (8 * i));
}

int BacnetSettings::TemplateCount() const {
  // The two bytes are read as a signed number, so FF FF gives -1 and not 65535.
  return int16_t(uint16_t(bytes_[kTemplateCount] | bytes_[kTemplateCount + 1] << 8));
}

void BacnetSettings::SetTemplateCount(int n) {
  bytes_[kTemplateCount] = uint8_t(n);
  bytes_[kTemplateCount + 1] = uint8_t(uint16_t(n) >> 8);
}

std::string BacnetSettings::DeviceName() const { return Terminated(bytes_.data() + kDeviceName, kDeviceNameSize); }

void BacnetSettings::SetDeviceName(const std::string& bytes) {
  std::memset(bytes_.data() + kDeviceName, 0, kDeviceNameSize);
  std::memcpy(bytes_.data() + kDeviceName, bytes.data(), std::min(bytes.size(), kDeviceNameSize));
}

uint8_t BacnetSettings::EntryByte(int i, size_t field) const { return Entry(i)[field]; }

void BacnetSettings::SetEntryByte(int i, size_t field, uint8_t v) { Entry(i)[field] = v; }

std::string BacnetSettings::VendorName(int i) const { return Terminated(Entry(i) + kVendorName, kVendorNameSize); }

void BacnetSettings::SetVendorName(int i, const std::string& bytes) {
  uint8_t* p = Entry(i) + kVendorName;
  std::memset(p, 0, kVendorNameSize);
  // One byte is held back for the terminator: of a 200-byte name the first 127 are kept.
  std::memcpy(p, bytes.data(), std::min(bytes.size(), kVendorNameSize - 1));
}

void BacnetSettings::RemoveEntry(int k) {
  if (k < 0 || k >= kEntries) return;
  uint8_t* at = Entry(k);
  // Bytes behind entry k: one entry (268) for k = 126, none for k = 127, where only the clearing
  // below acts. The template count is not changed here.
  const size_t after = size_t(kEntries - 1 - k) * kEntrySize;
  std::memmove(at, at + kEntrySize, after);
  std::memset(Entry(kEntries - 1), 0, kEntrySize);
}

}  // namespace tarn
