// The key code picker's CustomInstruction.ini of 65536 instructions: reading the list (the file
// read, indexed and the items taken out) and saving it (the file read, every key set, the text
// built and written whole), each against reading or writing the same bytes raw. Both are linear,
// so the ratios stay small and do not grow with the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "editor/resources/KeyPadSetting.h"
#include "platform/fs/Fs.h"
#include "platform/fs/IniFile.h"

namespace {

constexpr int kItems = 65536;

std::string BenchPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

std::vector<CustomInstruction> Items() {
  std::vector<CustomInstruction> list;
  for (int i = 0; i < kItems; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "%04X", i & 0xFFFF);
    list.push_back({code, "instruction " + std::to_string(i)});
  }
  return list;
}

std::string FileText(int items) {
  TIniFile ini("", "");
  std::vector<CustomInstruction> list = Items();
  list.resize(size_t(items));
  WriteCustomInstructions(list, &ini);
  return ini.Text();
}

bool RawRead(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out.resize(size_t(std::filesystem::file_size(path)));
  const bool ok = ::read(fd, out.data(), out.size()) == ssize_t(out.size());
  ::close(fd);
  return ok;
}

bool RawWrite(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // Synced, as the save's replace through a temporary file is.
  bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
  ok = ::fsync(fd) == 0 && ok;
  return ::close(fd) == 0 && ok;
}

// Reading the list at start-up, by the file's number of items.
void BM_CustomInstructionRead(benchmark::State& state) {
  const std::string path = BenchPath("tarn_bench_custom_read.ini");
  const std::string text = FileText(int(state.range(0)));
  if (!RawWrite(path, text)) state.SkipWithError("fixture not written");
  std::string raw;
  const double baseline = benchratio::FastestCall([&] { RawRead(path, raw); }, 20);
  benchratio::Fastest fastest;
  for (auto _ : state) {
    fastest.Start();
    const std::vector<CustomInstruction> list = ReadCustomInstructions(TIniFile(path));
    benchmark::DoNotOptimize(list.data());
    fastest.Stop();
    if (list.size() != size_t(state.range(0))) state.SkipWithError("wrong count");
  }
  state.counters["file_bytes"] = double(text.size());
  benchratio::Report(state, fastest.Seconds(), baseline);
  plat::DeleteFile(path);
}
BENCHMARK(BM_CustomInstructionRead)->Arg(4096)->Arg(kItems)->Unit(benchmark::kMillisecond)->UseRealTime();

// "保存自定义": the old file read, the list set into it, the whole text written through a
// temporary file; against a raw write of the same bytes.
void BM_CustomInstructionSave(benchmark::State& state) {
  const std::string path = BenchPath("tarn_bench_custom_save.ini");
  const std::string rawPath = BenchPath("tarn_bench_custom_raw.ini");
  std::vector<CustomInstruction> list = Items();
  list.resize(size_t(state.range(0)));
  const std::string text = FileText(int(state.range(0)));
  if (!RawWrite(path, text)) state.SkipWithError("fixture not written");
  const double baseline = benchratio::FastestCall([&] { RawWrite(rawPath, text); }, 20);
  benchratio::Fastest fastest;
  for (auto _ : state) {
    fastest.Start();
    TIniFile ini(path);
    WriteCustomInstructions(list, &ini);
    if (!ini.UpdateFile()) state.SkipWithError("save failed");
    fastest.Stop();
  }
  state.counters["file_bytes"] = double(text.size());
  benchratio::Report(state, fastest.Seconds(), baseline);
  plat::DeleteFile(path);
  plat::DeleteFile(rawPath);
}
BENCHMARK(BM_CustomInstructionSave)->Arg(4096)->Arg(kItems)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
