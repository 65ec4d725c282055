// RGB888 to RGB565 over a 1024 x 600 picture: plain packing and the dither, beside a memcpy of the
// same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "shared/image/PixelConvert.h"

namespace {

constexpr int kW = 1024, kH = 600;

Bitmap Picture() {
  Bitmap b = MakeBitmap(kW, kH, 24);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint8_t* p = b.Row(y) + x * 3;
      p[0] = uint8_t(x);
      p[1] = uint8_t(y + x / 3);
      p[2] = uint8_t(255 - y);
    }
  return b;
}

void BM_Memcpy(benchmark::State& state) {
  Bitmap b = Picture();
  std::vector<uint8_t> dst(b.pixels.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), b.pixels.data(), b.pixels.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.pixels.size()));
}

void BM_PlainRgb565(benchmark::State& state) {
  Bitmap b = Picture();
  ImageRecord* rec = nullptr;
  for (auto _ : state) {
    BitmapToImage(&rec, b, 2);
    benchmark::DoNotOptimize(rec->cptr);
  }
  ReleaseImage(&rec);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.pixels.size()));
}

void BM_DitherRgb565(benchmark::State& state) {
  Bitmap b = Picture();
  ImageRecord* src = nullptr;
  BitmapToImage(&src, b, 3);
  ImageRecord* dst = CreatImage(kW, kH, 2);
  InitRgb565Tables();
  for (auto _ : state) {
    DitherToRgb565(dst, src);
    benchmark::DoNotOptimize(dst->cptr);
  }
  ReleaseImage(&src);
  ReleaseImage(&dst);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.pixels.size()));
}

}  // namespace

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_PlainRgb565);
BENCHMARK(BM_DitherRgb565);
