/*
 * Reads, assembles and saves image libraries. Reading has two stages: ParseLibraryIndex checks the
 * table in the head against the file's length, then an entry is taken by slot number, from a whole
 * file in memory or by seeking in an open one. Building goes the other way: pictures, GIF frames
 * or entries of an opened library become records, which ImageLibraryWriter appends while it
 * patches the table at the front. Records returned by the readers belong to the caller and are
 * given back with ReleaseImage.
 */
#include "shared/image/ImageLibrary.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/fs/Fs.h"
#include "shared/image/PictureFiles.h"

namespace {

uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void PutLe32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}
uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// A record around a copy of `bytes` bytes of rows.
ImageRecord* WithPixels(const ImageRecord& hdr, const uint8_t* rows, size_t bytes) {
  auto* rec = static_cast<ImageRecord*>(std::malloc(sizeof(ImageRecord)));
  if (!rec) return nullptr;
  *rec = hdr;
  // Replaces the pointer copied from hdr, so the record owns its own block. At least one byte is
  // requested because malloc(0) may return null, which would look like a failure here.
  rec->cptr = static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1));
  if (!rec->cptr) {
    std::free(rec);
    return nullptr;
  }
  std::memcpy(rec->cptr, rows, bytes);
  return rec;
}

// The copy relies on the slot check in ParseLibraryIndex: length is width * height * 2, the size
// of a packed image of 2 bytes per pixel.
ImageRecord* IcoRecord(const LibraryIndex::Slot& s, const uint8_t* pixels) {
  ImageRecord* rec = CreatImagePacked(s.width, s.height, 2);
  if (!rec) return nullptr;
  rec->kind = kImageKeyed;
  rec->key = s.key;
  std::memcpy(rec->cptr, pixels, s.length);
  return rec;
}

// Entry bytes (the whole stored block of an .ilib entry) into a record.
ImageRecord* IlibRecord(const uint8_t* entry, size_t length) {
  ImageRecord hdr;
  if (!DecodeImageHeader(entry, length, &hdr)) return nullptr;
  // The header's own size must fit the table's length. A longer entry is accepted and its surplus
  // bytes are ignored.
  if (uint64_t(kImageHeaderBytes) + uint64_t(hdr.size) > length) return nullptr;
  return WithPixels(hdr, entry + kImageHeaderBytes, size_t(hdr.size));
}

}  // namespace

// A bad slot only loses its usable flag and does not fail the call, so one damaged entry leaves
// the rest readable. Results are built in a local, and *out is written only on success.
bool ParseLibraryIndex(const uint8_t* head, size_t headBytes, uint64_t fileSize, LibraryFormat format,
                       LibraryIndex* out) {
  if (!head || !out) return false;
  if (headBytes > size_t(kLibraryHeadBytes)) headBytes = kLibraryHeadBytes;
  if (headBytes > fileSize) headBytes = size_t(fileSize);
  LibraryIndex idx;
  idx.format = format;
  idx.fileSize = fileSize;
  if (format == LibraryFormat::kIco) {
    idx.count = kIcoSlots;
    for (int k = 0; k < kIcoSlots; ++k) {
      const size_t at = size_t(k) * 8;
      // A short head leaves the remaining slots at their unusable defaults, while count stays 128
      // so that icon numbers keep their meaning.
      if (at + 8 > headBytes) break;
      const uint8_t* p = head + at;
      LibraryIndex::Slot& s = idx.slots[k];
      s.width = p[0];
      s.height = p[1];
      s.offset = 0;
      s.key = uint16_t(p[6] << 8 | p[7]);
      if (s.width) ++idx.storedCount;
      // Widened before doubling, because a stored word offset of 0x80000000 or more would overflow
      // 32 bits.
      const uint64_t off = uint64_t(Be32(p + 2)) * 2;
      const uint64_t len = uint64_t(s.width) * s.height * 2;
      if (s.width && s.height && off + len <= fileSize) {
        s.offset = off;
        s.length = uint32_t(len);
        s.usable = true;
      }
    }
    *out = idx;
    return true;
  }
  if (headBytes < 8) return false;
  idx.storedCount = Le32(head + 4);
  // Table entries that were actually read: a full head gives (1024 - 8) / 8 = 127, and a 30-byte
  // file gives 2. The stored count is cut to this, so the loop stays inside head.
  const uint32_t present = uint32_t((headBytes - 8) / 8);
  uint32_t n = idx.storedCount;
  if (n > uint32_t(kLibraryMaxEntries)) n = kLibraryMaxEntries;
  if (n > present) n = present;
  idx.count = int(n);
  for (int k = 0; k < idx.count; ++k) {
    LibraryIndex::Slot& s = idx.slots[k];
    s.offset = Le32(head + 8 + 8 * k);
    s.length = Le32(head + 12 + 8 * k);
    // The sum is made in 64 bits; in 32 bits a large offset plus length could wrap round and seem
    // to fit.
    s.usable = s.offset != 0 && s.length >= uint32_t(kImageHeaderBytes) &&
               uint64_t(s.offset) + s.length <= fileSize;
  }
  *out = idx;
  return true;
}

