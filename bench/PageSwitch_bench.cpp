// Full-screen page switches of 1024 x 600 and 800 x 480 projects (picture into the render image,
// the controls, the window buffer of a page that can be dragged, the region event that copies
// the render image into the frame, or into the window's image when a window is open), each
// printing its ratio to the in-cache memcpy of one frame: pictures already in memory (BMP and JPEG
// pages), the same with the copy into the window and its paint, a page with swipe neighbours, a
// page of 64 controls; and
// first shows (nothing in memory) beside the plain work they cannot avoid.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/LibjpegBaseline.h"
#include "emulator/state/EmuPaths.h"
#include "emulator/state/EventQueue.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/runtime/RuntimeThread.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/controls/RendererTable.h"
#include "emulator/render/draw/ScreenImage.h"
#include "emulator/render/draw/ScreenPictures.h"
#include "platform/fs/Fs.h"
#include "platform/window/EmuWindow.h"
#include "platform/window/EmuWindowBackend.h"
#include "shared/image/PageExport.h"
#include "shared/project/ControlRecord.h"
#include "shared/project/ProjectFile.h"

namespace {

// Pages of the staged project.
enum : int { kBmpA, kBmpB, kJpegA, kJpegB, kSwipe, kControls, kPageCount };

void Pixel(int seed, int x, int y, uint8_t* rgb) {
  const bool box = (x / 128 + y / 100 + seed) % 2;
  rgb[0] = uint8_t(box ? 230 : x / 4);
  rgb[1] = uint8_t(box ? 40 + y / 5 : 255 - y / 3);
  rgb[2] = uint8_t((x + y + seed * 50) / 7);
}

std::vector<uint8_t> Bmp(int w, int h, int seed) {
  const int stride = (w * 3 + 3) & ~3;
  std::vector<uint8_t> f(54 + size_t(stride) * h, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, uint32_t(f.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(w));
  put32(22, uint32_t(h));
  f[26] = 1;
  f[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t rgb[3];
      Pixel(seed, x, y, rgb);
      uint8_t* p = &f[54 + size_t(h - 1 - y) * stride + x * 3];
      p[0] = rgb[2];
      p[1] = rgb[1];
      p[2] = rgb[0];
    }
  return f;
}

std::vector<uint8_t> Jpeg(int w, int h, int seed) {
  std::vector<uint8_t> out;
  EncodeJpegRows(w, h, 90, false,
                 [&](int y, uint8_t* row) {
                   for (int x = 0; x < w; ++x) Pixel(seed, x, y, &row[x * 3]);
                 },
                 &out);
  return out;
}

std::string g_root;
int g_w = 0, g_h = 0;

std::string PicturePath(int page) {
  return g_root + "tmpEmu/Tarn_Set/Tarn_Pic/" + std::to_string(page) + (page == kJpegA || page == kJpegB ? ".jpg" : ".bmp");
}

// Stages and loads the project of a w x h screen (again when the size changes).
void Stage(int w, int h) {
  if (w == g_w && h == g_h) return;
  if (g_root.empty()) {
    g_root = "/tmp/tarn_pageswitch_bench_" + std::to_string(getpid()) + "/";
    std::atexit([] { plat::DeleteTree(g_root); });
  }
  g_w = w;
  g_h = h;
  plat::DeleteTree(g_root);
  plat::CreateFolder(g_root + "tmpEmu/Tarn_Set/Tarn_Pic");
  EmuSetRoot(g_root);
  tarn::ProjectRoot* project = tarn::NewProjectRoot();
  project->record.screenWidth = int16_t(w);
  project->record.screenHeight = int16_t(h);
  for (int n = 0; n < kPageCount; ++n) {
    const bool jpeg = n == kJpegA || n == kJpegB;
    plat::WriteFile(PicturePath(n), jpeg ? Jpeg(w, h, n) : Bmp(w, h, n));
    auto* page = new tarn::ProjectPage;
    page->record.pageNumber = int16_t(n);
    tarn::SetPagePictureName(page->record, plat::FileNameOf(PicturePath(n)));
    page->record.swipeLeftPage = page->record.swipeRightPage = -1;
    if (n == kSwipe) {
      page->record.swipeEnabled = 1;
      page->record.swipeLeftPage = kBmpA;
      page->record.swipeRightPage = kJpegA;
    }
    if (n == kControls)
      for (int k = 0; k < 64; ++k) {
        const int16_t x = int16_t(16 + (k % 8) * (w / 9)), y = int16_t(16 + (k / 8) * (h / 9));
        tarn::AppendControl(page, tarn::MakeControlRecord(0x5A10, "v" + std::to_string(k), int16_t(n), x, y,
                                                          int16_t(x + 80), int16_t(y + 24), nullptr));
      }
    tarn::AppendPage(project, page);
  }
  tarn::SaveProjectFile(g_root + "tmpEmu/Tarn_Set/tarnuart.prj", project);
  tarn::DeleteProjectRoot(project);
  InitEBMessageQueue();
  EmuLoadProject(kEmuProjectPath);
  CreateScreenImages(w, h);
  ResetRuntimeState();
  InstallDisplayRenderers();
}

void Show(int page) {
  ShowPage(g_CurrentPage.load(), page);
  EBMessage e{};
  while (GetEBMessage(&e) == 1) HandleEvent(e);
}

double FrameMemcpySeconds(int w, int h) {
  std::vector<uint8_t> a(size_t(w) * h * 2, 1), b(a.size());
  return benchratio::FastestCall([&] {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
  }, 200);
}

// libjpeg-turbo alone: the file decoded to RGB888 rows in one buffer.
double LibjpegSeconds(const std::string& path) {
  std::vector<uint8_t> out;
  return benchratio::FastestCall([&] { benchjpeg::LibjpegRgb888(path, &out); }, 20);
}

// Switches from page b to page a, timed, and back to b untimed (the fastest of the timed ones
// would otherwise be the cheaper direction); `between` runs untimed before each timed switch.
template <class Between, class After>
void Switch(benchmark::State& state, int a, int b, double baseline, Between between, After after,
            double* seconds = nullptr) {
  benchratio::Fastest fastest;
  for (auto _ : state) {
    Show(b);
    between();
    fastest.Start();
    Show(a);
    after();
    benchmark::ClobberMemory();
    fastest.Stop();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * g_w * g_h * 2);
  benchratio::Report(state, fastest.Seconds(), baseline);
  if (seconds != nullptr) *seconds = fastest.Seconds();
}

void Nothing() {}

void StageFromArgs(benchmark::State& state) { Stage(int(state.range(0)), int(state.range(1))); }

// Pictures in memory, between two pages: BMP pages, JPEG pages, a page whose swipe neighbours go
// into the window buffer on every show, a page of 64 number displays. The ratio is to one frame
// memcpy.
void BM_SwitchInMemory(benchmark::State& state, int a, int b) {
  StageFromArgs(state);
  Switch(state, a, b, FrameMemcpySeconds(g_w, g_h), Nothing, Nothing);
}
// With a (headless) window: the frame copied into it and painted there. Beside the ratio to one
// frame memcpy, "frame_copies": the switch without its paint (the paint timed alone) in frame
// memcpys, whose floor is 2 (the picture into the render image, that into the window's image);
// goal 2.5.
void BM_SwitchInMemoryWindow(benchmark::State& state) {
  StageFromArgs(state);
  EmuWindowSelect(kEmuWindowHeadless);
  if (!EmuWindowCreate(g_w, g_h, kEmuWindowTitle, nullptr)) {
    state.SkipWithError("no window");
    return;
  }
  std::vector<uint32_t> painted(size_t(g_w) * g_h);
  const double frame = FrameMemcpySeconds(g_w, g_h);
  Show(kJpegA);
  const double paint = benchratio::FastestCall([&] { EmuWindowPaint(painted.data(), size_t(g_w) * 4); }, 200);
  double fastest = 0;
  Switch(state, kBmpA, kJpegA, frame, Nothing, [&] { EmuWindowPaint(painted.data(), size_t(g_w) * 4); }, &fastest);
  state.counters["paint_us"] = paint * 1e6;
  state.counters["frame_copies"] = (fastest - paint) / frame;
  state.counters["goal"] = 2.5;
  state.SetLabel("goal: frame_copies <= 2.5");
  EmuWindowDestroy();
}
// First shows: nothing in memory. The JPEG page against its plain libjpeg-turbo decode plus four
// frame copies (what a show once copied: render image, background, window buffer, window frame);
// the BMP page against the read of its file plus the same copies.
void BM_FirstShowJpeg(benchmark::State& state) {
  StageFromArgs(state);
  const double baseline = LibjpegSeconds(PicturePath(kJpegA)) + 4 * FrameMemcpySeconds(g_w, g_h);
  Switch(state, kJpegA, kJpegB, baseline, ClearScreenPictures, Nothing);
}
void BM_FirstShowBmp(benchmark::State& state) {
  StageFromArgs(state);
  std::vector<uint8_t> bytes;
  const double read = benchratio::FastestCall([&] { plat::ReadFile(PicturePath(kBmpA), bytes); }, 20);
  Switch(state, kBmpA, kBmpB, read + 4 * FrameMemcpySeconds(g_w, g_h), ClearScreenPictures, Nothing);
}

void BM_FrameMemcpy(benchmark::State& state) {
  std::vector<uint8_t> a(size_t(state.range(0)) * state.range(1) * 2, 1), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.size()));
}

#define SIZES Args({1024, 600})->Args({800, 480})
BENCHMARK(BM_FrameMemcpy)->SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SwitchInMemory, Bmp, kBmpA, kBmpB)->SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SwitchInMemory, Jpeg, kJpegA, kJpegB)->SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SwitchInMemory, Swipe, kSwipe, kBmpB)->SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SwitchInMemory, 64Controls, kControls, kBmpB)->SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchInMemoryWindow)->SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstShowJpeg)->SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstShowBmp)->SIZES->Unit(benchmark::kMicrosecond);

}  // namespace
