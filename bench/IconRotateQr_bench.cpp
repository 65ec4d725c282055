// Per-draw cost of the turned icon (bilinear, 1/1024 fixed point) and of the QR code control
// (encode and rasterise on every draw) on an 800 x 480 screen.
#include <benchmark/benchmark.h>

#include <string>

#include "emulator/project/ProjectLoader.h"
#include "emulator/state/VarMemory.h"
#include "emulator/render/controls/QrRender.h"
#include "emulator/render/controls/RotateRender.h"
#include "emulator/render/draw/ScreenImage.h"
#include "shared/project/Records.h"

namespace {

void BM_RotateIcon(benchmark::State& state) {
  CreateScreenImages(800, 480);
  const int side = int(state.range(0));
  ImageRecord* icon = CreatImage(side, side, 2);
  // Fills the icon with a repeating byte pattern so its content varies: the cast keeps the low 8
  // bits, so i = 37 gives 259, stored as 3.
  for (int i = 0; i < icon->size; ++i) icon->cptr[i] = uint8_t(i * 7);
  for (auto _ : state) {
    RotateIconToScreen(icon, 37.0f, 400, 240, side / 2, side / 2);
    benchmark::ClobberMemory();
  }
  // Counts the icon's own pixels, not the screen pixels drawn: side 200 adds 40000 items per
  // iteration.
  state.SetItemsProcessed(int64_t(state.iterations()) * side * side);
  ReleaseImage(&icon);
}
BENCHMARK(BM_RotateIcon)->Arg(64)->Arg(200);

void BM_QrCode(benchmark::State& state) {
  CreateScreenImages(800, 480);
  ZeroVarMemory();
  const std::string text(size_t(state.range(0)), 'q');
  // The extra byte copies the string's terminating zero along with the text.
  WriteVarBytes(0x1000, text.c_str(), text.size() + 1);
  EmuRecord record;
  record.list = tarn::ControlList::Display;
  // Sized before the PutU16 calls, which write into this buffer; the last one ends at byte 186.
  record.bytes.assign(256, 0);
  tarn::PutU16(record.data(), 166, 0x5A25);
  tarn::PutU16(record.data(), 168, 0xFFFF);
  // The same address the text was written to above, so the two must change together.
  tarn::PutU16(record.data(), 172, 0x1000);
  tarn::PutU16(record.data(), 184, 3);
  for (auto _ : state) {
    QrBarDisp(&record, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_QrCode)->Arg(20)->Arg(1000);

}  // namespace
