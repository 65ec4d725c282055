#include "emulator/render/controls/GraphicsRender.h"
#include "platform/console/Console.h"

#include <algorithm>

#include "emulator/project/ProjectLoader.h"
#include "emulator/state/VarMemory.h"
#include "emulator/link/VarUpload.h"
#include "emulator/render/draw/ImageOps.h"
#include "emulator/render/draw/NumberText.h"
#include "emulator/render/draw/ScreenImage.h"
#include "emulator/render/draw/TextOut.h"
#include "shared/project/Records.h"

namespace {

constexpr int kQueueSize = 4095;

struct QueuePoint {
  int16_t x, y;
};

bool Inside(const ImageRecord* img, int x, int y) {
  return img != nullptr && img->nchannels == 2 && x >= 0 && y >= 0 && x < img->width && y < img->height;
}

// Pixels of the image inside x0 <= x < x1, y0 <= y < y1.
long Area(const ImageRecord* img, long x0, long y0, long x1, long y1) {
  const long w = std::min<long>(x1, img->width) - std::max<long>(x0, 0);
  const long h = std::min<long>(y1, img->height) - std::max<long>(y0, 0);
  return w > 0 && h > 0 ? w * h : 0;
}

void PutPixel(ImageRecord* img, int x, int y, uint16_t c) {
  uint8_t* p = img->cptr + size_t(y) * size_t(img->stride) + size_t(x) * 2;
  p[0] = uint8_t(c);
  p[1] = uint8_t(c >> 8);
}

int ScanFillRow(QueuePoint* queue, int tail, ImageRecord* img, int x, int y, uint16_t old, uint16_t fill,
                long* touched) {
  if (!Inside(img, 0, y)) return tail;
  auto visit = [&](int col) {
    PutPixel(img, col, y, fill);
    ++*touched;
    queue[tail] = QueuePoint{int16_t(col), int16_t(y)};
    tail = tail + 1 == kQueueSize ? 0 : tail + 1;
  };
  for (int col = std::min(x, img->width - 1); col >= 0 && ReadRenderPixel(img, col, y) == old; --col) visit(col);
  for (int col = std::max(x + 1, 0); col < img->width && ReadRenderPixel(img, col, y) == old; ++col) visit(col);
  return tail;
}

// Word k of the block from `at`, or -1 when it lies past the end of variable memory.
struct ItemReader {
  uint32_t at;
  bool Has(int words) const { return at + uint32_t(words) <= kVarWords; }
  int Word(int k) const { return ReadVarUInt16(uint16_t(at + uint32_t(k))); }
};

long XorRect(ImageRecord* img, int x0, int y0, int x1, int y1, uint16_t mask) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, int(img->width));
  y1 = std::min(y1, int(img->height));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) PutPixel(img, x, y, ReadRenderPixel(img, x, y) ^ mask);
  return Area(img, x0, y0, x1, y1);
}

// Pixel k of the w x h pattern (row by row) takes bit 15 - k % 16 of the pattern word.
long BitPattern(ImageRecord* img, int x0, int y0, int w, int h, uint16_t fg, uint16_t bg, uint16_t pattern) {
  const int ys = std::max(y0, 0), ye = std::min(y0 + h, int(img->height));
  const int xs = std::max(x0, 0), xe = std::min(x0 + w, int(img->width));
  for (int y = ys; y < ye; ++y)
    for (int x = xs; x < xe; ++x) {
      const long k = long(y - y0) * w + (x - x0);
      if (pattern >> (15 - k % 16) & 1) PutPixel(img, x, y, fg);
      else if (fg != bg) PutPixel(img, x, y, bg);
    }
  return Area(img, xs, ys, xe, ye);
}

long DoubleCopy(ImageRecord* dst, const ImageRecord* src, int dx, int dy, int x0, int y0, int x1, int y1) {
  if (src == nullptr || src->nchannels != 2) return 0;
  // Only source pixels inside the background image, and targets inside the render image.
  const int sx0 = std::max({x0, 0, x0 + (dx < 0 ? (-dx + 1) / 2 : 0)});
  const int sy0 = std::max({y0, 0, y0 + (dy < 0 ? (-dy + 1) / 2 : 0)});
  const int sx1 = std::min({x1, int(src->width), x0 + (dst->width - dx + 1) / 2});
  const int sy1 = std::min({y1, int(src->height), y0 + (dst->height - dy + 1) / 2});
  for (int sy = sy0; sy < sy1; ++sy)
    for (int sx = sx0; sx < sx1; ++sx) {
      const uint16_t c = ReadRenderPixel(src, sx, sy);
      const int tx = dx + 2 * (sx - x0), ty = dy + 2 * (sy - y0);
      for (int k = 0; k < 4; ++k)
        if (Inside(dst, tx + (k & 1), ty + (k >> 1))) PutPixel(dst, tx + (k & 1), ty + (k >> 1), c);
    }
  return sx1 > sx0 && sy1 > sy0 ? 4L * (sx1 - sx0) * (sy1 - sy0) : 0;
}

