/*
 * Builds font file images in two layouts and reads glyphs back out of them. The full-code layout
 * has 4-byte index entries and glyphs from a fixed offset; the indexed one has 6-byte entries,
 * offset then code, with the glyphs right behind. Both builders walk the list once to measure it,
 * allocate a zeroed image, then walk it again to fill index and glyphs side by side. For reading,
 * Load must come first: the set code it stores decides the entry count and the index stride.
 * ReadGlyph then goes through EntryOffset and GlyphSize to UnpackGlyph, which leaves the decoding
 * to DecodeGlyph.
 */
#include "shared/fonts/FontFile.h"

#include <new>

#include "platform/fs/Fs.h"
#include "shared/fonts/GlyphDecoder.h"

namespace fonts {
namespace {

void Put32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

void Put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}

uint32_t Get32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

uint16_t Get16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

// Bytes a glyph takes in the file; its data block may be shorter than its size field says,
// in which case the missing bytes are zero.
uint64_t EntryBytes(const PackedGlyph* g) { return g ? 4u + uint64_t(g->dataSize) : 4u; }

// Returns the place of the next entry. The step must equal EntryBytes for the same glyph, since
// the image was sized from that sum; a null glyph still takes four zero bytes.
uint8_t* WriteEntry(uint8_t* p, const PackedGlyph* g) {
  if (!g) {
    Put16(p, 0);
    Put16(p + 2, 0);
    return p + 4;
  }
  Put16(p, g->dataSize);
  Put16(p + 2, g->valueOffset);
  // Bytes between the copied part and dataSize are skipped, not written; they are zero only
  // because the builders zero the whole image first.
  size_t n = g->data.size() < g->dataSize ? g->data.size() : g->dataSize;
  for (size_t k = 0; k < n; ++k) p[4 + k] = g->data[k];
  return p + 4 + g->dataSize;
}

void WriteHeader(uint8_t* p, int width, int height, int setCode, int bitsPerPixel) {
  p[0] = uint8_t(width);
  p[1] = uint8_t(height);
  p[2] = uint8_t(setCode);
  p[3] = uint8_t(bitsPerPixel);
}

}  // namespace

// Each size owns a run of 96 characters: size 16 with character 65 gives 12 x 96 + 33 = 1185.
// GlyphSize divides by the same 96 to get the size back.
int AsciiGlyphIndex(int size, int ch) {
  if (size < 4 || size > 64 || ch < 32 || ch > 127) return -1;
  return (size - 4) * 96 + (ch - 32);
}

int Gb2312GlyphIndex(uint16_t code) {
  int lead = code >> 8, trail = code & 0xFF;
  if (lead < 0xA1 || lead > 0xFE || trail < 0xA1 || trail > 0xFE) return -1;
  return (lead - 0xA1) * 94 + (trail - 0xA1);
}

int GbkGlyphIndex(uint16_t code) {
  int lead = code >> 8, trail = code & 0xFF;
  if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE || trail == 0x7F) return -1;
  int i = (lead - 0x81) * 190 + (trail - 0x40);
  // Trail 0x7F has no slot, so the trails above it move down by one: 0x7E gives 62 and 0x80 gives
  // 64 - 1 = 63. That leaves 190 slots per lead byte.
  return trail > 0x7F ? i - 1 : i;
}

// Inverse of Gb2312GlyphIndex: index 95 is row 1, column 1, so the code is 0xA2A2.
uint16_t Gb2312CodeOfIndex(int index) {
  if (index < 0 || index >= kGb2312Entries) return 0;
  return uint16_t(((0xA1 + index / 94) << 8) | (0xA1 + index % 94));
}

uint16_t GbkCodeOfIndex(int index) {
  if (index < 0 || index >= kGbkEntries) return 0;
  int trail = 0x40 + index % 190;
  // Steps over the unused trail 0x7F: index 63 gives 0x40 + 63 = 0x7F, which becomes 0x80.
  if (trail >= 0x7F) ++trail;
  return uint16_t(((0x81 + index / 190) << 8) | trail);
}

