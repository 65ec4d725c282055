// Project file round trip (save, then load) of 256 pages x 64 controls, beside writing and reading
// the same bytes with plain file I/O.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "shared/project/IconSlider.h"
#include "shared/project/ProjectFile.h"

namespace {

using namespace tarn;

constexpr int kPages = 256;
constexpr int kControlsPerPage = 64;

std::string BenchPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

ProjectRoot* BigProject() {
  ProjectRoot* root = NewProjectRoot();
  const auto codes = AllTypeCodes();
  size_t next = 0;
  for (int p = 0; p < kPages; ++p) {
    auto* page = new ProjectPage;
    page->record.pageNumber = static_cast<int16_t>(p);
    char picture[16];
    std::snprintf(picture, sizeof picture, "%d.jpg", p);
    SetPagePictureName(page->record, picture);
    AppendPage(root, page);
    for (int c = 0; c < kControlsPerPage; ++c) {
      const uint16_t code = codes[next++ % codes.size()].code;
      char name[16];
      std::snprintf(name, sizeof name, "c%d", c);
      if (code == kIconSliderCode) {
        TD_MultiIconSlider s = NewIconSlider(name, static_cast<int16_t>(p), 0, 0, 200, 50);
        for (int i = 0; i < 2; ++i) {
          TD_IconProp icon;
          icon.Areas.resize(2);
          icon.AreaCount = 2;
          s.icons.push_back(icon);
        }
        s.head.iconCount = 2;
        auto* rec = new ControlRecord;
        FlattenIconSlider(s, rec);
        AppendControl(page, rec);
        continue;
      }
      ControlRecord* rec = MakeControlRecord(code, name, static_cast<int16_t>(p), 10, 10, 60, 40,
                                             nullptr);
      if (code == kRollTextCode)
        for (const char* item : {"one", "two", "three"}) AddRollItem(*rec, item);
      AppendControl(page, rec);
    }
  }
  return root;
}

void BM_ProjectSaveLoad(benchmark::State& state) {
  ProjectRoot* root = BigProject();
  const std::string path = BenchPath("tarn_bench_project.prj");
  size_t bytes = 0;
  for (auto _ : state) {
    if (SaveProjectFile(path, root) != 1) state.SkipWithError("save failed");
    ProjectRoot* loaded = nullptr;
    if (LoadProjectFile(path, &loaded) != 1) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(loaded);
    DeleteProjectRoot(loaded);
  }
  std::vector<uint8_t> file;
  plat::ReadFile(path, file);
  bytes = file.size();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes * 2));
  state.counters["file_bytes"] = static_cast<double>(bytes);
  plat::DeleteFile(path);
  DeleteProjectRoot(root);
}
BENCHMARK(BM_ProjectSaveLoad)->Unit(benchmark::kMillisecond);

// The same bytes written and read back whole, without building or parsing records.
void BM_PlainFileWriteRead(benchmark::State& state) {
  ProjectRoot* root = BigProject();
  std::vector<uint8_t> bytes;
  BuildProjectFile(root, bytes);
  DeleteProjectRoot(root);
  const std::string path = BenchPath("tarn_bench_plain.bin");
  for (auto _ : state) {
    if (!plat::WriteFile(path, bytes)) state.SkipWithError("write failed");
    std::vector<uint8_t> back;
    if (!plat::ReadFile(path, back)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size() * 2));
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  plat::DeleteFile(path);
}
BENCHMARK(BM_PlainFileWriteRead)->Unit(benchmark::kMillisecond);

// Building and parsing in memory only: the part of the round trip that is not file I/O.
void BM_ProjectBuildParse(benchmark::State& state) {
  ProjectRoot* root = BigProject();
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    BuildProjectFile(root, bytes);
    ProjectRoot* loaded = nullptr;
    ReadProjectFile(bytes.data(), bytes.size(), &loaded);
    benchmark::DoNotOptimize(loaded);
    DeleteProjectRoot(loaded);
  }
  DeleteProjectRoot(root);
}
BENCHMARK(BM_ProjectBuildParse)->Unit(benchmark::kMillisecond);

}  // namespace