// Command 12: the text of the item's last word (high byte, then low byte; a 0 byte ends it: two
// single-byte characters or one double-byte character) in the colour of its fourth word, in the
// box from (x, y), as wide as the box word's high byte and as high as its low byte, drawn with the
// font table's entry `font` over the background image's content of the box. The box's height is
// the text's size: a double-byte font's glyph height, twice a single-byte font's cell width.
long TextItem(int font, int x, int y, uint16_t colour, int boxSize, uint16_t textWord) {
  const char text[3] = {char(textWord >> 8), char(textWord & 0xFF), 0};
  const int height = boxSize & 0xFF;
  const int size = font >= 10 ? height : height / 2;
  if (IsDgusProject()) SetGb2312Layout(size);
  auto u16 = [](int v) { return uint16_t(std::min(v, 0xFFFF)); };
  RectU16 box{u16(x), u16(y), u16(x + (boxSize >> 8)), u16(y + height)};
  // An empty text leaves the box showing the background.
  DrawTextInRect(text, &box, font, size, colour, 0, 1, 1, 0);
  return Area(g_ScreenImage, box.left, box.top, box.right, box.bottom);
}

// Command 15: a w x h block of RGB565 words read row by row from word `source` of variable memory,
// with its top-left at (x, y); words past the end of variable memory are not read and leave their
// pixels as they are.
long PixelBlock(ImageRecord* img, int x0, int y0, int w, int h, uint32_t source) {
  const int ys = std::max(y0, 0), ye = std::min(y0 + h, int(img->height));
  const int xs = std::max(x0, 0), xe = std::min(x0 + w, int(img->width));
  for (int y = ys; y < ye; ++y)
    for (int x = xs; x < xe; ++x) {
      const uint64_t at = uint64_t(source) + uint64_t(y - y0) * uint64_t(w) + uint64_t(x - x0);
      if (at >= kVarWords) break;  // the rest of the row lies further on
      PutPixel(img, x, y, ReadVarUInt16(uint16_t(at)));
    }
  return Area(img, xs, ys, xe, ye);
}

// Words per item of each command code (command 2: its later items).
int ItemWords(int code, bool first) {
  static const uint8_t kWords[17] = {0, 3, 2, 5, 5, 4, 7, 3, 3, 4, 5, 6, 6, 5, 7, 7, 6};
  if (code == 2 && first) return 5;
  return code >= 1 && code <= 16 ? kWords[code] : 0;
}

}  // namespace

uint16_t ReadRenderPixel(const ImageRecord* image, int x, int y) {
  if (!Inside(image, x, y)) return 0;
  const uint8_t* p = image->cptr + size_t(y) * size_t(image->stride) + size_t(x) * 2;
  return uint16_t(p[0] | p[1] << 8);
}

long FloodFill(ImageRecord* image, int x, int y, uint16_t old, uint16_t fill) {
  if (old == fill || !Inside(image, x, y)) return 0;
  long touched = 0;
  QueuePoint queue[kQueueSize];
  int tail = ScanFillRow(queue, 0, image, x, y, old, fill, &touched);
  for (int head = 0; head != tail; head = head + 1 == kQueueSize ? 0 : head + 1) {
    const QueuePoint p = queue[head];
    if (p.y != 0 && ReadRenderPixel(image, p.x, p.y - 1) == old) tail = ScanFillRow(queue, tail, image, p.x, p.y - 1, old, fill, &touched);
    else queue[head] = QueuePoint{0, 0};
  }
  tail = ScanFillRow(queue, 0, image, x, y, fill, fill, &touched);
  for (int head = 0; head != tail; head = head + 1 == kQueueSize ? 0 : head + 1) {
    const QueuePoint p = queue[head];
    if (p.y < image->height - 1 && ReadRenderPixel(image, p.x, p.y + 1) == old)
      tail = ScanFillRow(queue, tail, image, p.x, p.y + 1, old, fill, &touched);
    else queue[head] = QueuePoint{0, 0};
  }
  return touched;
}

long GraphicBlockBudget() { return long(kGraphicBudgetScreens) * ScreenWidth() * ScreenHeight(); }

