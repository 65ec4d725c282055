// RGB888 to RGB565 over a 1024 x 600 picture (into a new record, into a preallocated screen as a
// page show does, and dithered) and the window's paint of an RGB565 frame to 32-bit pixels, each
// beside a memcpy of its frame in the same run: "ratio" is its time over the memcpy's.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/BenchRatio.h"
#include "emulator/render/draw/ImageOps.h"
#include "platform/window/PaintConvert.h"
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

// The in-cache memcpy of `bytes` bytes: the baseline of each benchmark.
double MemcpySeconds(size_t bytes) {
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  return benchratio::FastestCall([&] {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
  }, 200);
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

// Runs `work` as the benchmark's loop and reports it against the memcpy of `frameBytes`.
template <class F>
void RunAgainstMemcpy(benchmark::State& state, size_t frameBytes, F&& work) {
  const double baseline = MemcpySeconds(frameBytes);
  benchratio::Fastest fastest;
  for (auto _ : state) {
    fastest.Start();
    work();
    benchmark::ClobberMemory();
    fastest.Stop();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frameBytes));
  benchratio::Report(state, fastest.Seconds(), baseline);
}

// A new record per conversion, as the editor's picture import makes.
void BM_PlainRgb565(benchmark::State& state) {
  Bitmap b = Picture();
  ImageRecord* rec = nullptr;
  RunAgainstMemcpy(state, b.pixels.size(), [&] {
    BitmapToImage(&rec, b, 2);
    benchmark::DoNotOptimize(rec->cptr);
  });
  ReleaseImage(&rec);
}

// Conver24to16 into the preallocated screen image, as a page show does.
void BM_Conver24to16(benchmark::State& state) {
  Bitmap b = Picture();
  ImageRecord* src = nullptr;
  BitmapToImage(&src, b, 3);
  ImageRecord* screen = CreatImage(kW, kH, 2);
  RunAgainstMemcpy(state, b.pixels.size(), [&] {
    if (Conver24to16(screen, src) != 1) state.SkipWithError("conversion refused");
    benchmark::DoNotOptimize(screen->cptr);
  });
  ReleaseImage(&src);
  ReleaseImage(&screen);
}

void BM_DitherRgb565(benchmark::State& state) {
  Bitmap b = Picture();
  ImageRecord* src = nullptr;
  BitmapToImage(&src, b, 3);
  ImageRecord* dst = CreatImage(kW, kH, 2);
  InitRgb565Tables();
  RunAgainstMemcpy(state, b.pixels.size(), [&] {
    DitherToRgb565(dst, src);
    benchmark::DoNotOptimize(dst->cptr);
  });
  ReleaseImage(&src);
  ReleaseImage(&dst);
}

// The window's paint: the RGB565 frame to 32-bit pixels, beside a memcpy of the painted frame.
void BM_WindowPaint(benchmark::State& state) {
  std::vector<uint8_t> frame(size_t(kW) * kH * 2);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint8_t(i * 13 + i / 2048);
  std::vector<uint32_t> painted(size_t(kW) * kH);
  RunAgainstMemcpy(state, painted.size() * 4, [&] {
    PaintConvert565(frame.data(), size_t(kW) * 2, painted.data(), size_t(kW) * 4, kW, kH);
    benchmark::DoNotOptimize(painted.data());
  });
}

}  // namespace

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_PlainRgb565);
BENCHMARK(BM_Conver24to16);
BENCHMARK(BM_DitherRgb565);
BENCHMARK(BM_WindowPaint);
