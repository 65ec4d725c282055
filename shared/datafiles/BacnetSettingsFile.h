// The BACnet settings block, stored byte for byte as BacNet.data (34348 bytes, little-endian):
// the panel's local device settings, the template count, and one parse entry per template
// telling where its points lie in the template workbook.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tarn {

class BacnetSettings {
 public:
  static constexpr size_t kSize = 34348;
  static constexpr int kEntries = 128;
  static constexpr size_t kEntrySize = 268;
  static constexpr size_t kEntriesAt = 44;
  // Block fields.
  static constexpr size_t kNetworkNumber = 4, kDeviceInstance = 8, kMacAddress = 12, kBaudRate = 20;
  static constexpr size_t kDeviceName = 24, kDeviceNameSize = 16, kTemplateCount = 40;
  // Parse entry fields, from the entry's start.
  static constexpr size_t kVendorName = 4, kVendorNameSize = 128;
  static constexpr size_t kSheet = 132, kCommandColumn = 133, kIdColumn = 134, kTypeColumn = 135;
  static constexpr size_t kFirstRow = 136, kLastRow = 137, kInstanceRow = 138, kInstanceColumn = 139;
  static_assert(kEntriesAt + kEntries * kEntrySize == kSize);

  // "TARN", network 22, device instance 8898, MAC 110, 115200 baud, "TarnTech", no templates.
  BacnetSettings();

  const std::array<uint8_t, kSize>& Bytes() const { return bytes_; }
  // Copies up to kSize bytes over the start of the block; the rest stays.
  void ReadFrom(const uint8_t* data, size_t size);
  // True when data starts with the block's mark "TARN" (what a stored block always holds).
  static bool HasMark(const uint8_t* data, size_t size);

  uint32_t U32(size_t at) const;
  void SetU32(size_t at, uint32_t v);
  int TemplateCount() const;
  void SetTemplateCount(int n);
  // The device name as stored (local code page bytes up to the first zero, at most 16).
  std::string DeviceName() const;
  // Zero-padded; a name of 16 bytes has no terminator, a longer one is cut.
  void SetDeviceName(const std::string& bytes);

  // One byte of parse entry i (0..127).
  uint8_t EntryByte(int i, size_t field) const;
  void SetEntryByte(int i, size_t field, uint8_t v);
  std::string VendorName(int i) const;
  // At most 127 bytes and a terminating zero.
  void SetVendorName(int i, const std::string& bytes);
  // Drops entry k, moving the later entries down; the last entry becomes all zero.
  void RemoveEntry(int k);

 private:
  uint8_t* Entry(int i) { return bytes_.data() + kEntriesAt + size_t(i) * kEntrySize; }
  const uint8_t* Entry(int i) const { return bytes_.data() + kEntriesAt + size_t(i) * kEntrySize; }
  std::array<uint8_t, kSize> bytes_{};
};

}  // namespace tarn