ImageRecord* LibraryEntryFromBytes(const LibraryIndex& index, int k, const uint8_t* file, size_t fileSize) {
  // The offsets were checked against index.fileSize, so a buffer shorter than that is refused.
  if (!file || !index.Usable(k) || fileSize < index.fileSize) return nullptr;
  const LibraryIndex::Slot& s = index.slots[k];
  if (index.format == LibraryFormat::kIco) return IcoRecord(s, file + s.offset);
  return IlibRecord(file + s.offset, s.length);
}

ImageRecord* ReadLibraryEntry(FILE* file, const LibraryIndex& index, int k) {
  if (!file || !index.Usable(k)) return nullptr;
  const LibraryIndex::Slot& s = index.slots[k];
  // fseek takes a long, which has 32 bits on some platforms; an offset that does not fit is
  // refused before the cast.
  if (s.offset > uint64_t(std::numeric_limits<long>::max()) || std::fseek(file, long(s.offset), SEEK_SET) != 0)
    return nullptr;
  std::vector<uint8_t> bytes(s.length);
  if (s.length && std::fread(bytes.data(), 1, s.length, file) != s.length) return nullptr;
  if (index.format == LibraryFormat::kIco) return IcoRecord(s, bytes.data());
  return IlibRecord(bytes.data(), bytes.size());
}

// The head is read first and the length is found by seeking to the end. A file shorter than 1024
// bytes is fine, since got tells the parser how much of head is filled.
bool ReadLibraryIndex(const std::string& path, LibraryFormat format, LibraryIndex* out) {
  FILE* f = plat::OpenFile(path, "rb");
  if (!f) return false;
  uint8_t head[kLibraryHeadBytes];
  const size_t got = std::fread(head, 1, sizeof head, f);
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long end = ok ? std::ftell(f) : -1;
  std::fclose(f);
  if (end < 0) return false;
  return ParseLibraryIndex(head, got, uint64_t(end), format, out);
}

ImageRecord* ReadLibraryEntry(const std::string& path, LibraryFormat format, int k) {
  FILE* f = plat::OpenFile(path, "rb");
  if (!f) return nullptr;
  uint8_t head[kLibraryHeadBytes];
  const size_t got = std::fread(head, 1, sizeof head, f);
  ImageRecord* rec = nullptr;
  LibraryIndex idx;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long end = std::ftell(f);
    // The open file is now at its end, which does not matter as the entry reader seeks to an
    // absolute offset.
    if (end >= 0 && ParseLibraryIndex(head, got, uint64_t(end), format, &idx))
      rec = ReadLibraryEntry(f, idx, k);
  }
  std::fclose(f);
  return rec;
}

// ---- writer ----

ImageLibraryWriter::ImageLibraryWriter() {
  bytes_.reserve(1u << 20);
  bytes_.assign(kLibraryHeadBytes, 0);
  std::memcpy(bytes_.data(), "TARN", 4);
}

// Every check comes before the first change to bytes_, so a refused record leaves the library as
// it was. For a first record with 200 bytes of rows the table gets offset 1024 and length 240.
bool ImageLibraryWriter::Add(const ImageRecord& rec) {
  if (count_ >= kLibraryMaxEntries || !rec.cptr || rec.size < 0) return false;
  ImageRecord check;
  uint8_t hdr[kImageHeaderBytes];
  EncodeImageHeader(rec, hdr);
  // Encoding and decoding again applies the reader's own header checks, so a header the reader
  // would reject is not stored.
  if (!DecodeImageHeader(hdr, sizeof hdr, &check)) return false;
  const uint64_t offset = bytes_.size();
  const uint64_t length = uint64_t(kImageHeaderBytes) + uint64_t(rec.size);
  if (offset + length > std::numeric_limits<uint32_t>::max()) return false;
  bytes_.insert(bytes_.end(), hdr, hdr + kImageHeaderBytes);
  bytes_.insert(bytes_.end(), rec.cptr, rec.cptr + rec.size);
  // Table entry count_ is at 8 + 8 * count_; the last, number 126, fills bytes 1016 to 1023. The
  // address is taken after the inserts because they may move the buffer.
  PutLe32(bytes_.data() + 8 + 8 * count_, uint32_t(offset));
  PutLe32(bytes_.data() + 12 + 8 * count_, uint32_t(length));
  ++count_;
  PutLe32(bytes_.data() + 4, uint32_t(count_));
  return true;
}

