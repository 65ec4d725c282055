// Picture file readers: BMP, JPEG, PNG and GIF bytes into decoded pictures. Every size, count and
// offset of a header is bounded by the bytes given and by kImageMaxSide; a bad file gives false.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "shared/image/Picture.h"

enum class PictureFormat { kUnknown, kBmp, kJpeg, kPng, kGif };
// Format by the leading bytes.
PictureFormat SniffPicture(const uint8_t* data, size_t size);

// BMP: 1, 4, 8 (palette, also RLE), 16, 24 and 32 bits per pixel, bottom-up or top-down.
// Gives a 32-bit bitmap for 32-bit files, else 24 bits.
bool DecodeBmp(const uint8_t* data, size_t size, Bitmap* out);
// JPEG (grey, colour, CMYK) into a 24-bit bitmap.
bool DecodeJpeg(const uint8_t* data, size_t size, Bitmap* out);
// PNG of any colour type and depth; keeps the header's colour type.
bool DecodePng(const uint8_t* data, size_t size, PngPicture* out);

// GIF frames drawn in turn onto a canvas of the GIF's screen size that starts black: each frame at
// its left and top position over what the earlier frames left (no disposal; pixels of the
// transparent index are not drawn). After each frame `onFrame`(canvas, frame number) runs; it may
// return false to stop. At most maxFrames frames are drawn; *more is set when the file holds
// further frames. False when the file cannot be read before its first frame.
using GifFrameFn = std::function<bool(const Bitmap& canvas, int frame)>;
bool DecodeGifFrames(const uint8_t* data, size_t size, int maxFrames, const GifFrameFn& onFrame,
                     bool* more = nullptr);

// Any of the formats as a bitmap: a PNG drawn onto black, a GIF its first frame.
bool DecodeBitmap(const uint8_t* data, size_t size, Bitmap* out);

// The same from files (case-insensitive open through platform/fs).
bool LoadBitmapFile(const std::string& path, Bitmap* out);
bool LoadPngFile(const std::string& path, PngPicture* out);