bool BuildFullCodeFont(std::vector<uint8_t>* out, int width, int height, int setCode,
                       int bitsPerPixel, GenericList glyphs) {
  int count = ListCount(glyphs);
  // The index starts at byte 4 with 4 bytes per glyph, so 65535 entries end at 4 + 262140 =
  // 0x40000, exactly where the glyphs begin. One more would overwrite the first glyph.
  if (count > kFullCodeMaxEntries) return false;
  uint64_t total = kFullCodeGlyphStart;
  for (ListNode* n = glyphs; n; n = n->next)
    total += EntryBytes(static_cast<const PackedGlyph*>(n->data));
  // Index entries hold 32-bit offsets, so the sum is kept in 64 bits and checked before anything
  // is narrowed or allocated.
  if (total > 0xFFFFFFFFull) return false;
  try {
    out->assign(size_t(total), 0);
  } catch (const std::bad_alloc&) {
    out->clear();
    return false;
  }
  uint8_t* base = out->data();
  WriteHeader(base, width, height, setCode, bitsPerPixel);
  uint8_t* p = base + kFullCodeGlyphStart;
  int i = 0;
  for (ListNode* n = glyphs; n; n = n->next, ++i) {
    // Slots past the end of the list keep their zeros, which EntryOffset reports as empty.
    Put32(base + 4 + 4 * i, uint32_t(p - base));
    p = WriteEntry(p, static_cast<const PackedGlyph*>(n->data));
  }
  return true;
}

bool BuildIndexedFont(std::vector<uint8_t>* out, int count, int width, int height, int setCode,
                      int bitsPerPixel, GenericList glyphs) {
  if (count < 0) return false;
  int stored = ListCount(glyphs);
  if (stored > count) stored = count;
  // The index is sized by count, not by the number of glyphs stored, so unused slots stay in place
  // as zeros. With count 2000 the first glyph lies at 4 + 12000 = 12004, however short the list
  // is.
  uint64_t start = 4 + 6ull * uint64_t(count);
  uint64_t total = start;
  int i = 0;
  // This loop and the filling loop below must stop at the same element, or the entries would not
  // match the allocated size.
  for (ListNode* n = glyphs; n && i < stored; n = n->next, ++i)
    total += EntryBytes(static_cast<const PackedGlyph*>(n->data));
  if (total > 0xFFFFFFFFull) return false;
  try {
    out->assign(size_t(total), 0);
  } catch (const std::bad_alloc&) {
    out->clear();
    return false;
  }
  uint8_t* base = out->data();
  WriteHeader(base, width, height, setCode, bitsPerPixel);
  uint8_t* p = base + start;
  i = 0;
  for (ListNode* n = glyphs; n && i < stored; n = n->next, ++i) {
    const auto* g = static_cast<const PackedGlyph*>(n->data);
    Put32(base + 4 + 6 * i, uint32_t(p - base));
    Put16(base + 4 + 6 * i + 4, g ? g->code : 0);
    p = WriteEntry(p, g);
  }
  return true;
}

bool WriteFontLibrary(const std::string& path, int width, int height, int setCode,
                      int bitsPerPixel, GenericList glyphs) {
  std::vector<uint8_t> bytes;
  if (!BuildFullCodeFont(&bytes, width, height, setCode, bitsPerPixel, glyphs)) return false;
  return plat::WriteFile(path, bytes);
}

bool WriteFontLibraryIndexed(const std::string& path, int count, int width, int height,
                             int setCode, int bitsPerPixel, GenericList glyphs) {
  std::vector<uint8_t> bytes;
  if (!BuildIndexedFont(&bytes, count, width, height, setCode, bitsPerPixel, glyphs))
    return false;
  return plat::WriteFile(path, bytes);
}

bool UnpackGlyph(const uint8_t* data, size_t size, int valueOffset, int width, int height,
                 std::vector<uint8_t>* pixels) {
  // The one decoder of packed glyphs (the editor's font manager uses it too), so every reader
  // gives the same pixels for the same bytes.
  if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF || size > 0xFFFF ||
      valueOffset < 0 || valueOffset > 0xFFFF)
    return false;
  GlyphRecord glyph;
  glyph.depth = 8;
  glyph.dataSize = uint16_t(size);
  glyph.pixelOffset = uint16_t(valueOffset);
  glyph.width = uint16_t(width);
  glyph.height = uint16_t(height);
  glyph.data = data;
  pixels->assign(size_t(width) * size_t(height), 0);
  // At depth 8 a full decode returns exactly width x height. Failure returns 0, which can't equal
  // the size because both sides are at least 1.
  if (DecodeGlyph(glyph, pixels->data(), pixels->size()) == pixels->size()) return true;
  pixels->clear();
  return false;
}

