/*
 * Loads BMP and JPEG files as decoded pictures, as a cut-out image, as plain RGB bytes, or
 * straight into an RGB565 image. For BMP, ReadBmpLayout checks the headers before any pixel memory
 * is sized, and the rows are then read by file offset and delivered top-down, whichever way the
 * file stores them. For JPEG, DecodeJpegStrips drives a sink that either owns the pixel block or
 * packs each strip into the destination. Loaders close the file on every path and report failure
 * by null, -1 or ScreenFit::kFailed. Decoded pictures belong to the caller and go back through
 * FreeDecodedPicture.
 */
#include "emulator/render/draw/PictureFile.h"
#include "platform/console/Console.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/fs/Fs.h"
#include "shared/image/JpegStrips.h"
#include "shared/image/RowConvert.h"

namespace {

// Built from single bytes, so neither the alignment of p nor the byte order of the machine
// matters.
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

FILE* OpenPicture(const char* path) {
  FILE* f = path ? plat::OpenFile(path, "rb") : nullptr;
  if (!f) ConsoleWrite("BMPLoadFromFile open file fail!!\r\n");
  return f;
}

// Size of an open file, or -1.
int64_t FileSizeOf(FILE* f) {
  // A successful call leaves the stream at offset 0, which the header read and the JPEG stream
  // decoding rely on.
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(f);
  if (end < 0 || std::fseek(f, 0, SEEK_SET) != 0) return -1;
  return end;
}

// Exactly n bytes at `offset` of the file, past its stdio buffer.
bool ReadAt(FILE* f, uint64_t offset, void* into, size_t n) {
  auto* p = static_cast<uint8_t*>(into);
  while (n > 0) {
    // pread may deliver less than asked, so the loop goes on until n is used up; end of file or an
    // error before that is a failure. The position of the stream does not move.
    const ssize_t got = ::pread(fileno(f), p, n, off_t(offset));
    if (got <= 0) return false;
    p += got;
    offset += uint64_t(got);
    n -= size_t(got);
  }
  return true;
}

// 16-bit pixels are handed on as RGB565; other channel masks are converted to it.
struct Masks16 {
  // Accept lets only masks through that MaskShape can describe.
  uint32_t mask[3];  // red, green, blue
  bool Is565() const { return mask[0] == 0xF800 && mask[1] == 0x07E0 && mask[2] == 0x001F; }
};

// Splits a channel mask into its lowest bit position and its width: 0x07E0 gives shift 5 and 6
// bits. Zero is turned away first, since the loop looking for the lowest set bit would never end
// on it.
bool MaskShape(uint32_t m, int* shift, int* bits) {
  if (m == 0 || m > 0xFFFF) return false;
  int s = 0;
  while (!(m & 1u)) {
    m >>= 1;
    ++s;
  }
  int b = 0;
  while (m & 1u) {
    m >>= 1;
    ++b;
  }
  if (m) return false;  // not one run of bits
  *shift = s;
  *bits = b;
  return true;
}

// Converts one row of 16-bit pixels in place to RGB565 low byte first.
void RowTo565(uint8_t* row, int width, const Masks16& m) {
  int shift[3], bits[3];
  // The results are not tested here; Accept has already refused masks without a shape, which would
  // leave shift and bits unset.
  for (int c = 0; c < 3; ++c) MaskShape(m.mask[c], &shift[c], &bits[c]);
  for (int x = 0; x < width; ++x, row += 2) {
    const uint32_t v = Le16(row);
    int ch[3];
    for (int c = 0; c < 3; ++c) {
      const uint32_t raw = (v & m.mask[c]) >> shift[c];
      const uint32_t top = (1u << bits[c]) - 1;
      // Stretches the channel to 0..255 whatever its width: a 5-bit 31 becomes 255 and a 5-bit 16
      // becomes 16 * 255 / 31 = 131. PackRgb565 then reduces it to the bits that RGB565 has.
      ch[c] = int(raw * 255 / top);
    }
    const uint16_t out = PackRgb565(uint8_t(ch[0]), uint8_t(ch[1]), uint8_t(ch[2]));
    row[0] = uint8_t(out);
    row[1] = uint8_t(out >> 8);
  }
}

// Blue, green, red (and a fourth byte when step is 4) to RGB565 low byte first, as Conver24to16
// and Conver32to16 pack them.
void PackRow565(const uint8_t* s, int step, uint8_t* d, int width) {
  RowToRgb565(step == 4 ? RowPixels::kBgrx32 : RowPixels::kBgr24, Rgb565Bytes::kLowFirst, s, d, width);
}

// A parsed header and what the emulator's readers take of it: 40-byte (or larger) headers,
// uncompressed or (16 and 32 bits) bit-field pixels, a whole palette before the pixels.
struct BmpLayout {
  BmpHeader h;
  int bits;
  Masks16 masks;
  // True means that no RowTo565 pass is needed, so it also holds for every depth other than 16
  // bits.
  bool Plain565() const { return bits != 16 || masks.Is565(); }
};

const char* FaultText(BmpFault fault) {
  switch (fault) {
    case BmpFault::kTooShort: return "BMPLoadFromFile file too short!!\r\n";
    case BmpFault::kHeaderSize: return "BMPLoadFromFile header size error!!\r\n";
    case BmpFault::kUnsupported: return "BMPLoadFromFile unsupported format!!\r\n";
    case BmpFault::kPalette: return "BMPLoadFromFile palette size error!!\r\n";
    default: return "BMPLoadFromFile pixel data offset error!!\r\n";
  }
}

// Decides whether a parsed header describes pixels these loaders handle, and fills *out only if
// so. directOnly refuses palettes for BMPLoadFromFile, which builds its image from whole bytes per
// pixel and has nowhere to put one.
BmpFault Accept(const BmpHeader& h, uint64_t fileBytes, bool directOnly, BmpLayout* out) {
  if (h.info.headerSize < 40) return BmpFault::kHeaderSize;
  const bool paletted = h.bits <= 8;
  if ((directOnly && paletted) || h.Rle() || h.compression == 6) return BmpFault::kUnsupported;
  // 16-bit files without bit fields use 5 bits per channel, so these masks stand until the file
  // supplies its own. They are not RGB565, which sends such pixels through RowTo565.
  BmpLayout l{h, h.bits, Masks16{{0x7C00, 0x03E0, 0x001F}}};
  if (h.bits == 16 && h.BitFields()) {
    l.masks = Masks16{{h.masks[0], h.masks[1], h.masks[2]}};
    int s, b;
    // One unusable mask refuses the file, because the row conversion has no way to report it.
    for (uint32_t m : l.masks.mask)
      if (!MaskShape(m, &s, &b)) return BmpFault::kUnsupported;
  }
  if (paletted) {
    // The whole declared palette, inside the file and before the pixels.
    const uint64_t end = h.paletteOffset + h.declaredColours * 4;
    // An 8-bit picture may declare at most 256 colours, a 4-bit one 16. Palette entries take 4
    // bytes each.
    if (h.declaredColours > (1u << h.bits) || end > fileBytes) return BmpFault::kPalette;
    if (h.dataOffset < end) return BmpFault::kPixelOffset;
  }
  // Pixels may not start inside the headers or the channel masks.
  if (h.dataOffset < h.afterMasks) return BmpFault::kPixelOffset;
  *out = l;
  return BmpFault::kNone;
}

// Reads and checks the headers of an open file. False with a console message when they do not
// describe pixels the emulator reads that lie inside the file.
bool ReadBmpLayout(FILE* f, bool directOnly, BmpLayout* out, int64_t* fileSize) {
  const int64_t size = FileSizeOf(f);
  uint8_t head[kBmpHeadBytes] = {};
  // A file shorter than the head buffer is no error yet; ParseBmpHeader gets the number of bytes
  // read and judges by that.
  const size_t got = size > 0 ? std::fread(head, 1, sizeof head, f) : 0;
  BmpHeader h;
  // When the size is not positive, h stays unset and the fault keeps Accept from reading it.
  BmpFault fault = size <= 0 ? BmpFault::kTooShort : ParseBmpHeader(head, got, uint64_t(size), &h);
  if (fault == BmpFault::kNone) fault = Accept(h, uint64_t(size), directOnly, out);
  if (fault != BmpFault::kNone) {
    ConsoleWrite(FaultText(fault));
    return false;
  }
  *fileSize = size;
  return true;
}

// Rows r0 .. r1 - 1 of the picture (top-down numbering) in one read: the file rows they cover
// are contiguous. *first is the file row at the start of `block`.
bool ReadPictureRows(FILE* f, const BmpLayout& l, int r0, int r1, std::vector<uint8_t>* block, int64_t* first) {
  // In a bottom-up file of height 10, picture rows 2 to 4 (r0 = 2, r1 = 5) are file rows 5 to 7,
  // so reading starts at 10 - 5 = 5.
  const int64_t fa = l.h.topDown ? r0 : l.h.height - r1;
  const size_t bytes = size_t(r1 - r0) * size_t(l.h.rowBytes);
  // The block only grows, so a caller looping over parts of a picture allocates at most when a
  // larger part comes.
  if (block->size() < bytes) block->resize(bytes);
  *first = fa;
  return ReadAt(f, l.h.dataOffset + uint64_t(fa) * l.h.rowBytes, block->data(), bytes);
}

// Finds picture row r in a block filled by ReadPictureRows; r must lie in the range that was read
// and `first` must come from the same call. With height 10 and first = 5, row 2 is file row 7 and
// starts two rows into the block.
const uint8_t* PictureRow(const BmpLayout& l, const std::vector<uint8_t>& block, int64_t first, int r) {
  const int64_t fileRow = l.h.topDown ? r : l.h.height - 1 - r;
  return block.data() + size_t(fileRow - first) * size_t(l.h.rowBytes);
}

}  // namespace