// ---- builder ----

const ColourKeyRecord* FindColourKey(const std::vector<ColourKeyRecord>& keys, int position) {
  for (const ColourKeyRecord& k : keys)
    if (k.position == position) return &k;
  return nullptr;
}

// Works on the file name alone, so a dot in a folder name is not mistaken for an extension.
// "a.tar.gz" gives ".gz".
std::string FileExtensionOf(const std::string& path) {
  const std::string name = plat::FileNameOf(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string IResSlotName(int position, const std::string& picturePath) {
  std::string name = std::to_string(position);
  if (!picturePath.empty()) name += FileExtensionOf(picturePath);
  return name;
}

// "icons.ilib" becomes "icons.ires", and a name without an extension simply gets ".ires" appended.
// The comparison is case-sensitive, so ".IRES" is respelt.
std::string IResPathFor(const std::string& path) {
  const std::string ext = FileExtensionOf(path);
  if (ext == ".ires") return path;
  return path.substr(0, path.size() - ext.size()) + ".ires";
}

// Slots have no fixed width: the first entry with a .png picture is "0.png" plus ten zeros, 15
// bytes, so the second starts at 1039. The count is one byte, hence the limit of 255.
size_t SaveIResFile(std::vector<uint8_t>* buffer, const std::vector<LibraryBuildEntry>& entries) {
  const size_t n = entries.size() < 255 ? entries.size() : 255;
  if (buffer->size() < size_t(kLibraryHeadBytes)) buffer->resize(kLibraryHeadBytes, 0);
  std::memcpy(buffer->data(), "TARN", 4);
  (*buffer)[4] = uint8_t(n);
  size_t pos = kLibraryHeadBytes;
  for (size_t i = 0; i < n; ++i) {
    const std::string name = IResSlotName(int(i), entries[i].picturePath);
    const size_t need = pos + name.size() + 10;
    if (buffer->size() < need) buffer->resize(need, 0);
    std::memcpy(buffer->data() + pos, name.data(), name.size());
    std::memset(buffer->data() + pos + name.size(), 0, 10);
    pos = need;
  }
  return pos;
}

namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// Adds the message at most once per result.
void NoteFull(LibraryWriteResult* r) {
  for (const ImageMessage& m : r->messages)
    if (m.code == ImageMsg::kLibraryFull) return;
  r->messages.push_back(ImageMessageOf(ImageMsg::kLibraryFull));
}

// An entry of the opened library as the builder's preview shows it, then keyed RGB565.
ImageRecord* FromSourceLibrary(const std::string& source, const std::vector<uint8_t>& file,
                               const LibraryIndex* index, const std::string& text,
                               const ColourKeyRecord* key) {
  if (!index) return nullptr;
  char* end = nullptr;
  // The whole text must be a number. Empty text is tested separately because strtol returns 0 for
  // it and would select icon 0; a value too large for long is clamped and then fails the range
  // test.
  const long k = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || k < 0 || k >= kIcoSlots) return nullptr;
  ImageRecord* stored = LibraryEntryFromBytes(*index, int(k), file.data(), file.size());
  if (!stored) return nullptr;
  Bitmap preview = index->format == LibraryFormat::kIco ? Rgb565BEToBitmap(stored)
                                                        : ShownPictureToBitmap(ShowImageRecord(stored));
  // The preview is a bitmap of its own by now, so the stored record can go before the new one is
  // made.
  ReleaseImage(&stored);
  ImageRecord* rec = nullptr;
  BitmapToRgb565Keyed(&rec, preview, key);
  return rec;
}

}  // namespace

