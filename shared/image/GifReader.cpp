/*
 * Decodes a GIF from memory with giflib and hands the canvas to a callback after each complete
 * frame. Frames are painted onto one screen-sized canvas, so pixels a frame does not cover still
 * show the earlier ones. Damaged data ends the loop, and the call succeeds if at least one frame
 * was delivered by then.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include <gif_lib.h>

#include "shared/image/ImageRecord.h"
#include "shared/image/PictureFiles.h"

namespace {

struct MemSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

// Input callback for giflib. Near the end it returns fewer bytes than asked for, which giflib
// takes as a read error.
int ReadMem(GifFileType* gif, GifByteType* out, int len) {
  auto* src = static_cast<MemSource*>(gif->UserData);
  if (len <= 0) return 0;
  size_t n = std::min<size_t>(size_t(len), src->size - src->pos);
  std::memcpy(out, src->data + src->pos, n);
  src->pos += n;
  return int(n);
}

// Closes the decoder on every return path of DecodeGifFrames; gif is null when opening failed.
struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    int err = 0;
    if (gif) DGifCloseFile(gif, &err);
  }
};

// Row order of an interlaced frame: passes from rows 0, 4, 2, 1 stepping 8, 8, 4, 2.
std::vector<int> RowOrder(int h, bool interlaced) {
  // Entry i is the row where the i-th line of the stream belongs. Ten interlaced rows give 0, 8,
  // 4, 2, 6, 1, 3, 5, 7, 9.
  std::vector<int> order;
  order.reserve(size_t(h));
  if (!interlaced) {
    for (int y = 0; y < h; ++y) order.push_back(y);
    return order;
  }
  const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
  for (int p = 0; p < 4; ++p)
    for (int y = start[p]; y < h; y += step[p]) order.push_back(y);
  return order;
}

}  // namespace

bool DecodeGifFrames(const uint8_t* data, size_t size, const int maxFrames, const GifFrameFn& onFrame,
                     bool* more) {
  if (more) *more = false;
  // A signature of 6 bytes and a screen descriptor of 7 make 13, the least a GIF can have.
  if (!data || size < 13 || std::memcmp(data, "GIF", 3) != 0) return false;
  MemSource src{data, size, 0};
  int err = 0;
  GifCloser closer{DGifOpen(&src, ReadMem, &err)};
  GifFileType* gif = closer.gif;
  if (!gif) return false;
  const int sw = gif->SWidth, sh = gif->SHeight;
  if (sw < 1 || sh < 1 || sw > kImageMaxSide || sh > kImageMaxSide) return false;
  Bitmap canvas = MakeBitmap(sw, sh, 24);
  std::vector<GifPixelType> line;
  int frames = 0;
  // Set by a graphics control extension for the next image only and reset once that image is
  // drawn. -1 matches no pixel value.
  int transparent = -1;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) break;
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) break;
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) transparent = (ext[1] & 1) ? ext[4] : -1;
      bool ok = true;
      // All sub-blocks have to be consumed until ext turns null, otherwise the next record would
      // be read from the middle of this extension.
      while (ext) {
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) {
          ok = false;
          break;
        }
      }
      if (!ok) break;
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    // Tested before decoding, so *more is set only when another image really follows the last
    // allowed one.
    if (frames >= maxFrames) {
      if (more) *more = true;
      break;
    }
    if (DGifGetImageDesc(gif) == GIF_ERROR) break;
    const GifImageDesc& desc = gif->Image;
    const int fw = desc.Width, fh = desc.Height;
    if (fw < 1 || fh < 1 || fw > kImageMaxSide || fh > kImageMaxSide) break;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    // Without a colour map this is 0, so every pixel is skipped below and map is not dereferenced.
    const int colours = map && map->Colors ? map->ColorCount : 0;
    line.resize(size_t(fw));
    bool ok = true;
    for (int y : RowOrder(fh, desc.Interlace)) {
      if (DGifGetLine(gif, line.data(), fw) == GIF_ERROR) {
        ok = false;
        break;
      }
      const int cy = desc.Top + y;
      // The line has already been read: lines come in sequence from one compressed stream, so rows
      // off the canvas must still be fetched.
      if (cy < 0 || cy >= sh) continue;
      uint8_t* row = canvas.Row(cy);
      for (int x = 0; x < fw; ++x) {
        const int cx = desc.Left + x;
        const int v = line[size_t(x)];
        if (cx < 0 || cx >= sw || v == transparent || v >= colours) continue;
        const GifColorType& c = map->Colors[v];
        row[cx * 3 + 0] = c.Blue;
        row[cx * 3 + 1] = c.Green;
        row[cx * 3 + 2] = c.Red;
      }
    }
    // A frame cut short is not delivered, although its finished rows are already on the canvas.
    if (!ok) break;
    transparent = -1;
    if (!onFrame(canvas, frames++)) break;
  }
  return frames > 0;
}
