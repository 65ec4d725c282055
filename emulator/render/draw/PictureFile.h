// Page and control pictures of the staged project: whole BMP and JPEG files into decoded
// pictures, and rectangles of BMP files into image records. Paths are opened as given (through
// plat::OpenFile, case-insensitively); callers resolve staged names with EmuPath.
// Headers are parsed and bounded by the shared reader (shared/image/BmpHeader.h, JpegStrips.h);
// those whose sizes, offsets or counts do not fit the file are refused with a console message.
#pragma once
#include <cstddef>
#include <cstdint>

#include <string>

#include "shared/image/BmpHeader.h"
#include "shared/image/ImageRecord.h"

// The 40-byte information header of a BMP file as read from it.
using BmpInfoHeader = BmpInfoFields;

// One decoded picture file, owned by the caller and freed with FreeDecodedPicture. Rows top-down,
// `stride` bytes each; 24-bit pixels blue, green, red; 32-bit blue, green, red, fourth byte;
// 16-bit RGB565 low byte first (other 16-bit layouts are converted to it); 1, 4 and 8 bits are
// palette indices.
struct DecodedPicture {
  uint32_t fileType;     // "BM"
  uint32_t fileSize;
  uint32_t reserved;
  uint32_t dataOffset;   // pixel-data offset of the file header
  BmpInfoHeader info;
  int32_t width;
  int32_t height;        // rows (positive also for top-down files)
  int32_t paletteCount;  // 0 for 16, 24 and 32 bits
  int32_t stride;        // (width * bits / 8 + 3) rounded down to 4
  int32_t bitsPerPixel;
  int32_t dataSize;      // stride * height
  uint8_t* palette;      // paletteCount * 4 bytes as stored (blue, green, red, 0), or null
  uint8_t* pixels;
};

void FreeDecodedPicture(DecodedPicture* pic);

// Whole BMP file: 1, 4, 8 bits (uncompressed), 16 bits (plain 5-5-5 or bit-field masks), 24 and 32
// bits; bottom-up or top-down. The pixel rows are read from the header's pixel-data offset. Null on
// failure, with "BMPLoadFromFile open file fail!!\r\n" when the file cannot be opened.
DecodedPicture* BMPLoadFromFileW(const char* path);

// The w x h rectangle at (x, y) of a 16-, 24- or 32-bit BMP file as an image record of w x h pixels
// and bits / 8 bytes per pixel holding the file's raw pixel bytes; parts of the rectangle outside
// the picture stay zero. Null on failure (same open message).
ImageRecord* BMPLoadFromFile(const char* path, int x, int y, int w, int h);

// Whole JPEG file into *pixels (malloc'd, owned by the caller): rows of width x 3 bytes, red, green,
// blue, top row first; *size = width x 3 x height. 0 on success, -1 on failure (the library's
// message is printed; "open file %s failed.\n" when the file cannot be opened).
int JpegDecodeFile(const char* path, uint8_t** pixels, size_t* size, int* width, int* height);

// Whole JPEG file into a 24-bit decoded picture with the headers a 24-bit BMP would have. Null on
// failure.
DecodedPicture* JpegLoadToImage(const char* path);

// A record that addresses the picture's pixels without owning them (kind 0, bits / 8 bytes per
// pixel), for the conversions and the scaler. False for pictures below 8 bits per pixel.
bool DecodedPictureAsImage(const DecodedPicture* pic, ImageRecord* view);

// A page picture by its name: BMP when the third-last character of the path is 'b' or 'B', else JPEG.
bool IsBmpPicturePath(const std::string& path);

// What PictureFileToRgb565 did.
enum class ScreenFit {
  kDrawn,      // the picture has the destination's size and is in it
  kNotShown,   // read, but of a depth the screen does not show (palette BMP); destination untouched
  kOtherSize,  // readable but of another size; destination untouched
  kFailed,     // cannot be read (with the readers' console messages)
};
// Reads a page picture of the destination's size (2 bytes per pixel) straight into it as RGB565:
// BMP rows through one reused buffer of a few rows, JPEG in strips of 16 rows, each packed as
// Conver24to16 / Conver32to16 would (16-bit BMP rows as BMPLoadFromFileW gives them).
ScreenFit PictureFileToRgb565(const std::string& path, ImageRecord* destination);
