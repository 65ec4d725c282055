// Full-screen page switch of a 1024 x 600 project (picture decoded into the render image, the
// background copy, the window buffer, the region event and the copy to the window frame), with
// 24-bit BMP and JPEG page pictures, beside a plain memcpy of one frame buffer.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "emulator/core/EmuPaths.h"
#include "emulator/core/EventQueue.h"
#include "emulator/core/ProjectLoader.h"
#include "emulator/core/RuntimeThread.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/draw/ScreenImage.h"
#include "platform/fs/Fs.h"
#include "shared/image/PageExport.h"
#include "shared/project/ProjectFile.h"

namespace {

constexpr int kW = 1024, kH = 600;

void Pixel(int seed, int x, int y, uint8_t* rgb) {
  const bool box = (x / 128 + y / 100 + seed) % 2;
  rgb[0] = uint8_t(box ? 230 : x / 4);
  rgb[1] = uint8_t(box ? 40 + y / 5 : 255 - y / 3);
  rgb[2] = uint8_t((x + y + seed * 50) / 7);
}

std::vector<uint8_t> Bmp(int seed) {
  const int stride = kW * 3;
  std::vector<uint8_t> f(54 + size_t(stride) * kH, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, uint32_t(f.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, kW);
  put32(22, kH);
  f[26] = 1;
  f[28] = 24;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint8_t rgb[3];
      Pixel(seed, x, y, rgb);
      uint8_t* p = &f[54 + size_t(kH - 1 - y) * stride + x * 3];
      p[0] = rgb[2];
      p[1] = rgb[1];
      p[2] = rgb[0];
    }
  return f;
}

std::vector<uint8_t> Jpeg(int seed) {
  std::vector<uint8_t> out;
  EncodeJpegRows(kW, kH, 90, false,
                 [&](int y, uint8_t* row) {
                   for (int x = 0; x < kW; ++x) Pixel(seed, x, y, &row[x * 3]);
                 },
                 &out);
  return out;
}

// Stages a four-page project (pages 0, 1 BMP; 2, 3 JPEG) once and loads it.
void Stage() {
  static bool done = false;
  if (done) return;
  done = true;
  const std::string root = "/tmp/tarn_pageswitch_bench_" + std::to_string(getpid()) + "/";
  plat::CreateFolder(root + "tmpEmu/Tarn_Set/Tarn_Pic");
  EmuSetRoot(root);
  tarn::ProjectRoot* project = tarn::NewProjectRoot();
  project->record.screenWidth = kW;
  project->record.screenHeight = kH;
  for (int n = 0; n < 4; ++n) {
    const std::string name = std::to_string(n) + (n < 2 ? ".bmp" : ".jpg");
    plat::WriteFile(root + "tmpEmu/Tarn_Set/Tarn_Pic/" + name, n < 2 ? Bmp(n) : Jpeg(n));
    auto* page = new tarn::ProjectPage;
    page->record.pageNumber = int16_t(n);
    tarn::SetPagePictureName(page->record, name);
    page->record.swipeLeftPage = page->record.swipeRightPage = -1;
    tarn::AppendPage(project, page);
  }
  tarn::SaveProjectFile(root + "tmpEmu/Tarn_Set/tarnuart.prj", project);
  tarn::DeleteProjectRoot(project);
  InitEBMessageQueue();
  EmuLoadProject(kEmuProjectPath);
  CreateScreenImages(kW, kH);
  ResetRuntimeState();
  static std::string folder = root;
  std::atexit([] { plat::DeleteTree(folder); });
}

void SwitchPages(benchmark::State& state, int first) {
  Stage();
  int page = first;
  EBMessage e{};
  for (auto _ : state) {
    ShowPage(g_CurrentPage.load(), page);
    while (GetEBMessage(&e) == 1) HandleEvent(e);
    page = page == first ? first + 1 : first;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 2);
}

void BM_PageSwitchBmp24(benchmark::State& state) { SwitchPages(state, 0); }
void BM_PageSwitchJpeg(benchmark::State& state) { SwitchPages(state, 2); }

void BM_FrameMemcpy(benchmark::State& state) {
  std::vector<uint8_t> a(size_t(kW) * kH * 2, 1), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.size()));
}

BENCHMARK(BM_PageSwitchBmp24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageSwitchJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
