// Image library files: the .ilib library (1024-byte head with count and offset/length table, then
// image records), the .ires resource list, and the read-only ICO icon file (128 slots).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "shared/image/ImageRecord.h"
#include "shared/image/PixelConvert.h"

constexpr int kLibraryHeadBytes = 1024;
constexpr int kLibraryMaxEntries = 127;  // 8 + 127 * 8 = 1024
constexpr int kIcoSlots = 128;
constexpr size_t kLibraryWorkBytes = 0x3200000;  // first size of the writer's buffer; it grows

enum class LibraryFormat { kIlib, kIco };

// The entry look-up every reader shares, parsed from a file's first bytes. Every slot is checked
// against the file size: a slot that points outside the file is not usable, the others stay.
struct LibraryIndex {
  struct Slot {
    bool usable = false;
    uint64_t offset = 0;  // byte offset in the file (for ICO: 2 x the stored word offset)
    uint32_t length = 0;  // bytes (.ilib: 40 + size; ICO: width x height x 2)
    int width = 0;        // ICO only
    int height = 0;       // ICO only
    uint16_t key = 0;     // ICO only
  };
  LibraryFormat format = LibraryFormat::kIlib;
  uint64_t fileSize = 0;
  // .ilib: entries the table lists (the stored count, bounded by 127 and the head bytes present);
  // ICO: always 128 (icon index = slot number, empty slots included).
  int count = 0;
  Slot slots[kIcoSlots];

  // .ilib: the stored count word; ICO: slots with a non-zero width.
  uint32_t storedCount = 0;
  bool Usable(int k) const { return k >= 0 && k < count && k < kIcoSlots && slots[k].usable; }
};

// `head` holds the first headBytes (<= 1024) bytes of a file of fileSize bytes. False when not even
// the count of a library is present.
bool ParseLibraryIndex(const uint8_t* head, size_t headBytes, uint64_t fileSize, LibraryFormat format,
                       LibraryIndex* out);
// Entry k as a new record with its own pixel block (ICO: kind 2, 2 bytes per pixel, stride
// width x 2, the slot's key). Null for an unusable slot or a stored header that does not fit its
// entry. `file` holds the whole file.
ImageRecord* LibraryEntryFromBytes(const LibraryIndex& index, int k, const uint8_t* file, size_t fileSize);
// The same reading only the entry's bytes from an open file.
ImageRecord* ReadLibraryEntry(FILE* file, const LibraryIndex& index, int k);
// From a path (case-insensitive open); false / null when the file cannot be opened.
bool ReadLibraryIndex(const std::string& path, LibraryFormat format, LibraryIndex* out);
ImageRecord* ReadLibraryEntry(const std::string& path, LibraryFormat format, int k);

// Assembles a library in memory; the buffer grows as entries come.
class ImageLibraryWriter {
 public:
  ImageLibraryWriter();
  // Appends the record's header (cptr as zero) and its `size` bytes of rows. False when the
  // library is full, the record is not consistent, or the file would pass 4 GB.
  bool Add(const ImageRecord& rec);
  int Count() const { return count_; }
  // Head and entries; the count word is kept up to date.
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  int count_ = 0;
};

// One entry of the builder's list: its display text and the full path of its picture file, or an
// empty path for an entry taken from the opened library (then the text is its icon index there).
struct LibraryBuildEntry {
  std::string text;
  std::string picturePath;
};

struct LibraryBuildInput {
  std::vector<LibraryBuildEntry> entries;
  std::string sourceLibrary;                  // the library opened in the builder
  std::vector<ColourKeyRecord> colourKeys;    // in the order they were picked
  bool resourceListOnly = false;              // write the .ires list instead of a library
  std::string settingsFolder;                 // the project's Tarn_Set folder, ending with '/'
};

// The first key record of the position, or null.
const ColourKeyRecord* FindColourKey(const std::vector<ColourKeyRecord>& keys, int position);

struct LibraryWriteResult {
  bool written = false;              // the whole file was written
  std::string path;                  // the file written (for a resource list, its .ires name)
  std::string error;                 // when not written: the path and the system's reason
  int entries = 0;                   // entries in the file
  std::vector<int> skipped;          // list positions (GIF: frame numbers) that gave no entry
  std::vector<ImageMessage> messages;  // for the user (the library limit)
};

// The library bytes of the builder's list (GIF form when the first picture's extension is exactly
// ".gif", else picture form). Entries that give no record are skipped; past 127 entries the rest
// are left out with the kLibraryFull message.
LibraryWriteResult BuildImageLibrary(const LibraryBuildInput& input, std::vector<uint8_t>* bytes);
// Writes the library (or the resource list) at path, creating Tarn_Res of the settings folder.
LibraryWriteResult SaveImageReportery(const std::string& path, const LibraryBuildInput& input);

// The resource list: "TARN", the count byte at 4, zeros to 1024, then one slot per entry (its
// position, its picture's extension, then ten zero bytes). Fills `buffer` (sized as needed) and
// returns the position after the last slot. At most 255 entries are listed.
size_t SaveIResFile(std::vector<uint8_t>* buffer, const std::vector<LibraryBuildEntry>& entries);
// Slot name of position i: the decimal position and the picture file's extension as it is spelt.
std::string IResSlotName(int position, const std::string& picturePath);
// The path with the file's own extension replaced by ".ires".
std::string IResPathFor(const std::string& path);
// The extension of the file name of a path, with its dot ("" when none).
std::string FileExtensionOf(const std::string& path);