bool IsBmpPicturePath(const std::string& path) {
  if (path.size() < 3) return false;
  // Looks at the third character from the end, the first letter of a three-letter extension:
  // "a.bmp" gives 'b'. PictureFileToRgb565 treats other paths as JPEG.
  const char c = path[path.size() - 3];
  return c == 'b' || c == 'B';
}

// Also takes half-built pictures: the records come from calloc, so members not yet allocated are
// null and free ignores them.
void FreeDecodedPicture(DecodedPicture* pic) {
  if (!pic) return;
  std::free(pic->palette);
  std::free(pic->pixels);
  std::free(pic);
}

DecodedPicture* BMPLoadFromFileW(const char* path) {
  FILE* f = OpenPicture(path);
  if (!f) return nullptr;
  BmpLayout l;
  int64_t size = 0;
  // Palettes are accepted here, since the decoded picture carries its own copy.
  if (!ReadBmpLayout(f, false, &l, &size)) {
    std::fclose(f);
    return nullptr;
  }
  auto* pic = static_cast<DecodedPicture*>(std::calloc(1, sizeof(DecodedPicture)));
  const size_t stride = size_t(l.h.rowBytes), dataSize = stride * size_t(l.h.height);
  if (pic) pic->pixels = static_cast<uint8_t*>(std::malloc(dataSize));
  if (pic && l.h.paletteCount) pic->palette = static_cast<uint8_t*>(std::malloc(size_t(l.h.paletteCount) * 4));
  // The pixel rows are one block of the file: read it whole, then turn bottom-up rows over in place.
  const bool read = pic && pic->pixels && (!l.h.paletteCount || pic->palette) &&
                    (!l.h.paletteCount || ReadAt(f, l.h.paletteOffset, pic->palette, size_t(l.h.paletteCount) * 4)) &&
                    ReadAt(f, l.h.dataOffset, pic->pixels, dataSize);
  // Everything needed is in memory by now or has failed, so one close serves both outcomes.
  std::fclose(f);
  if (!read) {
    if (pic) ConsoleWrite("BMPLoadFromFile read file fail!!\r\n");
    FreeDecodedPicture(pic);
    return nullptr;
  }
  pic->fileType = l.h.fileType;
  pic->fileSize = l.h.fileSize;
  pic->reserved = l.h.reserved;
  pic->dataOffset = l.h.dataOffset;
  pic->info = l.h.info;
  pic->width = l.h.width;
  pic->height = l.h.height;
  pic->paletteCount = l.h.paletteCount;
  pic->stride = int32_t(stride);
  pic->bitsPerPixel = l.bits;
  pic->dataSize = int32_t(dataSize);
  // Rows are exchanged from both ends towards the middle with a single spare row; with an odd
  // height the middle row stays put.
  if (!l.h.topDown) {
    std::vector<uint8_t> spare(stride);
    for (int a = 0, b = l.h.height - 1; a < b; ++a, --b) {
      uint8_t* ra = pic->pixels + size_t(a) * stride;
      uint8_t* rb = pic->pixels + size_t(b) * stride;
      std::memcpy(spare.data(), ra, stride);
      std::memcpy(ra, rb, stride);
      std::memcpy(rb, spare.data(), stride);
    }
  }
  // The conversion covers width pixels per row and leaves the padding alone. It keeps 2 bytes per
  // pixel, so stride and dataSize stay valid.
  if (!l.Plain565())
    for (int r = 0; r < l.h.height; ++r) RowTo565(pic->pixels + size_t(r) * stride, l.h.width, l.masks);
  return pic;
}

