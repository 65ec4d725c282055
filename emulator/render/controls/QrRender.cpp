/*
 * Turns the text into pixels by stages: measure it, encode it with libqrencode, paint the modules
 * into a temporary image, then copy the visible part to the render image and post that area for
 * update. QrBarDisp drives the stages and owns what each one yields, releasing the encoder input,
 * the symbol and the picture as soon as they have served. When a stage fails nothing is drawn, so
 * the area keeps its earlier pixels.
 */
#include "emulator/render/controls/QrRender.h"
#include "platform/console/Console.h"

#include <qrencode.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "emulator/state/PanelConfig.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/state/VarMemory.h"
#include "emulator/render/draw/ImageOps.h"
#include "emulator/render/draw/ScreenImage.h"
#include "shared/project/Records.h"

namespace {

// Byte-mode capacity of versions 1..40 at level Q.
constexpr int kCapacityQ[40] = {11,   20,   32,   46,   60,   74,   86,   108,  130,  151,
                                177,  203,  241,  258,  292,  322,  364,  394,  442,  482,
                                509,  565,  611,  661,  715,  751,  805,  868,  908,  982,
                                1030, 1112, 1168, 1228, 1283, 1351, 1423, 1499, 1579, 1663};

}  // namespace

int QrVersionForLength(int length) {
  if (length <= 11 || length >= 2000) return 1;
  // The comparison is strict, so a text that exactly fills a version moves to the next: 19 bytes
  // give version 2, 20 bytes give version 3.
  for (int v = 2; v <= 40; ++v)
    if (kCapacityQ[v - 1] > length) return v;
  return 40;
}

ImageRecord* QrMatrixToImage(const QRcode* code, int margin, int n) {
  if (code == nullptr || code->width <= 0 || n <= 0) return nullptr;
  const int d = code->width;
  const int pad = (margin == -1 ? 4 : std::max(margin, 0)) * n;
  const int side = d * n + 2 * pad;
  ImageRecord* img = CreatImage(side, side, 2);
  if (img == nullptr) return nullptr;
  std::vector<uint8_t> row(size_t(side) * 2);
  // White goes in first because the loop below writes only the symbol's own rows, leaving the top
  // and bottom margins as they are here. Rows are addressed by stride, which need not equal side *
  // 2.
  for (int y = 0; y < side; ++y) std::memset(img->cptr + size_t(y) * size_t(img->stride), 0xFF, row.size());
  // Each module row is built once as a pixel line and copied n times. With n = 5 and no margin,
  // module column 2 blackens pixels 10 to 14.
  for (int i = 0; i < d; ++i) {
    std::fill(row.begin(), row.end(), uint8_t(0xFF));
    for (int j = 0; j < d; ++j)
      if (code->data[size_t(i) * size_t(d) + size_t(j)] & 1)
        std::memset(&row[size_t(pad + j * n) * 2], 0, size_t(n) * 2);
    for (int k = 0; k < n; ++k)
      std::memcpy(img->cptr + size_t(pad + i * n + k) * size_t(img->stride), row.data(), row.size());
  }
  return img;
}

void QrBarDisp(EmuRecord* record, int) {
  using tarn::QrBarRecord;
  if (record == nullptr || record->bytes.size() < sizeof(QrBarRecord) || g_ScreenImage == nullptr) return;
  std::vector<uint8_t> text(kQrMaxText);
  ReadVarBytes(text.data(), FieldOf(record, &tarn::DisplayHead::varAddress), text.size());
  // The text ends at its first 00 byte, or at the end mark FF FF that hosts write after a text.
  int length = int(std::find(text.begin(), text.end(), uint8_t(0)) - text.begin());
  for (int k = 0; k + 1 < length; ++k)
    if (text[size_t(k)] == 0xFF && text[size_t(k) + 1] == 0xFF) {
      length = k;
      break;
    }
  if (length == 0) return;

  QRinput* input = QRinput_new2(QrVersionForLength(length), QR_ECLEVEL_Q);
  if (input == nullptr) {
    ConsoleWrite("error\n");
    return;
  }
  QRcode* code = nullptr;
  // A failed append leaves code null, so both failures end in the same message below, after the
  // input is freed.
  if (QRinput_append(input, QR_MODE_8, length, text.data()) == 0) code = QRcode_encodeInput(input);
  QRinput_free(input);
  if (code == nullptr) {
    ConsoleWrite("finalize error\n");
    return;
  }

  // Read unsigned, so a negative stored size counts as large and becomes 10, while 0 becomes 5.
  int module = uint16_t(FieldOf(record, &QrBarRecord::modulePixels));
  if (module < 3) module = 5;
  else if (module > 10) module = 10;
  SetFieldOf(record, &QrBarRecord::modulePixels, int16_t(module));
  ImageRecord* pic = QrMatrixToImage(code, 0, module);
  QRcode_free(code);
  if (pic == nullptr) return;

  int x = uint16_t(FieldOf(record, &QrBarRecord::x));
  const int y = uint16_t(FieldOf(record, &QrBarRecord::y));
  if (PanelConfigByte(kCfgSysFlags) & kCfgRotateBit) x -= pic->width;
  // Cut at the screen's edges; a symbol turned past the left edge loses its left part.
  const int sx = x < 0 ? -x : 0;
  // With x = -20 and a picture 105 wide, the copy starts at picture column 20, screen column 0,
  // and is at most 85 wide.
  const int dx = std::max(x, 0);
  const int w = std::min(pic->width - sx, ScreenWidth() - dx);
  const int h = std::min(pic->height, ScreenHeight() - y);
  if (w > 0 && h > 0) {
    CopyImageRect(g_ScreenImage, dx, y, pic, sx, 0, w, h);
    PostRegionUpdate(dx, y, w, h);
  }
  ReleaseImage(&pic);
}
