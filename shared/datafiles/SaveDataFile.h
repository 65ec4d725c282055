// The data-save settings file tarnsave.data: a magic text, the big-endian total length at 56, the
// 34-byte settings record at 60 and one 128-byte slot per entry from 94, then 8 zero bytes.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

static_assert(std::endian::native == std::endian::little);

namespace tarn {

inline constexpr char kSaveDataMagic[] = "Tarn.Save.Data.";  // with its NUL, 16 bytes

enum SaveFileTrigger : int16_t { kSaveFileBySize = 0, kSaveFileByVariable = 1, kSaveFileByMinutes = 2 };
enum SaveSampleTrigger : int16_t { kSampleEverySeconds = 0, kSampleByVariable = 1 };
enum SaveFormat : uint8_t { kSaveDec = 1, kSaveHex = 2, kSaveString = 3 };

#pragma pack(push, 1)

struct MySaveData {  // 20 bytes
  int32_t address;       // first word
  int32_t count;         // words (DEC and HEX values; String: the text's words)
  uint8_t signedFlag;    // 1: signed formatting
  uint8_t intDigits;     // 0 = the number's own length
  uint8_t decDigits;
  uint8_t format;        // SaveFormat
  uint8_t int32Flag;     // values of two words
  uint8_t r13[7];
};

struct SaveSettings {  // 34 bytes
  int16_t fileTrigger;         // SaveFileTrigger
  uint16_t fileTriggerValue;   // KB, variable address or minutes
  int16_t sampleTrigger;       // SaveSampleTrigger
  int16_t clearFlag;           // the sample variable is set back to 0 after a sample
  uint16_t sampleTriggerValue; // seconds or variable address
  int16_t nameSource;          // 0 "UserData", 1 the user's name
  char fileName[10];           // NUL-terminated
  int16_t naming;              // 0 one file replaced, 1 the name changes
  int16_t nameChange;          // 0 by time, 1 by a counter
  char fileType[6];            // "Bin" or "CSV"
  uint16_t entryCount;
};

#pragma pack(pop)

static_assert(sizeof(MySaveData) == 20 && offsetof(MySaveData, format) == 11 &&
              offsetof(MySaveData, int32Flag) == 12);
static_assert(sizeof(SaveSettings) == 34 && offsetof(SaveSettings, sampleTriggerValue) == 8 &&
              offsetof(SaveSettings, fileName) == 12 && offsetof(SaveSettings, naming) == 22 &&
              offsetof(SaveSettings, fileType) == 26 && offsetof(SaveSettings, entryCount) == 32);

constexpr size_t kSaveSettingsAt = 60;
constexpr size_t kSaveEntriesAt = 94;
constexpr size_t kSaveSlotBytes = 128;
constexpr size_t kSaveTrailerBytes = 8;

// The file image: 102 + 128 x n bytes; the settings' entry count is set to n. Empty when there
// are no entries (the editor writes no data then) or more than 65535.
std::vector<uint8_t> BuildSaveDataFile(const SaveSettings& settings, const std::vector<MySaveData>& entries);

// Reads the settings and the entries of the whole slots present, at most the settings' count.
// False when the bytes do not begin with the magic or end before the settings record; `whole` is
// false when fewer slots than counted were there.
bool ParseSaveDataFile(const uint8_t* data, size_t size, SaveSettings& settings,
                       std::vector<MySaveData>& entries, bool* whole = nullptr);

}  // namespace tarn
