#include "emulator/render/draw/PictureFile.h"
#include "shared/core/Console.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "platform/fs/Fs.h"

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kHeadersBytes = 54;  // file header + 40-byte information header
constexpr size_t kMaskBytes = 12;

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

FILE* OpenPicture(const char* path) {
  FILE* f = path ? plat::OpenFile(path, "rb") : nullptr;
  if (!f) ConsoleWrite("BMPLoadFromFile open file fail!!\r\n");
  return f;
}

// Size of an open file, or -1.
int64_t FileSizeOf(FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(f);
  if (end < 0 || std::fseek(f, 0, SEEK_SET) != 0) return -1;
  return end;
}

// 16-bit pixels are handed on as RGB565; other channel masks are converted to it.
struct Masks16 {
  uint32_t mask[3];  // red, green, blue
  bool Is565() const { return mask[0] == 0xF800 && mask[1] == 0x07E0 && mask[2] == 0x001F; }
};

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
  for (int c = 0; c < 3; ++c) MaskShape(m.mask[c], &shift[c], &bits[c]);
  for (int x = 0; x < width; ++x, row += 2) {
    const uint32_t v = Le16(row);
    int ch[3];
    for (int c = 0; c < 3; ++c) {
      const uint32_t raw = (v & m.mask[c]) >> shift[c];
      const uint32_t top = (1u << bits[c]) - 1;
      ch[c] = int(raw * 255 / top);
    }
    const uint16_t out = PackRgb565(uint8_t(ch[0]), uint8_t(ch[1]), uint8_t(ch[2]));
    row[0] = uint8_t(out);
    row[1] = uint8_t(out >> 8);
  }
}

// The fields every BMP reader checks, taken from the first bytes of a file of fileSize bytes.
struct BmpLayout {
  uint32_t fileType, fileSize, reserved, dataOffset;
  BmpInfoHeader info;
  int width, height;  // height > 0
  bool bottomUp;
  int bits;
  int paletteCount;
  uint64_t paletteOffset;
  int64_t stride;
  Masks16 masks;
};

// Fills `out` from `head` (at least 54 bytes, plus the 12 mask bytes when the file has them). False
// with a console message when the header does not describe pixels that lie inside the file.
bool ParseBmp(const uint8_t* head, size_t headBytes, uint64_t fileSize, bool rectReader, BmpLayout* out) {
  if (headBytes < kHeadersBytes || fileSize < kHeadersBytes) {
    ConsoleWrite("BMPLoadFromFile file too short!!\r\n");
    return false;
  }
  BmpLayout l{};
  l.fileType = Le16(head);
  l.fileSize = Le32(head + 2);
  l.reserved = Le32(head + 6);
  l.dataOffset = Le32(head + 10);
  const uint8_t* h = head + kFileHeaderBytes;
  l.info = BmpInfoHeader{Le32(h),           int32_t(Le32(h + 4)), int32_t(Le32(h + 8)),  Le16(h + 12),
                         Le16(h + 14),      Le32(h + 16),         Le32(h + 20),          int32_t(Le32(h + 24)),
                         int32_t(Le32(h + 28)), Le32(h + 32),     Le32(h + 36)};
  const BmpInfoHeader& i = l.info;
  const int64_t rows = i.height < 0 ? -int64_t(i.height) : int64_t(i.height);
  if (i.headerSize < 40 || kFileHeaderBytes + uint64_t(i.headerSize) > fileSize || i.width < 1 ||
      i.width > kImageMaxSide || rows < 1 || rows > kImageMaxSide) {
    ConsoleWrite("BMPLoadFromFile header size error!!\r\n");
    return false;
  }
  l.width = i.width;
  l.height = int(rows);
  l.bottomUp = i.height > 0;
  l.bits = i.bitCount;
  const bool paletted = l.bits == 1 || l.bits == 4 || l.bits == 8;
  const bool direct = l.bits == 16 || l.bits == 24 || l.bits == 32;
  const bool bitFields = i.compression == 3 && (l.bits == 16 || l.bits == 32);
  if ((!paletted && !direct) || (rectReader && !direct) || (i.compression != 0 && !bitFields)) {
    ConsoleWrite("BMPLoadFromFile unsupported format!!\r\n");
    return false;
  }
  if (paletted) {
    const uint32_t most = 1u << l.bits;
    if (i.coloursUsed > most) {
      ConsoleWrite("BMPLoadFromFile palette size error!!\r\n");
      return false;
    }
    l.paletteCount = int(i.coloursUsed ? i.coloursUsed : most);
    l.paletteOffset = kFileHeaderBytes + uint64_t(i.headerSize);
    if (l.paletteOffset + uint64_t(l.paletteCount) * 4 > fileSize) {
      ConsoleWrite("BMPLoadFromFile palette size error!!\r\n");
      return false;
    }
  }
  l.masks = Masks16{{0x7C00, 0x03E0, 0x001F}};
  if (bitFields && l.bits == 16) {
    if (headBytes < kHeadersBytes + kMaskBytes || fileSize < kHeadersBytes + kMaskBytes) {
      ConsoleWrite("BMPLoadFromFile file too short!!\r\n");
      return false;
    }
    l.masks = Masks16{{Le32(head + 54), Le32(head + 58), Le32(head + 62)}};
    int s, b;
    for (uint32_t m : l.masks.mask)
      if (!MaskShape(m, &s, &b)) {
        ConsoleWrite("BMPLoadFromFile unsupported format!!\r\n");
        return false;
      }
  }
  l.stride = (int64_t(l.width) * l.bits + 31) / 32 * 4;
  const uint64_t minOffset = kFileHeaderBytes + uint64_t(i.headerSize) + (bitFields && i.headerSize == 40 ? kMaskBytes : 0) +
                             uint64_t(l.paletteCount) * 4;
  if (l.dataOffset < minOffset || uint64_t(l.dataOffset) + uint64_t(l.stride) * uint64_t(l.height) > fileSize) {
    ConsoleWrite("BMPLoadFromFile pixel data offset error!!\r\n");
    return false;
  }
  *out = l;
  return true;
}

}  // namespace