void BaseGraphicRun(uint16_t command, int16_t count, uint32_t items, const RectU16* clip) {
  ImageRecord* img = g_ScreenImage;
  if (img == nullptr || clip == nullptr) return;
  const int code = command & 0xFF;
  if (ItemWords(code, true) == 0) return;  // unknown commands draw nothing and never move
  ItemReader r{items};
  int colour = 0, cx = 0, cy = 0;
  // Pixels the items of commands that may each cover the screen have written so far; lines,
  // circles, arcs and points stay inside the control's rectangle item by item.
  const long budget = GraphicBlockBudget();
  long spent = 0;
  PagePictureCache pictures;  // picture cuts decode each JPEG page once per block
  for (int i = 0; i < count; ++i) {
    const int size = ItemWords(code, i == 0);
    if (!r.Has(size)) break;
    if (spent >= budget) {
      ConsolePrintf("graphic block over its work budget: %d of %d items not drawn\n", count - i, int(count));
      break;
    }
    auto w = [&](int k) { return r.Word(k); };
    switch (code) {
      case 1:
        if (w(0) >= clip->left && w(0) < clip->right && w(1) >= clip->top && w(1) < clip->bottom)
          DrawPixelOnImg(img, w(0), w(1), uint32_t(w(2)), clip);
        break;
      case 2:
        if (i == 0) {
          colour = w(0);
          DrawROIPt(img, w(1), w(2), w(3), w(4), uint32_t(colour), clip);
          cx = w(3);
          cy = w(4);
        } else {
          DrawROIPt(img, cx, cy, w(0), w(1), uint32_t(colour), clip);
          cx = w(0);
          cy = w(1);
        }
        break;
      case 3:
        DrawRectOnImage(img, w(0), w(1), w(2), w(3), uint32_t(w(4)), clip);
        break;
      case 4: {
        const int x0 = std::max(w(0), int(clip->left)), y0 = std::max(w(1), int(clip->top));
        const int x1 = std::min(w(2), int(clip->right)), y1 = std::min(w(3), int(clip->bottom));
        if (x0 < x1 && y0 < y1) {
          FillRectOnImage(img, x0, y0, x1, y1, uint16_t(w(4)), clip);
          spent += Area(img, x0, y0, x1, y1);
        }
        break;
      }
      case 5:
        DrawCircleOnImage(img, w(0), w(1), w(2), uint32_t(w(3)), clip);
        break;
      case 6:
        DrawPagePictureRect(w(0), w(5), w(6), w(1), w(2), w(3) - w(1), w(4) - w(2), &pictures);
        spent += Area(img, w(5), w(6), long(w(5)) + w(3) - w(1), long(w(6)) + w(4) - w(2));
        break;
      case 7: {
        const int library = int8_t(command >> 8);
        int iw = 0, ih = 0;
        if (library >= 0) DrawIcon(library, w(2), 1, w(0), w(1), &iw, &ih, 0);
        spent += Area(img, w(0), w(1), long(w(0)) + iw, long(w(1)) + ih);
        break;
      }
      case 8:
        spent += FloodFill(img, w(0), w(1), ReadRenderPixel(img, w(0), w(1)), uint16_t(w(2)));
        break;
      case 9:
        DrawVLineOnImage(img, w(1), w(2), w(3), uint16_t(w(0)), clip);
        break;
      case 10:
        DrawROIPt(img, w(1), w(2), w(3), w(4), uint32_t(w(0)), clip);
        break;
      case 11:
        DrawArcOnImage(img, w(1), w(2), w(3), w(4), w(5), uint16_t(w(0)), clip);
        break;
      case 13:
        spent += XorRect(img, w(0), w(1), w(2), w(3), uint16_t(w(4)));
        break;
      case 14:
        spent += BitPattern(img, w(0), w(1), w(2), w(3), uint16_t(w(4)), uint16_t(w(5)), uint16_t(w(6)));
        break;
      case 16:
        spent += DoubleCopy(img, g_PageBackImage, w(0), w(1), w(2), w(3), w(4), w(5));
        break;
      case 12:
        spent += TextItem(w(0), w(1), w(2), uint16_t(w(3)), w(4), uint16_t(w(5)));
        break;
      case 15:
        spent += PixelBlock(img, w(0), w(1), w(2), w(3), uint32_t(w(4)));
        break;
      default:
        break;
    }
    r.at += uint32_t(size);
  }
  ReleasePagePictureCache(&pictures);
}

void BaseGraphicDisp(EmuRecord* record, int) {
  using tarn::DisplayHead;
  if (record == nullptr || record->bytes.size() < sizeof(tarn::BaseGraphicRecord)) return;
  ModBusPollVar(record->data(), 0);
  const uint16_t at = FieldOf(record, &DisplayHead::varAddress);
  const int left = FieldOf(record, &DisplayHead::x1), top = FieldOf(record, &DisplayHead::y1);
  const int right = FieldOf(record, &DisplayHead::x2), bottom = FieldOf(record, &DisplayHead::y2);
  auto u16 = [](int v) { return uint16_t(std::clamp(v, 0, 0xFFFF)); };
  const RectU16 clip{u16(left), u16(top), u16(right), u16(bottom)};
  if (uint32_t(at) + 2 <= kVarWords)
    BaseGraphicRun(ReadVarUInt16(at), int16_t(ReadVarUInt16(uint16_t(at + 1))), uint32_t(at) + 2, &clip);
  PostRegionUpdate(left, top, right - left, bottom - top);
}