// Positions in skipped refer to the input list or GIF frames, not to the library: after a skip,
// later entries move down one slot. Colour keys are looked up by input position too, so skips do
// not shift them.
LibraryWriteResult BuildImageLibrary(const LibraryBuildInput& input, std::vector<uint8_t>* bytes) {
  LibraryWriteResult result;
  ImageLibraryWriter writer;

  // Only the first entry's file is read in this form; other list entries are ignored.
  if (!input.entries.empty() && FileExtensionOf(input.entries[0].picturePath) == ".gif") {
    std::vector<uint8_t> gif;
    bool more = false;
    bool ok = plat::ReadFile(input.entries[0].picturePath, gif) &&
              DecodeGifFrames(gif.data(), gif.size(), kLibraryMaxEntries,
                              [&](const Bitmap& canvas, int frame) {
                                ImageRecord* rec = nullptr;
                                BitmapToRgb565Keyed(&rec, canvas, FindColourKey(input.colourKeys, frame));
                                // Add copies the rows into the writer, so the record can be
                                // released straight away.
                                if (!rec || !writer.Add(*rec)) result.skipped.push_back(frame);
                                ReleaseImage(&rec);
                                return true;
                              },
                              &more);
    // Failure here means no frame reached the callback, so frame 0 cannot be listed twice.
    if (!ok) result.skipped.push_back(0);
    if (more) NoteFull(&result);
  } else {
    // The opened library is read once for all its entries.
    std::vector<uint8_t> source;
    LibraryIndex sourceIndex;
    // Stays null if the library is absent, unreadable or of another extension; each entry that
    // needs it is then skipped.
    const LibraryIndex* sourceIdx = nullptr;
    const std::string srcExt = FileExtensionOf(input.sourceLibrary);
    if ((srcExt == ".ilib" || srcExt == ".ICO") && plat::ReadFile(input.sourceLibrary, source) &&
        ParseLibraryIndex(source.data(), source.size(), source.size(),
                          srcExt == ".ICO" ? LibraryFormat::kIco : LibraryFormat::kIlib, &sourceIndex))
      sourceIdx = &sourceIndex;

    for (size_t i = 0; i < input.entries.size(); ++i) {
      // Tested on stored entries, so skipped ones do not use up the limit. A list that ends on the
      // 127th stored entry brings no message.
      if (writer.Count() >= kLibraryMaxEntries) {
        NoteFull(&result);
        break;
      }
      const LibraryBuildEntry& e = input.entries[i];
      const ColourKeyRecord* key = FindColourKey(input.colourKeys, int(i));
      ImageRecord* rec = nullptr;
      if (e.picturePath.empty()) {
        rec = FromSourceLibrary(input.sourceLibrary, source, sourceIdx, e.text, key);
      } else if (Lower(FileExtensionOf(e.picturePath)) == ".png") {
        PngPicture png;
        if (LoadPngFile(e.picturePath, &png)) PngToImageRecord(&rec, png);
      } else {
        Bitmap bmp;
        if (LoadBitmapFile(e.picturePath, &bmp)) BitmapToRgb565Keyed(&rec, bmp, key);
      }
      if (!rec || !writer.Add(*rec)) result.skipped.push_back(int(i));
      ReleaseImage(&rec);
    }
  }
  result.entries = writer.Count();
  *bytes = writer.Bytes();
  return result;
}

LibraryWriteResult SaveImageReportery(const std::string& path, const LibraryBuildInput& input) {
  const std::string res = input.settingsFolder.empty() ? std::string()
                                                       : plat::EnsureSlash(input.settingsFolder) + "Tarn_Res/";
  // The list form stores names only, so the pictures themselves are copied into the ires folder
  // under those slot names.
  if (input.resourceListOnly) {
    LibraryWriteResult result;
    result.path = IResPathFor(path);
    if (!res.empty()) {
      // The parent folder is created first because the ires folder lies inside it.
      plat::CreateFolder(res);
      plat::CreateFolder(res + "ires");
    }
    const size_t n = input.entries.size() < 255 ? input.entries.size() : 255;
    for (size_t i = 0; i < input.entries.size(); ++i) {
      const LibraryBuildEntry& e = input.entries[i];
      if (i >= n) {
        result.skipped.push_back(int(i));
        continue;
      }
      // An entry without a picture keeps its numbered slot in the list but has nothing to copy.
      if (e.picturePath.empty()) continue;
      // With no settings folder there is no target, so each picture counts as skipped. A failed
      // copy does not remove the slot from the list.
      if (res.empty() || !plat::CopyFile(e.picturePath, res + "ires/" + IResSlotName(int(i), e.picturePath), false))
        result.skipped.push_back(int(i));
    }
    std::vector<uint8_t> buffer;
    const size_t end = SaveIResFile(&buffer, input.entries);
    result.entries = int(n);
    // Writes up to the returned end, which marks the last slot, and not the buffer's size.
    result.written = plat::WriteFile(result.path, buffer.data(), end, &result.error);
    return result;
  }
  std::vector<uint8_t> bytes;
  LibraryWriteResult result = BuildImageLibrary(input, &bytes);
  // Set after the build, because BuildImageLibrary returns a fresh result without a path.
  result.path = path;
  if (!res.empty()) plat::CreateFolder(res);
  result.written = plat::WriteFile(path, bytes, &result.error);
  return result;
}