void FreeDecodedPicture(DecodedPicture* pic) {
  if (!pic) return;
  std::free(pic->palette);
  std::free(pic->pixels);
  std::free(pic);
}

DecodedPicture* BMPLoadFromFileW(const char* path) {
  FILE* f = OpenPicture(path);
  if (!f) return nullptr;
  const int64_t size = FileSizeOf(f);
  uint8_t* file = nullptr;
  if (size > 0 && size < (int64_t(1) << 31)) file = static_cast<uint8_t*>(std::malloc(size_t(size)));
  const bool read = file && std::fread(file, 1, size_t(size), f) == size_t(size);
  std::fclose(f);
  BmpLayout l;
  if (!read || !ParseBmp(file, size_t(size), uint64_t(size), false, &l)) {
    if (!read) ConsoleWrite("BMPLoadFromFile read file fail!!\r\n");
    std::free(file);
    return nullptr;
  }
  auto* pic = static_cast<DecodedPicture*>(std::calloc(1, sizeof(DecodedPicture)));
  const size_t dataSize = size_t(l.stride) * size_t(l.height);
  if (pic) pic->pixels = static_cast<uint8_t*>(std::malloc(dataSize));
  if (pic && l.paletteCount) pic->palette = static_cast<uint8_t*>(std::malloc(size_t(l.paletteCount) * 4));
  if (!pic || !pic->pixels || (l.paletteCount && !pic->palette)) {
    FreeDecodedPicture(pic);
    std::free(file);
    return nullptr;
  }
  pic->fileType = l.fileType;
  pic->fileSize = l.fileSize;
  pic->reserved = l.reserved;
  pic->dataOffset = l.dataOffset;
  pic->info = l.info;
  pic->width = l.width;
  pic->height = l.height;
  pic->paletteCount = l.paletteCount;
  pic->stride = int32_t(l.stride);
  pic->bitsPerPixel = l.bits;
  pic->dataSize = int32_t(dataSize);
  if (l.paletteCount) std::memcpy(pic->palette, file + l.paletteOffset, size_t(l.paletteCount) * 4);
  const uint8_t* rows = file + l.dataOffset;
  const bool plain565 = l.bits != 16 || l.masks.Is565();
  for (int r = 0; r < l.height; ++r) {
    const int fileRow = l.bottomUp ? l.height - 1 - r : r;
    uint8_t* dst = pic->pixels + size_t(r) * size_t(l.stride);
    std::memcpy(dst, rows + size_t(fileRow) * size_t(l.stride), size_t(l.stride));
    if (!plain565) RowTo565(dst, l.width, l.masks);
  }
  std::free(file);
  return pic;
}

