// Text display controls on a 1024 x 600 screen with staged fonts (ASCII at 12 x 24 from font 0,
// GBK at 24 x 24 from font 24), each case against a baseline measured beside it (counter "ratio",
// with its "goal" where one applies):
// - the refresh of one control of 12 characters against the copy of its rectangle from the saved
//   background and back to the screen, the least a refresh does (no goal);
// - one variable write on a page with that one control and a headless window: the write, the
//   page's refresh, the region update into the window frame, the copy into the window and the
//   paint, against the control's own draw of its new text (goal 3);
// - a page of 200 text controls after a write of one of their variables: the page's refresh of
//   every control, against that one control's draw (goal 2).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "emulator/state/EmuPaths.h"
#include "emulator/state/EventQueue.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/state/VarMemory.h"
#include "emulator/runtime/RuntimeThread.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/controls/TextRenderers.h"
#include "emulator/render/draw/Fonts.h"
#include "emulator/render/draw/ImageOps.h"
#include "emulator/render/draw/ScreenImage.h"
#include "platform/fs/Fs.h"
#include "shared/fonts/FontRes.h"
#include "platform/window/EmuWindow.h"
#include "platform/window/EmuWindowHeadless.h"
#include "shared/project/Records.h"

namespace {

constexpr int kW = 1024, kH = 600;
constexpr uint16_t kTextAddress = 0x100;

// A staged root with a font 0 of every single-byte width and a headerless GBK font of 24 x 24,
// each of random strokes; the folder goes when the program ends, after the last benchmark (the
// path lives in the object that removes it).
struct StagedFolder {
  std::string path;
  StagedFolder() : path("/tmp/tarn_text_bench_" + std::to_string(getpid()) + "/") {
    plat::CreateFolder(path + "tmpEmu/Tarn_Set/Tarn_Res");
    std::mt19937 random(5);
    std::vector<uint8_t> ascii(size_t(fonts::AsciiFontSize()));
    for (uint8_t& b : ascii) b = uint8_t(random());
    plat::WriteFile(path + "tmpEmu/Tarn_Set/0_tarn.DZK", ascii);
    std::vector<uint8_t> gbk(size_t(24 * 3) * 126 * 190);
    for (uint8_t& b : gbk) b = uint8_t(random());
    plat::WriteFile(path + "tmpEmu/Tarn_Set/24_tarn.DZK", gbk);
  }
  ~StagedFolder() { plat::DeleteTree(path); }
};

const std::string& StagedRoot() {
  static const StagedFolder staged;
  return staged.path;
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

// The screen, its saved background, the fonts and the text display's renderer, as a page
// shows them; no project.
void StartScreen() {
  EmuSetRoot(StagedRoot());
  InitEBMessageQueue();
  ZeroVarMemory();
  PanelConfigReset();
  ResetFonts();
  CreateScreenImages(kW, kH);
  ImageRecord* back = WritablePageBackImage();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < 2 * kW; ++x) back->cptr[size_t(y) * back->stride + x] = uint8_t(x + y);
  CopyWholeImage(g_ScreenImage, back);
  EmuFontStartup();
  SetDisplayRenderer(kTextDisp, TextDisp);
}

void EndScreen() {
  Drain();
  ResetFonts();
  EmuSetRoot("");
}

// A text display of the case at (left, top) showing the text at `address`.
void MakeText(EmuRecord* r, const Case& c, int left, int top, uint16_t address) {
  r->list = tarn::ControlList::Display;
  r->kind = uint8_t(kTextDisp);
  r->bytes.assign(256, 0);
  uint8_t* d = r->data();
  tarn::PutU16(d, 2, left);
  tarn::PutU16(d, 4, top);
  tarn::PutU16(d, 6, left + c.width);
  tarn::PutU16(d, 8, top + c.height);
  tarn::PutU16(d, 166, 0x5A00 | kTextDisp);
  tarn::PutU16(d, 168, 0xFFFF);  // no description pointer
  tarn::PutU16(d, 172, address);
  tarn::PutU16(d, 184, 0xF800);
  tarn::PutU16(d, 186, left);
  tarn::PutU16(d, 188, top);
  tarn::PutU16(d, 190, left + c.width);
  tarn::PutU16(d, 192, top + c.height);
  tarn::PutU16(d, 194, 64);
  d[196] = d[197] = uint8_t(c.font);
  d[198] = uint8_t(c.size);
  d[200] = uint8_t(c.encoding);
}

int InkedPixels(const Case& c, int left, int top) {
  int inked = 0;
  for (int i = 0; i < c.height; ++i)
    for (int j = 0; j < c.width; ++j) {
      const uint8_t* p = g_ScreenImage->cptr + size_t(top + i) * g_ScreenImage->stride + size_t(left + j) * 2;
      inked += p[0] == 0x00 && p[1] == 0xF8;
    }
  return inked;
}

// The case's text with its last character changed by `n`, so that each write shows a new text.
std::string TextNumber(const Case& c, int n) {
  std::string text = c.text;
  text.back() = char(uint8_t(text.back()) ^ uint8_t(1 + n % 2));
  return text;
}

void BM_TextControlRefresh(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  StartScreen();
  EmuRecord r;
  const int left = 300, top = 200;
  MakeText(&r, c, left, top, kTextAddress);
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
  int n = 0;
  for (auto _ : state) {
    WriteVarString(kTextAddress, TextNumber(c, n++).c_str(), 64);  // a refresh that draws
    fastest.Start();
    TextDisp(&r, kDispRefresh);
    benchmark::ClobberMemory();
    fastest.Stop();
    Drain();
  }
  const int inked = InkedPixels(c, left, top);
  if (inked == 0) state.SkipWithError("the text drew nothing");
  state.counters["inked_pixels"] = inked;
  benchratio::Report(state, fastest.Seconds(), copy);
  EndScreen();
}
BENCHMARK(BM_TextControlRefresh)->ArgName("ascii_gbk")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// The control's own draw of a new text, the baseline of the two below.
double OwnDrawSeconds(EmuRecord* r, const Case& c, uint16_t address) {
  int n = 0;
  benchratio::Fastest fastest;
  for (int i = 0; i < 2000; ++i) {
    WriteVarString(address, TextNumber(c, n++).c_str(), 64);
    fastest.Start();
    TextDisp(r, kDispRefresh);
    benchmark::ClobberMemory();
    fastest.Stop();
    Drain();
  }
  return fastest.Seconds();
}

void BM_VariableWriteToWindow(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  StartScreen();
  EmuWindowSelect(kEmuWindowHeadless);
  EmuHeadlessSetManualClock(1);
  if (!EmuWindowCreate(kW, kH, kEmuWindowTitle, nullptr)) return state.SkipWithError("no window");
  const int left = 300, top = 200;
  EmuRecord r;
  MakeText(&r, c, left, top, kTextAddress);
  const double own = OwnDrawSeconds(&r, c, kTextAddress);
  benchratio::Fastest fastest;
  int n = 0;
  const uint64_t paints = EmuHeadlessPaintCount();
  for (auto _ : state) {
    const std::string text = TextNumber(c, n++);
    fastest.Start();
    WriteVarString(kTextAddress, text.c_str(), 64);
    DispControl(&r, kDispRefresh);  // the refresh of the one-control page
    EBMessage e{};
    while (GetEBMessage(&e) == 1) HandleEvent(e);
    EmuHeadlessPump();  // the paint
    fastest.Stop();
  }
  if (EmuHeadlessPaintCount() == paints) state.SkipWithError("nothing was painted");
  if (InkedPixels(c, left, top) == 0) state.SkipWithError("the text drew nothing");
  state.counters["goal"] = 3;
  benchratio::Report(state, fastest.Seconds(), own);
  EmuWindowDestroy();
  EndScreen();
}
BENCHMARK(BM_VariableWriteToWindow)->ArgName("ascii_gbk")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

void BM_TwoHundredTextPage(benchmark::State& state) {
  const Case& c = kCases[0];
  StartScreen();
  constexpr int kControls = 200, kColumns = 7;
  std::vector<std::unique_ptr<EmuRecord>> page;
  for (int k = 0; k < kControls; ++k) {
    page.push_back(std::make_unique<EmuRecord>());
    const uint16_t address = uint16_t(kTextAddress + 64 * k);
    MakeText(page.back().get(), c, (k % kColumns) * (c.width + 2), (k / kColumns) * (c.height - 4) % (kH - c.height),
             address);
    WriteVarString(address, c.text, 64);
  }
  // The page as it was shown, every control drawn once.
  for (auto& r : page) DispControl(r.get(), kDispRefresh);
  Drain();
  EmuRecord* written = page[kControls / 2].get();
  const uint16_t address = uint16_t(kTextAddress + 64 * (kControls / 2));
  const double own = OwnDrawSeconds(written, c, address);
  benchratio::Fastest fastest;
  int n = 0;
  for (auto _ : state) {
    WriteVarString(address, TextNumber(c, n++).c_str(), 64);
    fastest.Start();
    for (auto& r : page) DispControl(r.get(), kDispRefresh);
    benchmark::ClobberMemory();
    fastest.Stop();
    Drain();
  }
  state.counters["goal"] = 2;
  benchratio::Report(state, fastest.Seconds(), own);
  EndScreen();
}
BENCHMARK(BM_TwoHundredTextPage)->Unit(benchmark::kMicrosecond);

}  // namespace