// Cuts the w x h rectangle at (x, y) out of the picture into a new image of exactly w x h. The
// rectangle may reach beyond the picture; those parts of the image are not written here.
ImageRecord* BMPLoadFromFile(const char* path, int x, int y, int w, int h) {
  FILE* f = OpenPicture(path);
  if (!f) return nullptr;
  BmpLayout l;
  int64_t size = 0;
  if (!ReadBmpLayout(f, true, &l, &size)) {
    std::fclose(f);
    return nullptr;
  }
  const int bpp = l.bits / 8;
  ImageRecord* img = CreatImage(w, h, bpp);
  if (!img) {
    std::fclose(f);
    return nullptr;
  }
  // Picture rows and columns the rectangle covers.
  const int64_t r0 = std::max<int64_t>(y, 0), r1 = std::min<int64_t>(int64_t(y) + h, l.h.height);
  // The sums are made in 64 bits so that x + w cannot overflow. With x = -5, w = 20 and a picture
  // 10 wide, columns 0 to 9 are copied, starting at column 5 of the image.
  const int64_t c0 = std::max<int64_t>(x, 0), c1 = std::min<int64_t>(int64_t(x) + w, l.h.width);
  // A rectangle wholly outside the picture is not a failure: the image is returned without any
  // pixel copied.
  if (r0 < r1 && c0 < c1) {
    std::vector<uint8_t> block;
    int64_t first = 0;
    // Rows are read at full width, and the columns are cut out in the loop below.
    if (!ReadPictureRows(f, l, int(r0), int(r1), &block, &first)) {
      ReleaseImage(&img);
      std::fclose(f);
      return nullptr;
    }
    for (int64_t r = r0; r < r1; ++r) {
      const uint8_t* src = PictureRow(l, block, first, int(r)) + size_t(c0) * bpp;
      uint8_t* dst = img->cptr + size_t(r - y) * size_t(img->stride) + size_t(c0 - x) * bpp;
      std::memcpy(dst, src, size_t(c1 - c0) * bpp);
      // Only the copied columns are converted, in the image itself.
      if (!l.Plain565()) RowTo565(dst, int(c1 - c0), l.masks);
    }
  }
  std::fclose(f);
  return img;
}

// ---- JPEG ----

namespace {

// The decoder's messages go to the emulator's console like its own.
void OnJpegMessage(const char* text) { ConsolePrintf("%s\n", text); }

FILE* OpenJpeg(const char* path) {
  FILE* f = path ? plat::OpenFile(path, "rb") : nullptr;
  if (!f) {
    ConsolePrintf("open file %s failed.\n", path ? path : "");
  }
  return f;
}

// Rows of `stride` bytes (width x 3 rounded up to `align`, padding zeroed) in one malloc'd block.
class BlockSink : public JpegSink {
 public:
  explicit BlockSink(size_t align) : align_(align) {}
  ~BlockSink() override { std::free(pixels); }
  bool Begin(int w, int h) override {
    width = w;
    height = h;
    const size_t rowBytes = size_t(w) * 3;
    // A width of 5 has 15 pixel bytes: aligned to 4 the stride is 16, aligned to 1 it stays 15.
    // The alignment must not be zero.
    stride = (rowBytes + align_ - 1) / align_ * align_;
    pixels = static_cast<uint8_t*>(std::malloc(stride * size_t(h)));
    if (pixels && stride > rowBytes)
      for (int y = 0; y < h; ++y) std::memset(pixels + size_t(y) * stride + rowBytes, 0, stride - rowBytes);
    // Returning false tells the decoder that there is no memory for the rows.
    return pixels != nullptr;
  }
  uint8_t* RowAt(int y) override { return pixels + size_t(y) * stride; }
  // Hands the block to the caller, who must release it with std::free; the destructor then finds
  // null and frees nothing.
  uint8_t* Take() {
    uint8_t* p = pixels;
    pixels = nullptr;
    return p;
  }