// Takes over the bytes. After a failure the view is empty and its set code is 0, so EntryCount is
// 0 and every glyph lookup fails.
bool FontFile::Load(std::vector<uint8_t> bytes) {
  bytes_ = std::move(bytes);
  header_ = FontHeader{};
  if (bytes_.size() < 4) {
    bytes_.clear();
    return false;
  }
  header_.width = bytes_[0];
  header_.height = bytes_[1];
  header_.setCode = bytes_[2];
  header_.bitsPerPixel = bytes_[3];
  return true;
}

// A file that can't be read leaves the font loaded before untouched, while one that is too short
// clears it through Load.
bool FontFile::LoadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadFile(path, bytes)) return false;
  return Load(std::move(bytes));
}

bool FontFile::Indexed() const {
  return header_.setCode == kSetAscii || header_.setCode == kSetCustom;
}

int FontFile::EntryCount() const {
  switch (header_.setCode) {
    case kSetAscii: return kAsciiEntries;
    case kSetGb2312: return kGb2312Entries;
    case kSetGbk: return kGbkEntries;
    case kSetCustom: return kCustomEntries;
    default: return 0;
  }
}

uint32_t FontFile::EntryOffset(int index) const {
  if (index < 0 || index >= EntryCount()) return 0;
  size_t at = Indexed() ? 4 + 6 * size_t(index) : 4 + 4 * size_t(index);
  // An index cut off by the end of the file reads as empty slots.
  if (at + 4 > bytes_.size()) return 0;
  uint32_t off = Get32(&bytes_[at]);
  // An offset below 4 would point into the header; this also catches the 0 of an unused slot. The
  // entry's own four bytes, size and value offset, must fit as well, so ReadGlyph can fetch them
  // without another check.
  if (off < 4 || uint64_t(off) + 4 > bytes_.size()) return 0;
  return off;
}

uint16_t FontFile::EntryCode(int index) const {
  if (!Indexed() || index < 0 || index >= EntryCount()) return 0;
  size_t at = 4 + 6 * size_t(index) + 4;
  if (at + 2 > bytes_.size()) return 0;
  return Get16(&bytes_[at]);
}

int FontFile::FindCode(uint16_t code) const {
  if (!Indexed()) return -1;
  int n = EntryCount();
  // Linear search; the lowest index wins when a code occurs twice. Unused slots also read as code
  // 0, so the offset test keeps them from matching a search for 0.
  for (int i = 0; i < n; ++i)
    if (EntryOffset(i) != 0 && EntryCode(i) == code) return i;
  return -1;
}

// For the ASCII set, index 1185 gives 4 + 1185 / 96 = 16, so 16 x 32 pixels. The index isn't
// checked against the upper end here; ReadGlyph has done that through EntryOffset.
void FontFile::GlyphSize(int index, int* width, int* height) const {
  if (header_.setCode == kSetAscii) {
    int s = index >= 0 ? 4 + index / 96 : 0;
    *width = s;
    *height = 2 * s;
  } else {
    *width = header_.width;
    *height = header_.height;
  }
}

bool FontFile::ReadGlyph(int index, int* width, int* height, std::vector<uint8_t>* pixels) const {
  uint32_t off = EntryOffset(index);
  if (off == 0) return false;
  uint16_t n = Get16(&bytes_[off]);
  uint16_t p = Get16(&bytes_[off + 2]);
  // EntryOffset vouches only for the four leading bytes, so the data length is checked here. Width
  // and height are set after this point, and stay set even if decoding then fails.
  if (uint64_t(off) + 4 + n > bytes_.size()) return false;
  GlyphSize(index, width, height);
  return UnpackGlyph(&bytes_[off + 4], n, p, *width, *height, pixels);
}

}  // namespace fonts
