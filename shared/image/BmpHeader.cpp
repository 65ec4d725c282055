/*
 * Turns the leading bytes of a BMP into a BmpHeader in one pass, each step relying on limits set
 * by the ones before it: header size, then dimensions, depth and compression, then masks, palette
 * and pixel rows. Two lengths are in play: the bytes in hand limit what may be read, while the
 * file's length limits what the header may point to. The first failed check returns its fault.
 */
#include "shared/image/BmpHeader.h"

#include <algorithm>

#include "shared/image/ImageRecord.h"

namespace {

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// Each byte is widened before the shift, since p[3] << 24 on a plain int could overflow. Building
// the value bytewise also works at unaligned offsets such as 18.
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

constexpr uint64_t kFileHeaderBytes = 14;

}  // namespace

BmpFault ParseBmpHeader(const uint8_t* head, size_t headBytes, uint64_t fileSize, BmpHeader* out) {
  const uint64_t have = std::min<uint64_t>(headBytes, fileSize);
  if (head == nullptr || out == nullptr || have < kFileHeaderBytes + 4) return BmpFault::kTooShort;
  // Fields gather in this local and reach *out only after the last check, so a refused header
  // leaves *out untouched.
  BmpHeader h{};
  h.fileType = Le16(head);
  h.fileSize = Le32(head + 2);
  h.reserved = Le32(head + 6);
  h.dataOffset = Le32(head + 10);
  const uint8_t* p = head + kFileHeaderBytes;
  BmpInfoFields& i = h.info;
  i.headerSize = Le32(p);
  if (i.headerSize != 12 && i.headerSize < 40) return BmpFault::kHeaderSize;
  if (kFileHeaderBytes + uint64_t(i.headerSize) > fileSize) return BmpFault::kHeaderSize;
  const uint64_t infoBytes = std::min<uint64_t>(i.headerSize, 40);
  // The first check covered only the size word. This one covers the fields read below: 26 bytes in
  // all for a core header, 54 for any other.
  if (have < kFileHeaderBytes + infoBytes) return BmpFault::kTooShort;
  if (i.headerSize == 12) {
    i.width = Le16(p + 4);
    i.height = Le16(p + 6);
    i.planes = Le16(p + 8);
    i.bitCount = Le16(p + 10);
  } else {
    i = BmpInfoFields{Le32(p),           int32_t(Le32(p + 4)),  int32_t(Le32(p + 8)),  Le16(p + 12),
                      Le16(p + 14),      Le32(p + 16),          Le32(p + 20),          int32_t(Le32(p + 24)),
                      int32_t(Le32(p + 28)), Le32(p + 32),      Le32(p + 36)};
  }
  // Negated in 64 bits because the most negative 32-bit height has no positive 32-bit counterpart.
  const int64_t rows = i.height < 0 ? -int64_t(i.height) : int64_t(i.height);
  if (i.width < 1 || i.width > kImageMaxSide || rows < 1 || rows > kImageMaxSide) return BmpFault::kHeaderSize;
  h.width = i.width;
  h.height = int(rows);
  h.topDown = i.height < 0;
  h.bits = i.bitCount;
  h.compression = i.compression;
  const int b = h.bits;
  if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) return BmpFault::kUnsupported;
  switch (h.compression) {
    case 0:
      break;
    case 1:
    case 2:
      if (b != (h.compression == 1 ? 8 : 4) || h.topDown) return BmpFault::kUnsupported;
      break;
    case 3:
    case 6:
      if (b != 16 && b != 32) return BmpFault::kUnsupported;
      break;
    default:
      return BmpFault::kUnsupported;
  }

  h.afterMasks = kFileHeaderBytes + i.headerSize;
  if (b == 16) {
    h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
  } else if (b == 32) {
    h.masks[0] = 0x00FF0000, h.masks[1] = 0x0000FF00, h.masks[2] = 0x000000FF, h.masks[3] = 0xFF000000;
  }
  if (h.BitFields()) {
    // Version 2+ headers hold the masks at their end of the 40 bytes; a 40-byte header has them after it.
    const uint64_t at = i.headerSize >= 52 ? 54 : h.afterMasks;
    // A 40-byte header with compression 3 stores three masks at bytes 54 to 65, which moves
    // afterMasks from 54 to 66.
    h.maskCount = (i.headerSize >= 56 || h.compression == 6) ? 4 : 3;
    if (at + 4 * uint64_t(h.maskCount) > have || at + 4 * uint64_t(h.maskCount) > fileSize) return BmpFault::kTooShort;
    for (int c = 0; c < h.maskCount; ++c) h.masks[c] = Le32(head + at + 4 * c);
    // Clears the default alpha mask set above for 32 bits, as the file stores none.
    if (h.maskCount == 3) h.masks[3] = 0;
    if (i.headerSize < 52) h.afterMasks += 4 * uint64_t(h.maskCount);
  }

  h.paletteEntryBytes = i.headerSize == 12 ? 3 : 4;
  h.paletteOffset = h.afterMasks;
  if (b <= 8) {
    h.declaredColours = i.coloursUsed ? i.coloursUsed : (1u << b);
    uint64_t room = fileSize > h.paletteOffset ? (fileSize - h.paletteOffset) / h.paletteEntryBytes : 0;
    // Pixels may start before a full palette would end: with the palette at 54 and pixels at 118,
    // only 64 / 4 = 16 entries count, even if 256 are declared.
    if (h.dataOffset > h.paletteOffset) room = std::min<uint64_t>(room, (h.dataOffset - h.paletteOffset) / h.paletteEntryBytes);
    h.paletteCount = int(std::min<uint64_t>({h.declaredColours, 256, room}));
  }

  // Rounds the row's bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words
  // or 16 bytes.
  h.rowBytes = (uint64_t(h.width) * uint64_t(b) + 31) / 32 * 4;
  if (h.dataOffset >= fileSize) return BmpFault::kPixelOffset;
  if (!h.Rle() && uint64_t(h.dataOffset) + h.rowBytes * uint64_t(h.height) > fileSize) return BmpFault::kPixelOffset;
  *out = h;
  return BmpFault::kNone;
}
