// A 1024 x 600 page picture: the emulator's JPEG decode into an RGB565 screen image, beside the same
// file decoded to RGB888 by libjpeg alone.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "emulator/render/draw/ImageOps.h"
#include "emulator/render/draw/PictureFile.h"
#include "platform/fs/Fs.h"
#include "shared/image/PageExport.h"

namespace {

constexpr int kW = 1024, kH = 600;

// Writes a page-like picture (gradients and hard edges) as a quality-90 JPEG once per run.
const std::string& PicturePath() {
  static const std::string path = [] {
    std::vector<uint8_t> rgb(size_t(kW) * kH * 3);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        uint8_t* p = &rgb[(size_t(y) * kW + x) * 3];
        const bool box = (x / 128 + y / 100) % 2;
        p[0] = uint8_t(box ? 230 : x / 4);
        p[1] = uint8_t(box ? 40 + y / 5 : 255 - y / 3);
        p[2] = uint8_t((x + y) / 7);
      }
    std::vector<uint8_t> file;
    EncodeJpegRgb(rgb.data(), kW, kH, 90, &file);
    const std::string p = "/tmp/tarn_jpeg_bench_" + std::to_string(getpid()) + ".jpg";
    plat::WriteFile(p, file);
    std::atexit([] { std::remove(PicturePath().c_str()); });
    return p;
  }();
  return path;
}

// JpegLoadToImage and Conver24to16 into a screen-sized RGB565 image, as a page show does.
void BM_JpegToRgb565Screen(benchmark::State& state) {
  const std::string& path = PicturePath();
  ImageRecord* screen = CreatImage(kW, kH, 2);
  for (auto _ : state) {
    DecodedPicture* pic = JpegLoadToImage(path.c_str());
    ImageRecord view;
    if (!pic || !DecodedPictureAsImage(pic, &view) || !Conver24to16(screen, &view)) {
      state.SkipWithError("decode failed");
      FreeDecodedPicture(pic);
      break;
    }
    FreeDecodedPicture(pic);
    benchmark::DoNotOptimize(screen->cptr);
    benchmark::ClobberMemory();
  }
  ReleaseImage(&screen);
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}

// The library alone: open, decode to RGB888 rows in one buffer, close.
void BM_LibjpegRgb888(benchmark::State& state) {
  const std::string& path = PicturePath();
  std::vector<uint8_t> out(size_t(kW) * kH * 3);
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_stdio_src(&d, f);
    jpeg_read_header(&d, TRUE);
    d.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d);
    while (d.output_scanline < d.output_height) {
      JSAMPROW row = &out[size_t(d.output_scanline) * kW * 3];
      jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::fclose(f);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}

// JpegDecodeFile: the emulator's RGB decode with its own buffer.
void BM_JpegDecodeFile(benchmark::State& state) {
  const std::string& path = PicturePath();
  for (auto _ : state) {
    uint8_t* px = nullptr;
    size_t size = 0;
    int w = 0, h = 0;
    if (JpegDecodeFile(path.c_str(), &px, &size, &w, &h) != 0) {
      state.SkipWithError("decode failed");
      break;
    }
    benchmark::DoNotOptimize(px);
    std::free(px);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}

}  // namespace

BENCHMARK(BM_LibjpegRgb888)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegDecodeFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegToRgb565Screen)->Unit(benchmark::kMillisecond);