  uint8_t* pixels = nullptr;
  size_t stride = 0;
  int width = 0, height = 0;

 private:
  size_t align_;
};

// Decodes the open file into the sink and prints a message for the two refusals that have one
// here. The file stays open for the caller to close, and after a failure the sink still owns any
// block it allocated.
bool DecodeJpegFile(FILE* file, JpegOrder order, BlockSink* sink) {
  JpegOptions options;
  options.order = order;
  options.onMessage = OnJpegMessage;
  std::vector<uint8_t> strip;
  switch (DecodeJpegStrips(JpegInput{nullptr, 0, file}, options, sink, &strip)) {
    case JpegResult::kDone:
      return true;
    case JpegResult::kTooLarge:
      ConsoleWrite("JpegDecodeFile picture size error!!\n");
      return false;
    case JpegResult::kTooManyScans:
      ConsoleWrite("JpegDecodeFile too many scans!!\n");
      return false;
    default:
      return false;
  }
}

}  // namespace

int JpegDecodeFile(const char* path, uint8_t** pixels, size_t* size, int* width, int* height) {
  FILE* f = OpenJpeg(path);
  if (!f) return -1;
  // Alignment 1 packs the rows without gaps, so *size is width x 3 x height. The outputs are set
  // only on success.
  BlockSink out(1);
  const bool ok = DecodeJpegFile(f, JpegOrder::kRgb, &out);
  std::fclose(f);
  if (!ok) return -1;
  *size = out.stride * size_t(out.height);
  *width = out.width;
  *height = out.height;
  *pixels = out.Take();
  return 0;
}

