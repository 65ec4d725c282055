// The image record: a 40-byte header (file form) and its RGB565 pixel rows, shared by the editor,
// the emulator and the image library files.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kImageHeaderBytes = 40;
constexpr int kImageMaxSide = 10240;

// Pixel forms (`kind`) by bytes per pixel:
//   2/0 RGB565 low byte first; 2/2 RGB565 high byte first, `key` transparent;
//   3/1 RGB565 high byte, low byte, alpha; 3/0 blue, green, red (working form);
//   4/1 blue, green, red, alpha.
enum ImageKind : int32_t { kImageRgb565 = 0, kImageAlpha = 1, kImageKeyed = 2 };

// In memory the pixel block is held by `cptr`; the file form keeps a zero word in its place and is
// written and read only through EncodeImageHeader / DecodeImageHeader.
struct ImageRecord {
  uint32_t tag[2];    // 0 for records made here
  int32_t kind;
  int32_t width;
  int32_t height;
  int32_t nchannels;  // bytes per pixel, 1..4
  int32_t stride;     // bytes per row
  int32_t size;       // stride * height
  uint32_t key;       // RGB565 key colour of kind 2, low 16 bits
  uint8_t* cptr;      // owned pixel block, rows top-down
};

// Messages of this library. `zh` and `en` are the two texts the editor chooses between; console
// diagnostics have one text and carry it in both.
enum class ImageMsg {
  kCreatSize,          // width or height outside 1..10240
  kCreatChannels,      // bytes per pixel outside 1..4
  kCreatHeaderAlloc,   // header allocation failed
  kCreatPixelAlloc,    // pixel allocation failed
  kLibraryFull,        // more entries than a library holds; the rest were left out
};
struct ImageMessage {
  ImageMsg code;
  const char* zh;
  const char* en;
};
const ImageMessage& ImageMessageOf(ImageMsg code);

// Console diagnostics (CreatImage) go to the sink; with none set they are printed to standard
// output followed by "\r\n". Set it before other threads make records.
using ImageMessageSink = void (*)(const ImageMessage& msg, void* context);
void SetImageMessageSink(ImageMessageSink sink, void* context);

// Zeroed record; stride = width * nchannels rounded up to 4; kind 1 for 4 bytes per pixel, else 0.
// Null (with a console message) on bad arguments or when memory runs out.
ImageRecord* CreatImage(int width, int height, int nchannels);
// The same with stride = width * nchannels.
ImageRecord* CreatImagePacked(int width, int height, int nchannels);
// Frees the pixels and the record and empties the holder; null holder or record is ignored.
void ReleaseImage(ImageRecord** holder);
// Copy of a record with its own pixel block (null when `src` is null or memory runs out).
ImageRecord* CloneImage(const ImageRecord* src);

// File form of the header: ten little-endian words, `cptr` written as zero.
void EncodeImageHeader(const ImageRecord& rec, uint8_t out[kImageHeaderBytes]);
// Reads the ten words into `rec` (cptr null). False when the geometry is not one a record can
// have: sides 1..10240, 1..4 bytes per pixel, stride >= width * nchannels, size >= stride * height.
bool DecodeImageHeader(const uint8_t* in, size_t bytes, ImageRecord* rec);

// RGB565 packing: high = (R & 0xF8) | (G >> 5), low = ((G >> 2) & 7) << 5 | (B >> 3).
inline uint16_t PackRgb565(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}
// Unpacking leaves the low bits zero: R = high & 0xF8, G = (high & 7) << 5 | (low >> 5) << 2,
// B = (low & 0x1F) << 3.
inline void UnpackRgb565(uint16_t v, uint8_t* r, uint8_t* g, uint8_t* b) {
  *r = static_cast<uint8_t>((v >> 8) & 0xF8);
  *g = static_cast<uint8_t>((v >> 3) & 0xFC);
  *b = static_cast<uint8_t>((v & 0x1F) << 3);
}