ImageRecord* BMPLoadFromFile(const char* path, int x, int y, int w, int h) {
  FILE* f = OpenPicture(path);
  if (!f) return nullptr;
  const int64_t size = FileSizeOf(f);
  uint8_t head[kHeadersBytes + kMaskBytes] = {};
  const size_t got = size > 0 ? std::fread(head, 1, sizeof head, f) : 0;
  BmpLayout l;
  if (size <= 0 || !ParseBmp(head, got, uint64_t(size), true, &l)) {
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
  const int64_t r0 = std::max<int64_t>(y, 0), r1 = std::min<int64_t>(int64_t(y) + h, l.height);
  const int64_t c0 = std::max<int64_t>(x, 0), c1 = std::min<int64_t>(int64_t(x) + w, l.width);
  if (r0 < r1 && c0 < c1) {
    // One read of the file rows from the lowest to the highest needed.
    const int64_t fa = l.bottomUp ? l.height - r1 : r0, fb = l.bottomUp ? l.height - 1 - r0 : r1 - 1;
    const size_t bytes = size_t(fb - fa + 1) * size_t(l.stride);
    auto* block = static_cast<uint8_t*>(std::malloc(bytes));
    const bool ok = block && std::fseek(f, long(l.dataOffset + uint64_t(fa) * uint64_t(l.stride)), SEEK_SET) == 0 &&
                    std::fread(block, 1, bytes, f) == bytes;
    if (!ok) {
      std::free(block);
      ReleaseImage(&img);
      std::fclose(f);
      return nullptr;
    }
    const bool plain565 = l.bits != 16 || l.masks.Is565();
    for (int64_t r = r0; r < r1; ++r) {
      const int64_t fileRow = l.bottomUp ? l.height - 1 - r : r;
      const uint8_t* src = block + size_t(fileRow - fa) * size_t(l.stride) + size_t(c0) * bpp;
      uint8_t* dst = img->cptr + size_t(r - y) * size_t(img->stride) + size_t(c0 - x) * bpp;
      std::memcpy(dst, src, size_t(c1 - c0) * bpp);
      if (!plain565) RowTo565(dst, int(c1 - c0), l.masks);
    }
    std::free(block);
  }
  std::fclose(f);
  return img;
}

// ---- JPEG ----

namespace {

struct JpegContext {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  uint8_t* buffer;
};

// The decoder's messages go to the emulator's console like its own.
void OnJpegMessage(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  ConsolePrintf("%s\n", text);
}

void OnJpegError(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  std::longjmp(reinterpret_cast<JpegContext*>(cinfo->err)->jump, 1);
}

// A crafted progressive file can otherwise keep the decoder busy for very long.
constexpr long kMaxScans = 1000;
void OnJpegProgress(j_common_ptr cinfo) {
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
    ConsoleWrite("JpegDecodeFile too many scans!!\n");
    std::longjmp(reinterpret_cast<JpegContext*>(cinfo->err)->jump, 1);
  }
}

struct JpegOut {
  uint8_t* pixels;
  size_t stride;
  int width, height;
};

// Decodes the open file into rows of `stride` = width x 3 rounded up to `align` bytes. The context
// lives on the heap so that what it holds is well defined after the jump.
bool DecodeJpegFile(FILE* file, J_COLOR_SPACE space, size_t align, JpegOut* out) {
  auto* ctx = static_cast<JpegContext*>(std::calloc(1, sizeof(JpegContext)));
  auto* cinfo = static_cast<jpeg_decompress_struct*>(std::calloc(1, sizeof(jpeg_decompress_struct)));
  auto* progress = static_cast<jpeg_progress_mgr*>(std::calloc(1, sizeof(jpeg_progress_mgr)));
  if (!ctx || !cinfo || !progress) {
    std::free(ctx);
    std::free(cinfo);
    std::free(progress);
    return false;
  }
  cinfo->err = jpeg_std_error(&ctx->mgr);
  ctx->mgr.error_exit = OnJpegError;
  ctx->mgr.output_message = OnJpegMessage;
  volatile bool ok = false;
  if (setjmp(ctx->jump) == 0) {
    jpeg_create_decompress(cinfo);
    progress->progress_monitor = OnJpegProgress;
    cinfo->progress = progress;
    jpeg_stdio_src(cinfo, file);
    jpeg_read_header(cinfo, TRUE);
    if (cinfo->image_width > unsigned(kImageMaxSide) || cinfo->image_height > unsigned(kImageMaxSide)) {
      ConsoleWrite("JpegDecodeFile picture size error!!\n");
    } else {
      cinfo->out_color_space = space;
      jpeg_start_decompress(cinfo);
      const size_t rowBytes = size_t(cinfo->output_width) * cinfo->output_components;
      const size_t stride = (rowBytes + align - 1) / align * align;
      ctx->buffer = static_cast<uint8_t*>(std::malloc(stride * cinfo->output_height));
      if (ctx->buffer) {
        if (stride > rowBytes)
          for (JDIMENSION y = 0; y < cinfo->output_height; ++y)
            std::memset(ctx->buffer + y * stride + rowBytes, 0, stride - rowBytes);
        JSAMPROW rows[16];
        while (cinfo->output_scanline < cinfo->output_height) {
          const JDIMENSION at = cinfo->output_scanline;
          JDIMENSION n = std::min<JDIMENSION>(16, cinfo->output_height - at);
          for (JDIMENSION k = 0; k < n; ++k) rows[k] = ctx->buffer + (at + k) * stride;
          jpeg_read_scanlines(cinfo, rows, n);
        }
        jpeg_finish_decompress(cinfo);
        *out = JpegOut{ctx->buffer, stride, int(cinfo->output_width), int(cinfo->output_height)};
        ctx->buffer = nullptr;
        ok = true;
      }
    }
  }
  std::free(ctx->buffer);
  jpeg_destroy_decompress(cinfo);
  std::free(progress);
  std::free(cinfo);
  std::free(ctx);
  return ok;
}

}  // namespace

