// The baseline of the JPEG benchmarks: libjpeg-turbo alone decoding a file to RGB888 rows in one
// buffer (open, decode, close), as plain as its interface allows.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace benchjpeg {

// Decodes the file into `out` (resized to width x 3 x height); false when it cannot be opened.
inline bool LibjpegRgb888(const std::string& path, std::vector<uint8_t>* out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_stdio_src(&d, f);
  jpeg_read_header(&d, TRUE);
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  const size_t row = size_t(d.output_width) * 3;
  if (out->size() < row * d.output_height) out->resize(row * d.output_height);
  while (d.output_scanline < d.output_height) {
    JSAMPROW at = out->data() + size_t(d.output_scanline) * row;
    jpeg_read_scanlines(&d, &at, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  std::fclose(f);
  return true;
}

}  // namespace benchjpeg
