/*
 * Turns a PNG in memory into 8-bit red, green, blue, alpha rows through libpng. DecodePng checks
 * the signature and owns the result and the row pointers, while Decode runs the library and fills
 * them. Errors leave libpng by a long jump back into Decode, which frees the library's structures
 * and gives false.
 */
#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

#include "shared/image/ImageRecord.h"
#include "shared/image/PictureFiles.h"

namespace {

struct MemSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void ReadMem(png_structp png, png_bytep out, png_size_t len) {
  auto* src = static_cast<MemSource*>(png_get_io_ptr(png));
  // `pos` never passes `size`, so the subtraction cannot wrap. png_error does not return, so the
  // copy runs only when enough bytes remain.
  if (len > src->size - src->pos) png_error(png, "truncated");
  std::memcpy(out, src->data + src->pos, len);
  src->pos += len;
}
void OnWarning(png_structp, png_const_charp) {}
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Only objects reached through the pointers live past a jump out of libpng.
bool Decode(MemSource* src, PngPicture* out, std::vector<png_bytep>* rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // A jump from any later call lands here. `png` and `info` are not changed between this point and
  // such a jump, so they can still be used to free the structures.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_user_limits(png, kImageMaxSide, kImageMaxSide);
  png_set_chunk_malloc_max(png, 64u << 20);
  png_set_read_fn(png, src, ReadMem);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  const int type = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (w < 1 || h < 1 || w > png_uint_32(kImageMaxSide) || h > png_uint_32(kImageMaxSide)) png_error(png, "size");
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if ((type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) && depth < 8)
    png_set_expand_gray_1_2_4_to_8(png);
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA)) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The row pointers below are spaced w * 4 bytes apart, so any other row length would make libpng
  // write across rows or past the buffer.
  if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "layout");
  // The colour type stays that of the file, though the pixels are now RGBA; PngToImageRecord
  // chooses its conversion by it.
  out->width = int(w);
  out->height = int(h);
  out->colourType = type;
  out->rgba.assign(size_t(w) * h * 4, 0);
  rows->resize(h);
  for (png_uint_32 y = 0; y < h; ++y) (*rows)[y] = out->rgba.data() + size_t(y) * w * 4;
  png_read_image(png, rows->data());  // chunks after the image data are not needed
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, PngPicture* out) {
  if (!data || !out || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
  MemSource src{data, size, 0};
  // Decoding into a local keeps *out unchanged when the file fails halfway.
  PngPicture result;
  std::vector<png_bytep> rows;
  if (!Decode(&src, &result, &rows)) return false;
  *out = std::move(result);
  return true;
}