DecodedPicture* JpegLoadToImage(const char* path) {
  FILE* f = OpenJpeg(path);
  if (!f) return nullptr;
  // Rows are padded to 4 bytes, as in a BMP file, because the result is presented as a 24-bit BMP
  // picture.
  BlockSink out(4);
  const bool ok = DecodeJpegFile(f, JpegOrder::kBgr, &out);
  std::fclose(f);
  if (!ok) return nullptr;
  auto* pic = static_cast<DecodedPicture*>(std::calloc(1, sizeof(DecodedPicture)));
  // The pixels still belong to the sink here, and its destructor frees them.
  if (!pic) return nullptr;
  const uint32_t dataSize = uint32_t(out.stride * size_t(out.height));
  // 'B' lands in the low byte and 'M' in the high byte, the order in which a BMP file begins.
  pic->fileType = 'B' | 'M' << 8;
  // 1081 is the data offset 1078 plus 3, so the sum is rounded up to a multiple of 4: 48 bytes of
  // pixels give 1129, cut to 1128, and the image size in the info header becomes 50.
  pic->fileSize = (dataSize + 1081) & ~3u;
  pic->dataOffset = 1078;
  pic->info = BmpInfoHeader{40, out.width, out.height, 1, 24, 0, pic->fileSize - 1078, 2834, 2834, 0, 0};
  pic->width = out.width;
  pic->height = out.height;
  pic->stride = int32_t(out.stride);
  pic->bitsPerPixel = 24;
  pic->dataSize = int32_t(dataSize);
  pic->pixels = out.Take();
  return pic;
}

// The view borrows the picture's pixels without copying them, so it must not be used after the
// picture is freed, nor be released as an owner.
bool DecodedPictureAsImage(const DecodedPicture* pic, ImageRecord* view) {
  // Below 8 bits a pixel is less than a byte, and nchannels would come out as 0.
  if (!pic || !view || !pic->pixels || pic->bitsPerPixel < 8) return false;
  *view = ImageRecord{};
  view->kind = kImageRgb565;
  view->width = pic->width;
  view->height = pic->height;
  view->nchannels = pic->bitsPerPixel / 8;
  view->stride = pic->stride;
  view->size = pic->dataSize;
  view->cptr = pic->pixels;
  return true;
}

// ---- Straight to the screen format ----

namespace {

// JPEG files up to this size are read whole for decoding; a buffer above kJpegKeptBytes is not kept.
constexpr int64_t kJpegInMemoryMax = int64_t(64) << 20;
constexpr int64_t kJpegKeptBytes = int64_t(4) << 20;

// Rows packed into the destination as they come, when the picture has its size.
class Rgb565Sink : public JpegSink {
 public:
  explicit Rgb565Sink(ImageRecord* destination) : dst_(destination) {}
  bool Begin(int w, int h) override {
    // The flag lets the caller tell a size mismatch from a decoding error, since both end the
    // decoding early.
    otherSize = w != dst_->width || h != dst_->height;
    return !otherSize;
  }
  void Strip(int first, int count, const uint8_t* rows, size_t stride) override {
    // `first` is the picture row of the strip's first line, so each line goes to its own place in
    // the destination, by the destination's stride.
    for (int k = 0; k < count; ++k)
      PackRow565(rows + size_t(k) * stride, 3, dst_->cptr + size_t(first + k) * size_t(dst_->stride), dst_->width);
  }
  bool otherSize = false;

