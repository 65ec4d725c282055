// Project file round trip (save, then load) of 256 pages x 64 controls, beside writing and reading
// the same bytes with raw POSIX calls. The save is durable (synced before it replaces the old
// file), so the raw write is synced too: the ratio is what the project format and the safe
// replace cost on top of the disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "platform/fs/Fs.h"
#include "platform/fs/LateRemoval.h"
#include "shared/project/IconSlider.h"
#include "shared/project/ProjectFile.h"

namespace {

using namespace tarn;

constexpr int kPages = 256;
constexpr int kControlsPerPage = 64;

std::string BenchPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

// open, write, fsync, close; then open, read to the end, close: no temporary file, no rename.
bool RawWriteRead(const std::string& path, const std::vector<uint8_t>& bytes, std::vector<uint8_t>& back,
                  bool sync) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
  if (sync) ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (!ok || fd < 0) return false;
  back.resize(bytes.size());
  ok = ::read(fd, back.data(), back.size()) == ssize_t(back.size());
  ::close(fd);
  return ok;
}

std::vector<uint8_t> FileOf(ProjectRoot* root) {
  std::vector<uint8_t> bytes;
  BuildProjectFile(root, bytes);
  return bytes;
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
  const std::vector<uint8_t> bytes = FileOf(root);
  const std::string path = BenchPath("tarn_bench_project.prj");
  const std::string rawPath = BenchPath("tarn_bench_raw.bin");
  std::vector<uint8_t> back;
  // Both sides are the fastest of many calls: the disk is shared, and a single sync can take
  // twice its usual time.
  const double raw = benchratio::FastestCall([&] { RawWriteRead(rawPath, bytes, back, true); }, 40);
  const double cached = benchratio::FastestCall([&] { RawWriteRead(rawPath, bytes, back, false); }, 10);
  benchratio::Fastest fastest;
  for (auto _ : state) {
    fastest.Start();
    if (SaveProjectFile(path, root) != 1) state.SkipWithError("save failed");
    ProjectRoot* loaded = nullptr;
    if (LoadProjectFile(path, &loaded) != 1) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(loaded);
    fastest.Stop();  // releasing the loaded model is no part of the round trip
    DeleteProjectRoot(loaded);
    // Nor freeing the replaced file, which happens on a worker after the save.
    plat::WaitForLateRemovals();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size() * 2));
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  // The same raw round trip without the sync: what the page cache alone costs.
  state.counters["unsynced_raw_us"] = cached * 1e6;
  benchratio::Report(state, fastest.Seconds(), raw);
  plat::DeleteFile(path);
  plat::DeleteFile(rawPath);
  DeleteProjectRoot(root);
}
BENCHMARK(BM_ProjectSaveLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The same bytes written and read back through the project's own whole-file calls.
void BM_PlainFileWriteRead(benchmark::State& state) {
  ProjectRoot* root = BigProject();
  const std::vector<uint8_t> bytes = FileOf(root);
  DeleteProjectRoot(root);
  const std::string path = BenchPath("tarn_bench_plain.bin");
  std::vector<uint8_t> back;
  const double raw = benchratio::FastestCall([&] { RawWriteRead(path, bytes, back, true); }, 10);
  benchratio::Fastest fastest;
  for (auto _ : state) {
    fastest.Start();
    if (!plat::WriteFile(path, bytes)) state.SkipWithError("write failed");
    if (!plat::ReadFile(path, back)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(back.data());
    fastest.Stop();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size() * 2));
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  benchratio::Report(state, fastest.Seconds(), raw);
  plat::DeleteFile(path);
}
BENCHMARK(BM_PlainFileWriteRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// Building and parsing in memory only: the part of the round trip that is not file I/O. The
// baseline is the file's bytes copied into a new block of their size and read back, the least a
// build into one block and a parse from it do. The goal (half the time of the build and parse
// through a buffer per piece and per record that came before) is not measured here.
void BM_ProjectBuildParse(benchmark::State& state) {
  ProjectRoot* root = BigProject();
  const std::vector<uint8_t> file = FileOf(root);
  const double block = benchratio::FastestCall([&] {
    std::vector<uint8_t> copy(file.size());
    std::memcpy(copy.data(), file.data(), file.size());
    uint64_t sum = 0;
    for (size_t i = 0; i < copy.size(); i += 1024) sum += copy[i];
    benchmark::DoNotOptimize(sum);
  }, 20);
  benchratio::Fastest fastest;
  for (auto _ : state) {
    fastest.Start();
    std::vector<uint8_t> bytes;
    BuildProjectFile(root, bytes);
    ProjectRoot* loaded = nullptr;
    ReadProjectFile(bytes.data(), bytes.size(), &loaded);
    benchmark::DoNotOptimize(loaded);
    fastest.Stop();
    DeleteProjectRoot(loaded);
  }
  state.SetLabel("goal: half the earlier build + parse");
  benchratio::Report(state, fastest.Seconds(), block);
  DeleteProjectRoot(root);
}
BENCHMARK(BM_ProjectBuildParse)->Unit(benchmark::kMillisecond);

}  // namespace
