// The header of a BMP file, read once for every BMP reader of the editor and the emulator. Each
// field that sizes or places data (header size, dimensions, bit depth, compression, channel masks,
// palette, pixel offset and row stride) is bounded here against the file's length and
// kImageMaxSide, so a reader that takes a parsed header can index the file without further checks.
#pragma once
#include <cstddef>
#include <cstdint>

// Why a header was refused.
enum class BmpFault {
  kNone,
  kTooShort,     // fewer bytes than the headers (or the masks) need
  kHeaderSize,   // information header size, width or height out of range
  kUnsupported,  // bit depth or compression that no reader takes
  kPalette,      // palette past the file
  kPixelOffset,  // pixel rows that do not lie inside the file
};

// The 40-byte information header as stored (a 12-byte core header is widened into it).
struct BmpInfoFields {
  uint32_t headerSize;
  int32_t width;
  int32_t height;
  uint16_t planes;
  uint16_t bitCount;
  uint32_t compression;
  uint32_t imageSize;
  int32_t xPelsPerMeter;
  int32_t yPelsPerMeter;
  uint32_t coloursUsed;
  uint32_t coloursImportant;
};

struct BmpHeader {
  // The file header as stored.
  uint32_t fileType, fileSize, reserved, dataOffset;
  BmpInfoFields info;
  int width, height;     // 1 .. kImageMaxSide (height positive also for top-down files)
  bool topDown;
  int bits;              // 1, 4, 8, 16, 24 or 32
  uint32_t compression;  // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields, 6 bit fields with alpha
  bool Rle() const { return compression == 1 || compression == 2; }
  bool BitFields() const { return compression == 3 || compression == 6; }
  // Red, green, blue, alpha masks: the stored ones for bit fields, else the default layout of the
  // depth (16 bits: 5-5-5; 32 bits: 8-8-8-8). maskCount is how many the file stores (0, 3 or 4).
  uint32_t masks[4];
  int maskCount;
  uint64_t afterMasks;   // first byte after the information header and stored masks
  // Palette entries (paletteEntryBytes each at paletteOffset) that lie inside the file and before
  // the pixels, at most 256; declaredColours is what the header asks for (colours used, or 2^bits).
  uint64_t paletteOffset;
  int paletteEntryBytes;  // 4, or 3 for a core header
  int paletteCount;
  uint64_t declaredColours;
  uint64_t rowBytes;     // stride of a stored row, whole 4-byte words
  // Uncompressed files: dataOffset + rowBytes * height <= file length. Run-length files: the
  // offset lies inside the file.
};

// Bytes of the file's start that ParseBmpHeader reads at most (file header, a 40-byte
// information header and four masks after it).
constexpr size_t kBmpHeadBytes = 14 + 40 + 16;

// Parses the first headBytes bytes of a file of fileSize bytes (headBytes may be less than
// fileSize; parsing needs min(fileSize, kBmpHeadBytes) of them). The leading "BM" is not checked.
BmpFault ParseBmpHeader(const uint8_t* head, size_t headBytes, uint64_t fileSize, BmpHeader* out);
