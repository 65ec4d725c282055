// 1024 x 600 page pictures (page-like and textured): the emulator's JPEG reads into an RGB565
// screen image and into buffers, each printing its ratio to libjpeg-turbo's own RGB888 decode.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/LibjpegBaseline.h"
#include "emulator/render/draw/ImageOps.h"
#include "emulator/render/draw/PictureFile.h"
#include "platform/fs/Fs.h"
#include "shared/image/PageExport.h"

namespace {

constexpr int kW = 1024, kH = 600;

// A page-like picture (gradients and hard edges) or a textured one (fine detail everywhere, the
// costliest to decode), written as a quality-90 JPEG once per run.
const std::string& PicturePath(bool textured) {
  static std::string paths[2];
  std::string& path = paths[textured];
  if (!path.empty()) return path;
  std::vector<uint8_t> rgb(size_t(kW) * kH * 3);
  uint32_t noise = 12345;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint8_t* p = &rgb[(size_t(y) * kW + x) * 3];
      const bool box = (x / 128 + y / 100) % 2;
      p[0] = uint8_t(box ? 230 : x / 4);
      p[1] = uint8_t(box ? 40 + y / 5 : 255 - y / 3);
      p[2] = uint8_t((x + y) / 7);
      if (textured) {
        noise = noise * 1103515245u + 12345u;
        const int grain = int((noise >> 16) & 63) - 32;
        const int weave = ((x / 3 + y / 2) % 5) * 9;
        for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::clamp(int(p[k]) + grain + weave * (k + 1) % 40 - 20, 0, 255));
      }
    }
  std::vector<uint8_t> file;
  EncodeJpegRgb(rgb.data(), kW, kH, 90, &file);
  path = "/tmp/tarn_jpeg_bench_" + std::to_string(getpid()) + (textured ? "_textured" : "") + ".jpg";
  plat::WriteFile(path, file);
  static bool once = [] {
    std::atexit([] {
      for (const std::string& p : paths)
        if (!p.empty()) std::remove(p.c_str());
    });
    return true;
  }();
  (void)once;
  return path;
}

double LibjpegSeconds(const std::string& path) {
  std::vector<uint8_t> out(size_t(kW) * kH * 3);
  return benchratio::FastestCall([&] { benchjpeg::LibjpegRgb888(path, &out); }, 20);
}

// Times `work` per iteration and reports it against libjpeg-turbo's own RGB888 decode.
template <class F>
void AgainstLibjpeg(benchmark::State& state, F&& work) {
  const std::string& path = PicturePath(state.range(0) != 0);
  const double baseline = LibjpegSeconds(path);
  benchratio::Fastest fastest;
  for (auto _ : state) {
    fastest.Start();
    if (!work(path)) {
      state.SkipWithError("decode failed");
      break;
    }
    benchmark::ClobberMemory();
    fastest.Stop();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
  benchratio::Report(state, fastest.Seconds(), baseline);
}

void BM_LibjpegRgb888(benchmark::State& state) {
  std::vector<uint8_t> out(size_t(kW) * kH * 3);
  AgainstLibjpeg(state, [&](const std::string& path) {
    benchjpeg::LibjpegRgb888(path, &out);
    return true;
  });
}

// A page picture to the screen as a page show reads it: strips packed straight into RGB565.
void BM_JpegToScreen(benchmark::State& state) {
  ImageRecord* screen = CreatImage(kW, kH, 2);
  AgainstLibjpeg(state, [&](const std::string& path) {
    return PictureFileToRgb565(path, screen) == ScreenFit::kDrawn;
  });
  ReleaseImage(&screen);
}

// The whole-picture decode (JpegLoadToImage) and Conver24to16, as picture cuts of another size use.
void BM_JpegWholeThenRgb565(benchmark::State& state) {
  ImageRecord* screen = CreatImage(kW, kH, 2);
  AgainstLibjpeg(state, [&](const std::string& path) {
    DecodedPicture* pic = JpegLoadToImage(path.c_str());
    ImageRecord view;
    const bool ok = pic && DecodedPictureAsImage(pic, &view) && Conver24to16(screen, &view);
    FreeDecodedPicture(pic);
    return ok;
  });
  ReleaseImage(&screen);
}

// JpegDecodeFile: the emulator's RGB decode with its own buffer.
void BM_JpegDecodeFile(benchmark::State& state) {
  AgainstLibjpeg(state, [&](const std::string& path) {
    uint8_t* px = nullptr;
    size_t size = 0;
    int w = 0, h = 0;
    if (JpegDecodeFile(path.c_str(), &px, &size, &w, &h) != 0) return false;
    benchmark::DoNotOptimize(px);
    std::free(px);
    return true;
  });
}

}  // namespace

// Argument 0: the page-like picture; 1: the textured one.
BENCHMARK(BM_LibjpegRgb888)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegToScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegWholeThenRgb565)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegDecodeFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
