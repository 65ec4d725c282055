// The font tool's GBK set at 24 px (every glyph rendered into the preview grid, then sampled,
// packed straight from the grid and written as the font file) against FreeType alone loading and rendering the same
// glyphs at the same size (counter "ratio", goal 1.5; "render_us" is the preview alone). The
// ASCII set (sizes 4 to 64, into its fixed 1106 x 33184 grid) is measured the same way as a
// figure without a goal of its own. The label "file_fnv" is a hash of the file written, which
// must stay the same from one build to the next (the files are byte-identical). The font is the
// one the tests use.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "platform/fs/Fs.h"
#include "shared/fonts/FontFile.h"
#include "tools/fonttake/CodeTables.h"
#include "tools/fonttake/GlyphRender.h"

namespace {

using namespace fonttake;

std::string FontPath() {
  for (const char* p : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"}) {
    struct stat st;
    if (::stat(p, &st) == 0) return p;
  }
  return {};
}

// "file_fnv=" and the 32-bit FNV-1a hash of the file in hexadecimal, for the label.
std::string Fnv(const std::string& path) {
  std::vector<uint8_t> bytes;
  plat::ReadFile(path, bytes);
  uint32_t h = 2166136261u;
  for (uint8_t b : bytes) h = (h ^ b) * 16777619u;
  char text[32];
  std::snprintf(text, sizeof text, "file_fnv=%08x", h);
  return text;
}

// FreeType alone: every code point loaded and rendered as the tool loads and renders it.
struct BareFreeType {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  explicit BareFreeType(const std::string& path) {
    if (FT_Init_FreeType(&lib) == 0 && FT_New_Face(lib, path.c_str(), 0, &face) != 0) face = nullptr;
  }
  ~BareFreeType() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
  void Render(uint32_t unicode) {
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, unicode), FT_LOAD_DEFAULT) == 0)
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
  }
};

std::string OutPath(const char* name) {
  return "/tmp/tarn_fonttake_bench_" + std::to_string(::getpid()) + "_" + name;
}

void BM_GbkSet24(benchmark::State& state) {
  const std::string font = FontPath();
  FontFace face;
  if (font.empty() || !face.Open(font)) return state.SkipWithError("no test font");
  BareFreeType bare(font);
  const double freetype = benchratio::FastestCall([&] {
    FT_Set_Pixel_Sizes(bare.face, 24, 24);
    for (int i = 0; i < fonts::kGbkEntries; ++i) bare.Render(GbkToUnicode(uint32_t(i)));
  }, 3);
  const std::string path = OutPath("24.DZK");
  GlyphGrid grid;
  FontData data;
  benchratio::Fastest fastest;
  double render = 1e9;
  for (auto _ : state) {
    plat::DeleteFile(path);
    fastest.Start();
    const double start = benchratio::Now();
    const int cells = RenderGbkGlyphs(grid, data, face, 24);
    render = std::min(render, benchratio::Now() - start);
    if (cells <= 0 || !GenerateChineseFont(grid, data, CharSet::Gbk, cells, 24, path))
      state.SkipWithError("the font was not made");
    fastest.Stop();
  }
  state.counters["render_us"] = render * 1e6;  // the preview alone, without the file
  state.SetLabel(Fnv(path));
  state.counters["goal"] = 1.5;
  benchratio::Report(state, fastest.Seconds(), freetype);
  plat::DeleteFile(path);
}
BENCHMARK(BM_GbkSet24)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_AsciiSet(benchmark::State& state) {
  const std::string font = FontPath();
  FontFace face;
  if (font.empty() || !face.Open(font)) return state.SkipWithError("no test font");
  BareFreeType bare(font);
  const double freetype = benchratio::FastestCall([&] {
    for (int s = 4; s <= 64; ++s) {
      FT_Set_Pixel_Sizes(bare.face, FT_UInt(s), FT_UInt(2 * s));
      for (uint32_t c = 32; c <= 127; ++c) bare.Render(c);
    }
  }, 5);
  const std::string path = OutPath("0.DZK");
  GlyphGrid grid;
  FontData data;
  benchratio::Fastest fastest;
  for (auto _ : state) {
    plat::DeleteFile(path);
    fastest.Start();
    const int cells = RenderAsciiGlyphs(grid, data, face);
    if (cells <= 0 || !GenerateAsciiFont(grid, data, path)) state.SkipWithError("the font was not made");
    fastest.Stop();
  }
  state.SetLabel(Fnv(path) + " no goal");
  benchratio::Report(state, fastest.Seconds(), freetype);
  plat::DeleteFile(path);
}
BENCHMARK(BM_AsciiSet)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
