// Refresh of one text display control of 12 characters on a 1024 x 600 screen, through its
// renderer with staged fonts: ASCII at 12 x 24 from font 0, and GBK at 24 x 24 from font 24.
// Beside it, the copy of the control's rectangle from the saved background and back to the
// screen, the least a refresh does. "us" is the refresh, "ratio" its time over the copy's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "emulator/state/EmuPaths.h"
#include "emulator/state/EventQueue.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/state/VarMemory.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/controls/TextRenderers.h"
#include "emulator/render/draw/Fonts.h"
#include "emulator/render/draw/ScreenImage.h"
#include "platform/fs/Fs.h"
#include "shared/fonts/FontRes.h"
#include "shared/project/Records.h"

namespace {

constexpr int kW = 1024, kH = 600;
constexpr uint16_t kTextAddress = 0x100;

// A staged root with a font 0 of every single-byte width and a headerless GBK font of 24 x 24,
// each of random strokes; removed at exit.
const std::string& StagedRoot() {
  static const std::string root = [] {
    const std::string r = "/tmp/tarn_text_bench_" + std::to_string(getpid()) + "/";
    plat::CreateFolder(r + "tmpEmu/Tarn_Set/Tarn_Res");
    std::mt19937 random(5);
    std::vector<uint8_t> ascii(size_t(fonts::AsciiFontSize()));
    for (uint8_t& b : ascii) b = uint8_t(random());
    plat::WriteFile(r + "tmpEmu/Tarn_Set/0_tarn.DZK", ascii);
    std::vector<uint8_t> gbk(size_t(24 * 3) * 126 * 190);
    for (uint8_t& b : gbk) b = uint8_t(random());
    plat::WriteFile(r + "tmpEmu/Tarn_Set/24_tarn.DZK", gbk);
    std::atexit([] { plat::DeleteTree(StagedRoot()); });
    return r;
  }();
  return root;
}

void Drain() {
  EBMessage e{};
  while (GetEBMessage(&e) == 1)
    if (e.code == EB_REGION) FreeRegionList(e.regions);
}

struct Case {
  const char* text;
  int font, size, width, height, encoding;
};
const Case kCases[] = {
    {"Temp 23.5 C.", 0, 12, 144, 24, 0},
    {"\xCE\xC2\xB6\xC8\xC9\xE8\xD6\xC3\xD1\xB9\xC1\xA6\xC1\xF7\xC1\xBF\xB1\xA8\xBE\xAF\xD6\xB5\xB0\xE0", 24, 24, 288, 24,
     1},
};

void BM_TextControlRefresh(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  EmuSetRoot(StagedRoot());
  InitEBMessageQueue();
  ZeroVarMemory();
  PanelConfigReset();
  ResetFonts();
  CreateScreenImages(kW, kH);
  ImageRecord* back = WritablePageBackImage();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < 2 * kW; ++x) back->cptr[size_t(y) * back->stride + x] = uint8_t(x + y);
  EmuFontStartup();

  EmuRecord r;
  r.list = tarn::ControlList::Display;
  r.kind = uint8_t(kTextDisp);
  r.bytes.assign(256, 0);
  uint8_t* d = r.data();
  const int left = 300, top = 200;
  tarn::PutU16(d, 2, left);
  tarn::PutU16(d, 4, top);
  tarn::PutU16(d, 6, left + c.width);
  tarn::PutU16(d, 8, top + c.height);
  tarn::PutU16(d, 172, kTextAddress);
  tarn::PutU16(d, 184, 0xF800);
  tarn::PutU16(d, 186, left);
  tarn::PutU16(d, 188, top);
  tarn::PutU16(d, 190, left + c.width);
  tarn::PutU16(d, 192, top + c.height);
  tarn::PutU16(d, 194, 64);
  d[196] = d[197] = uint8_t(c.font);
  d[198] = uint8_t(c.size);
  d[200] = uint8_t(c.encoding);
  WriteVarString(kTextAddress, c.text, 64);

  const double copy = benchratio::FastestCall([&] {
    static std::vector<uint8_t> work;
    work.resize(size_t(c.width) * c.height * 2);
    for (int i = 0; i < c.height; ++i)
      std::memcpy(&work[size_t(i) * c.width * 2],
                  g_PageBackImage->cptr + size_t(top + i) * g_PageBackImage->stride + size_t(left) * 2, size_t(c.width) * 2);
    for (int i = 0; i < c.height; ++i)
      std::memcpy(g_ScreenImage->cptr + size_t(top + i) * g_ScreenImage->stride + size_t(left) * 2,
                  &work[size_t(i) * c.width * 2], size_t(c.width) * 2);
    benchmark::DoNotOptimize(g_ScreenImage->cptr);
  }, 200);
  benchratio::Fastest fastest;
  for (auto _ : state) {
    fastest.Start();
    TextDisp(&r, kDispRefresh);
    benchmark::ClobberMemory();
    fastest.Stop();
    Drain();
  }
  int inked = 0;
  for (int i = 0; i < c.height; ++i)
    for (int j = 0; j < c.width; ++j) {
      const uint8_t* p = g_ScreenImage->cptr + size_t(top + i) * g_ScreenImage->stride + size_t(left + j) * 2;
      inked += p[0] == 0x00 && p[1] == 0xF8;
    }
  if (inked == 0) state.SkipWithError("the text drew nothing");
  state.counters["inked_pixels"] = inked;
  benchratio::Report(state, fastest.Seconds(), copy);
  ResetFonts();
  EmuSetRoot("");
}
BENCHMARK(BM_TextControlRefresh)->ArgName("ascii_gbk")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace
