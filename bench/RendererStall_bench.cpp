// The host inputs that once froze the runtime thread (a list of full bytes, a curve of full scale,
// long lines, circles and arcs of the largest radius, and graphics blocks as large as memory holds
// of flood fills, inversions, double-size copies, bit patterns, fills and icons each covering the
// screen) drawn beside the same control with ordinary values, on a 480 x 272 screen. Each run
// reports the extreme draw's time, the ordinary draw's time and their ratio: the cost follows the
// pixels a control can touch (a graphics block's work budget), not the host's numbers.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "emulator/link/EditorLink.h"
#include "emulator/state/EmuPaths.h"
#include "emulator/state/EventQueue.h"
#include "emulator/state/PanelConfig.h"
#include "emulator/state/VarMemory.h"
#include "emulator/render/controls/PageDisplay.h"
#include "emulator/render/controls/RendererTable.h"
#include "emulator/render/draw/ScreenImage.h"
#include "platform/console/Console.h"
#include "tests/emulator/render/StallInputs.h"

namespace {

using Writer = void (*)(EmuRecord*, bool, const RectU16&);

struct Case {
  Writer write;
  RectU16 box;
};

// The controls' boxes: the circles and arcs show their tops along the first rows.
const Case kCases[] = {
    {stall::ListGrid, {10, 10, 470, 262}},
    {stall::CurveScale, {10, 10, 470, 262}},
    {stall::GraphicLines, {10, 10, 470, 262}},
    {stall::GraphicCircles, {0, 0, 470, 262}},
    {stall::GraphicArcs, {0, 0, 470, 262}},
    {stall::GraphicFloods, {10, 10, 470, 262}},
    {stall::GraphicXors, {10, 10, 470, 262}},
    {stall::GraphicCopies, {10, 10, 470, 262}},
    {stall::GraphicPatterns, {10, 10, 470, 262}},
    {stall::GraphicFills, {0, 0, 480, 272}},
    {stall::GraphicIcons, {10, 10, 470, 262}},
};

// The icons' library, in a staging folder of this run's own.
void StageIcons() {
  static std::string root;
  if (!root.empty()) return;
  root = "/tmp/tarn_stall_bench_" + std::to_string(getpid()) + "/";
  std::atexit([] { plat::DeleteTree(root); });
  plat::CreateFolder(root + "tmpEmu/Tarn_Set/Tarn_Res");
  EmuSetRoot(root);
  if (!stall::StageScreenIcons()) std::abort();
}

double DrawSeconds(const Case& c, bool extreme) {
  ZeroVarMemory();
  CurveChannelsReset();
  EmuRecord record;
  c.write(&record, extreme, c.box);
  const auto start = std::chrono::steady_clock::now();
  DispControl(&record, kDispRefresh);  // the description block, then the renderer
  benchmark::ClobberMemory();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EBMessage e{};  // the region updates the draw posted
  while (GetEBMessage(&e) == 1)
    if (e.code == EB_REGION) FreeRegionList(e.regions);
  return seconds;
}

void BM_HostExtremes(benchmark::State& state) {
  CreateScreenImages(480, 272);
  InitEBMessageQueue();
  PanelConfigReset();
  StageIcons();
  InstallDisplayRenderers();
  ConsoleSetSilent(true);  // the budget's line of each extreme block
  const Case& c = kCases[state.range(0)];
  double extreme = 0, ordinary = 0;
  for (auto _ : state) {
    const double e = DrawSeconds(c, true);
    ordinary += DrawSeconds(c, false);
    extreme += e;
    state.SetIterationTime(e);
  }
  const double n = double(state.iterations());
  state.counters["extreme_us"] = extreme / n * 1e6;
  state.counters["ordinary_us"] = ordinary / n * 1e6;
  state.counters["ratio"] = ordinary > 0 ? extreme / ordinary : 0;
}
BENCHMARK(BM_HostExtremes)
    ->ArgName("list_curve_lines_circles_arcs_floods_xors_copies_patterns_fills_icons")
    ->DenseRange(0, 10)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
