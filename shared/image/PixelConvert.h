// Conversions between image records and decoded pictures, and the error-diffusion dither to RGB565.
#pragma once
#include <cstdint>

#include "shared/image/ImageRecord.h"
#include "shared/image/Picture.h"

// A colour picked as transparent for one entry of a library being built: the list position and
// the colour with red in the low byte, then green, then blue.
struct ColourKeyRecord {
  int32_t position;  // the entry's list position (any row, not only the first 256)
  uint32_t colour;
};
// RGB565 value of a picked colour.
uint16_t ColourKeyToRgb565(uint32_t colour);

// Dither quantisation tables over v = -512 .. 767 (entry v at v + 512).
struct Rgb565Tables {
  uint8_t q5[1280];
  uint8_t q6[1280];
};
// Builds the tables on first use (thread-safe) and returns them.
const Rgb565Tables& InitRgb565Tables();
int Quantise5(int v);  // 0 for v <= 0, v >> 3 below 248, else 31
int Quantise6(int v);  // 0 for v <= 0, v >> 2 below 252, else 63
inline int Expand5(int q) { return (q * 539086) >> 16; }
inline int Expand6(int q) { return (q * 265264) >> 16; }

// Floyd-Steinberg dither of a blue-green-red record (3 bytes per pixel) into RGB565 words, low
// byte first, at the start of each destination row. False (nothing written) when the source is
// not 3 bytes per pixel or the destination lacks rows or 2 * width bytes per row.
bool DitherToRgb565(ImageRecord* dst, const ImageRecord* src);

// RGBA PNG of a record of 4 (blue, green, red, alpha) or 3 (RGB565 high byte first, alpha) bytes
// per pixel; an empty picture for any other record.
PngPicture ImageRecordToPng(const ImageRecord* rec);
// 24-bit bitmaps of a 2-byte record, high byte first / low byte first; empty for other records.
Bitmap Rgb565BEToBitmap(const ImageRecord* rec);
Bitmap Rgb565ToBitmap(const ImageRecord* rec);

// What a picture control shows for a stored record.
struct ShownPicture {
  enum Form {
    kNothing,      // a form the view does not show
    kBitmap,       // `bitmap` (2 bytes per pixel; the key colour is not applied)
    kPngOnBitmap,  // `png` drawn onto the control's bitmap (3 bytes per pixel, kind 1)
    kPng,          // `png` itself with its alpha (4 bytes per pixel)
  };
  Form form = kNothing;
  Bitmap bitmap;
  PngPicture png;
};
ShownPicture ShowImageRecord(const ImageRecord* rec);
// The picture as a 24-bit bitmap: a kPngOnBitmap or kPng form drawn onto a black bitmap.
Bitmap ShownPictureToBitmap(const ShownPicture& shown);
// Red, green, blue, 255 per pixel, rows packed (what the GUI's pictures take); empty for an empty bitmap.
std::vector<uint8_t> BitmapToRgba(const Bitmap& bmp);
// Alpha-blends `png` onto `target` at (0, 0), clipped to the target (24 or 32 bits per pixel).
void DrawPngOnBitmap(const PngPicture& png, Bitmap* target);

// Releases the holder's record, then sets it by the PNG colour type: 2 PngRgbToRgb565,
// 3 PngPaletteToRgb565Alpha, 6 PngToRgb565Alpha; any other type leaves the holder empty.
void PngToImageRecord(ImageRecord** holder, const PngPicture& png);
ImageRecord* PngRgbToRgb565(const PngPicture& png);           // kind 0, 2 bytes per pixel
ImageRecord* PngToRgb565Alpha(const PngPicture& png);         // kind 1, 3 bytes per pixel
ImageRecord* PngPaletteToRgb565Alpha(const PngPicture& png);  // kind 1, 3 bytes, alpha 255

// Releases the holder's record and sets it to the bitmap as RGB565 low byte first
// (bytesPerPixel 2) or blue, green, red (any other value).
void BitmapToImage(ImageRecord** holder, const Bitmap& bmp, int bytesPerPixel);
// Releases the holder's record and sets it to the bitmap as 2-byte RGB565: with a key, kind 2,
// high byte first and `key` = the key's RGB565 value; without, kind 0, low byte first, key 0.
void BitmapToRgb565Keyed(ImageRecord** holder, const Bitmap& bmp, const ColourKeyRecord* key);
