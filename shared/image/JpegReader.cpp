/*
 * Decodes a JPEG held in memory into a 24-bit Bitmap by giving DecodeJpegStrips a sink that offers
 * the bitmap's own rows.
 */
#include <vector>

#include "shared/image/JpegStrips.h"
#include "shared/image/PictureFiles.h"

namespace {

// Rows straight into a 24-bit bitmap made once the size is known.
class BitmapSink : public JpegSink {
 public:
  explicit BitmapSink(Bitmap* out) : out_(out) {}
  bool Begin(int width, int height) override {
    *out_ = MakeBitmap(width, height, 24);
    return !out_->Empty();
  }
  uint8_t* RowAt(int y) override { return out_->Row(y); }

 private:
  Bitmap* out_;
};

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, Bitmap* out) {
  if (!data || !out || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  // A local result keeps `out` unchanged when decoding fails halfway.
  Bitmap result;
  BitmapSink sink(&result);
  // The order stays at its default kBgr, which is how Bitmap stores its pixels.
  JpegOptions options;
  options.convertCmyk = true;
  std::vector<uint8_t> strip;
  if (DecodeJpegStrips(JpegInput{data, size, nullptr}, options, &sink, &strip) != JpegResult::kDone) return false;
  *out = std::move(result);
  return true;
}