int JpegDecodeFile(const char* path, uint8_t** pixels, size_t* size, int* width, int* height) {
  FILE* f = path ? plat::OpenFile(path, "rb") : nullptr;
  if (!f) {
    ConsolePrintf("open file %s failed.\n", path ? path : "");
    return -1;
  }
  JpegOut out{};
  const bool ok = DecodeJpegFile(f, JCS_RGB, 1, &out);
  std::fclose(f);
  if (!ok) return -1;
  *pixels = out.pixels;
  *size = out.stride * size_t(out.height);
  *width = out.width;
  *height = out.height;
  return 0;
}

DecodedPicture* JpegLoadToImage(const char* path) {
  FILE* f = path ? plat::OpenFile(path, "rb") : nullptr;
  if (!f) {
    ConsolePrintf("open file %s failed.\n", path ? path : "");
    return nullptr;
  }
  JpegOut out{};
  const bool ok = DecodeJpegFile(f, JCS_EXT_BGR, 4, &out);
  std::fclose(f);
  if (!ok) return nullptr;
  auto* pic = static_cast<DecodedPicture*>(std::calloc(1, sizeof(DecodedPicture)));
  if (!pic) {
    std::free(out.pixels);
    return nullptr;
  }
  const uint32_t dataSize = uint32_t(out.stride * size_t(out.height));
  pic->fileType = 'B' | 'M' << 8;
  pic->fileSize = (dataSize + 1081) & ~3u;
  pic->dataOffset = 1078;
  pic->info = BmpInfoHeader{40, out.width, out.height, 1, 24, 0, pic->fileSize - 1078, 2834, 2834, 0, 0};
  pic->width = out.width;
  pic->height = out.height;
  pic->stride = int32_t(out.stride);
  pic->bitsPerPixel = 24;
  pic->dataSize = int32_t(dataSize);
  pic->pixels = out.pixels;
  return pic;
}

bool DecodedPictureAsImage(const DecodedPicture* pic, ImageRecord* view) {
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
