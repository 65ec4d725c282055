#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "shared/image/ImageRecord.h"
#include "shared/image/PictureFiles.h"

namespace {

struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

void OnJpegError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  std::longjmp(err->jump, 1);
}
void OnJpegMessage(j_common_ptr) {}

// Caps the scans of a progressive file: a crafted file can otherwise make decoding run very long.
constexpr long kMaxScans = 1000;
void OnProgress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) OnJpegError(cinfo);
  }
}

// Only objects reached through `out` and `row` live past the jump; nothing with a destructor is
// created between setjmp and the end of decoding.
bool Decode(const uint8_t* data, size_t size, Bitmap* out, std::vector<uint8_t>* row) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  jpeg_progress_mgr progress;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  err.mgr.output_message = OnJpegMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  progress.progress_monitor = OnProgress;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  if (cinfo.image_width < 1 || cinfo.image_width > unsigned(kImageMaxSide) || cinfo.image_height < 1 ||
      cinfo.image_height > unsigned(kImageMaxSide)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  const int w = int(cinfo.output_width), h = int(cinfo.output_height);
  *out = MakeBitmap(w, h, 24);
  row->resize(static_cast<size_t>(w) * 4);
  const bool inverted = cmyk && cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = int(cinfo.output_scanline);
    if (!cmyk) {
      JSAMPROW dst = out->Row(y);
      jpeg_read_scanlines(&cinfo, &dst, 1);
      continue;
    }
    JSAMPROW tmp = row->data();
    jpeg_read_scanlines(&cinfo, &tmp, 1);
    uint8_t* o = out->Row(y);
    for (int x = 0; x < w; ++x, o += 3) {
      int c = tmp[4 * x], m = tmp[4 * x + 1], yy = tmp[4 * x + 2], k = tmp[4 * x + 3];
      if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        yy = 255 - yy;
        k = 255 - k;
      }
      o[0] = uint8_t(yy * k / 255);
      o[1] = uint8_t(m * k / 255);
      o[2] = uint8_t(c * k / 255);
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, Bitmap* out) {
  if (!data || !out || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  Bitmap result;
  std::vector<uint8_t> row;
  if (!Decode(data, size, &result, &row)) return false;
  *out = std::move(result);
  return true;
}
