// Page pictures as the panel stores them: a picture stretched to the screen size and encoded as a
// 24-bit BMP, a 16-bit RGB565 BMP or a JPEG.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "shared/image/Picture.h"

// Stretches `src` (24 or 32 bits) onto a new bitmap of width x height and `bitsPerPixel` (24 or
// 32), each target pixel taking the source pixel under its centre; a picture of the target size
// is copied unchanged. The fourth byte of a 32-bit target is 0. Empty on bad arguments.
Bitmap StretchBitmap(const Bitmap& src, int width, int height, int bitsPerPixel);

// File bytes of an uncompressed bottom-up 24-bit BMP (54-byte headers).
std::vector<uint8_t> EncodeBmp24(const Bitmap& bmp);
// File bytes of a bottom-up 16-bit BMP with bit-field masks 0xF800, 0x07E0, 0x001F behind the
// 40-byte information header (pixel data at byte 66); each pixel RGB565 low byte first.
std::vector<uint8_t> EncodeBmp565(const Bitmap& bmp);
// The same into `out`, whose storage is reused (no fresh zero-filled buffer per picture). False,
// with `out` empty, for a bitmap that is not 24 or 32 bits.
bool EncodeBmp24(const Bitmap& bmp, std::vector<uint8_t>* out);
bool EncodeBmp565(const Bitmap& bmp, std::vector<uint8_t>* out);
// Baseline JPEG of a 24- or 32-bit bitmap at `quality` (1..100). False when encoding failed.
bool EncodeJpeg(const Bitmap& bmp, int quality, std::vector<uint8_t>* out);
// Baseline JPEG of width x height pixels; `row(y, rgb)` fills row y as packed R, G, B bytes.
// With fullColour the colour planes are not subsampled. False when encoding failed.
bool EncodeJpegRows(int width, int height, int quality, bool fullColour,
                    const std::function<void(int y, uint8_t* rgb)>& row, std::vector<uint8_t>* out);
// The same from rows of packed R, G, B bytes, top row first.
bool EncodeJpegRgb(const uint8_t* rgb, int width, int height, int quality, std::vector<uint8_t>* out,
                   bool fullColour = false);