 private:
  ImageRecord* dst_;
};

// Decodes a JPEG into dst if it has exactly that size. The file and strip buffers are kept per
// thread, so showing one picture after another seldom allocates.
ScreenFit JpegFileToRgb565(const std::string& path, ImageRecord* dst) {
  FILE* f = OpenJpeg(path.c_str());
  if (!f) return ScreenFit::kFailed;
  // The compressed file (a small part of the picture's pixels) in one read beats the library's
  // small reads from the stream.
  thread_local std::vector<uint8_t> file;
  const int64_t size = FileSizeOf(f);
  // If the file is empty, too large or not readable in one go, decoding falls back to the stream,
  // which still stands at its start because ReadAt does not move it.
  const bool whole = size > 0 && size <= kJpegInMemoryMax && (file.resize(size_t(size)), ReadAt(f, 0, file.data(), file.size()));
  JpegOptions options;
  options.onMessage = OnJpegMessage;
  Rgb565Sink sink(dst);
  thread_local std::vector<uint8_t> strip;
  const JpegInput input = whole ? JpegInput{file.data(), file.size(), nullptr} : JpegInput{nullptr, 0, f};
  const JpegResult r = DecodeJpegStrips(input, options, &sink, &strip);
  std::fclose(f);
  // Swapping with an empty vector really gives the memory back, which clear would not do. It has
  // to wait until decoding is over, as the input points into this buffer.
  if (file.capacity() > size_t(kJpegKeptBytes)) std::vector<uint8_t>().swap(file);
  if (r == JpegResult::kDone) return ScreenFit::kDrawn;
  // A mismatch in size is an answer for the caller rather than an error, so it returns before the
  // messages.
  if (sink.otherSize) return ScreenFit::kOtherSize;
  if (r == JpegResult::kTooLarge) ConsoleWrite("JpegDecodeFile picture size error!!\n");
  if (r == JpegResult::kTooManyScans) ConsoleWrite("JpegDecodeFile too many scans!!\n");
  return ScreenFit::kFailed;
}

// Up to this many bytes of file rows are read at a time.
constexpr size_t kBmpBlockBytes = 64 * 1024;

ScreenFit BmpFileToRgb565(const std::string& path, ImageRecord* dst) {
  FILE* f = OpenPicture(path.c_str());
  if (!f) return ScreenFit::kFailed;
  BmpLayout l;
  int64_t size = 0;
  // Palettes pass the check here so that such files end as kNotShown below, without a console
  // message.
  if (!ReadBmpLayout(f, false, &l, &size)) {
    std::fclose(f);
    return ScreenFit::kFailed;
  }
  ScreenFit fit = ScreenFit::kDrawn;
  if (l.bits < 16) {
    fit = ScreenFit::kNotShown;
  } else if (l.h.width != dst->width || l.h.height != dst->height) {
    fit = ScreenFit::kOtherSize;
  } else {
    thread_local std::vector<uint8_t> block;
    // Rows of 1920 bytes are read 34 at a time; a row longer than the block size is still read
    // whole, one per turn.
    const int rowsAtOnce = int(std::max<size_t>(1, kBmpBlockBytes / size_t(l.h.rowBytes)));
    for (int r0 = 0; r0 < l.h.height && fit == ScreenFit::kDrawn; r0 += rowsAtOnce) {
      const int r1 = std::min(l.h.height, r0 + rowsAtOnce);
      int64_t first = 0;
      // If a later block cannot be read, the rows already converted remain in dst.
      if (!ReadPictureRows(f, l, r0, r1, &block, &first)) {
        ConsoleWrite("BMPLoadFromFile read file fail!!\r\n");
        fit = ScreenFit::kFailed;
        break;
      }
      for (int r = r0; r < r1; ++r) {
        const uint8_t* s = PictureRow(l, block, first, r);
        uint8_t* d = dst->cptr + size_t(r) * size_t(dst->stride);
        if (l.bits == 16) {
          // Copies the pixels without the row padding, which dst may have no room for.
          std::memcpy(d, s, size_t(l.h.width) * 2);
          if (!l.Plain565()) RowTo565(d, l.h.width, l.masks);
        } else {
          PackRow565(s, l.bits / 8, d, l.h.width);
        }
      }
    }
  }
  std::fclose(f);
  return fit;
}

}  // namespace

ScreenFit PictureFileToRgb565(const std::string& path, ImageRecord* destination) {
  // Both converters write 2 bytes per pixel through cptr without testing it again; they compare
  // only the picture's size with the destination's.
  if (destination == nullptr || destination->cptr == nullptr || destination->nchannels != 2) return ScreenFit::kFailed;
  return IsBmpPicturePath(path) ? BmpFileToRgb565(path, destination) : JpegFileToRgb565(path, destination);
}
