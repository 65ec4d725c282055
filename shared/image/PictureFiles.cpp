/*
 * Recognises a picture by its leading bytes and passes it to the matching decoder, with a Bitmap
 * as the result for every format. File names play no part: LoadBitmapFile reads the file and
 * leaves the choice to DecodeBitmap, while LoadPngFile goes straight to DecodePng and keeps the
 * RGBA samples.
 */
#include "shared/image/PictureFiles.h"

#include <cstring>
#include <vector>

#include "platform/fs/Fs.h"
#include "shared/image/PixelConvert.h"

PictureFormat SniffPicture(const uint8_t* d, size_t n) {
  if (!d) return PictureFormat::kUnknown;
  // Each length test stands before the bytes it covers are read, so short input ends as kUnknown.
  if (n >= 2 && d[0] == 'B' && d[1] == 'M') return PictureFormat::kBmp;
  if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return PictureFormat::kJpeg;
  if (n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) return PictureFormat::kPng;
  if (n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0))
    return PictureFormat::kGif;
  return PictureFormat::kUnknown;
}

bool DecodeBitmap(const uint8_t* data, size_t size, Bitmap* out) {
  switch (SniffPicture(data, size)) {
    case PictureFormat::kBmp:
      return DecodeBmp(data, size, out);
    case PictureFormat::kJpeg:
      return DecodeJpeg(data, size, out);
    case PictureFormat::kPng: {
      PngPicture png;
      if (!DecodePng(data, size, &png)) return false;
      // The PNG is drawn over a zeroed, hence black, bitmap.
      Bitmap b = MakeBitmap(png.width, png.height, 24);
      DrawPngOnBitmap(png, &b);
      *out = std::move(b);
      return true;
    }
    case PictureFormat::kGif: {
      Bitmap first;
      // The callback copies the canvas into a local, and `out` changes only if the decoder reports
      // success.
      bool ok = DecodeGifFrames(data, size, 1, [&](const Bitmap& canvas, int) {
        first = canvas;
        return false;
      });
      if (ok) *out = std::move(first);
      return ok;
    }
    default:
      return false;
  }
}

bool LoadBitmapFile(const std::string& path, Bitmap* out) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadFile(path, bytes)) return false;
  return DecodeBitmap(bytes.data(), bytes.size(), out);
}

bool LoadPngFile(const std::string& path, PngPicture* out) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadFile(path, bytes)) return false;
  return DecodePng(bytes.data(), bytes.size(), out);
}
