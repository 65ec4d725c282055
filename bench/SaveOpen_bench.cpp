// Save and open of the editor's projects of 1024x600 JPEG pages, each against a baseline run in
// the same loop:
// - save of 100 pages with five controls each, in each page picture format (0 24-bit BMP,
//   1 JPEG, 2 RGB565 BMP), against a plain parallel write of the files that save wrote
//   (counter "ratio"; the durable baseline also syncs each file, as the save does: "ratio_sync");
// - open of 256 pages with 64 controls each against the open of the same pages without controls;
// - a save after one page got another picture, against a plain write of that page's picture and
//   the project file;
// - open of the 100-page projects in each format (a figure, without a goal).
// The temporary folder goes when the program ends.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "editor/mainwindow/EditorForms.h"
#include "editor/context/EditorPaths.h"
#include "editor/mainwindow/ExportPagePictures.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/dialogs/VApplication.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "platform/fs/Fs.h"
#include "platform/fs/LateRemoval.h"
#include "platform/vcl/Vcl.h"
#include "shared/image/PageExport.h"
#include "bench/BenchRatio.h"

namespace {

constexpr int kSources = 100;
constexpr int kSavePages = 100;
constexpr int kSaveControls = 5;
constexpr int kOpenPages = 256;
constexpr int kOpenControls = 64;

// The benchmark's folder, removed by the destructor of this object when the program ends (the
// path lives as long as the removal needs it).
struct TempRoot {
  std::string path;
  TempRoot() {
    char pattern[] = "/tmp/tarn-saveopen-bench-XXXXXX";
    if (mkdtemp(pattern)) path = std::string(pattern) + "/";
  }
  ~TempRoot() {
    if (!path.empty()) plat::DeleteTree(path.substr(0, path.size() - 1));
  }
};

const std::string& Root() {
  static TempRoot root;
  return root.path;
}

// Answers every message box with its first button.
class Quiet : public TModalScript {
 public:
  void RunForm(TForm& form) override {
    if (&form == VApplication) Form([](TForm&) { VApplication->Button1->Click(); });
    TModalScript::RunForm(form);
  }
};

double Seconds(const std::function<void()>& work) {
  const double start = benchratio::Now();
  work();
  return benchratio::Now() - start;
}

void EnsureForms() {
  static const bool made = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    EditorPaths().defaultProjectFolder = Root() + "work";
    EditorPaths().currentDirectory = Root();
    EditorPaths().programDirectory = Root();
    vcl::EnsureApplication();
    CreateEditorForms();
    // 1024x600 sources, each a little different.
    plat::CreateFolder(Root() + "src");
    for (int n = 0; n < kSources; ++n) {
      Bitmap b = MakeBitmap(1024, 600, 24);
      for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 1024; ++x) {
          uint8_t* p = b.Row(y) + x * 3;
          p[0] = static_cast<uint8_t>(x / 4 + n);
          p[1] = static_cast<uint8_t>(y / 3);
          p[2] = static_cast<uint8_t>((x + y) / 8);
        }
      std::vector<uint8_t> bytes;
      EncodeJpeg(b, 90, &bytes);
      plat::WriteFile(Root() + "src/page" + std::to_string(n) + ".jpg", bytes);
    }
    return true;
  }();
  (void)made;
}

void DropProject() {
  MainForm->CloseProject();
  MainForm->ReleaseProject();
}

std::string SourceOf(int page) { return Root() + "src/page" + std::to_string(page % kSources) + ".jpg"; }

// The project in the main window: `pages` pages on the sources, `controls` controls on each
// (alternately a basic touch and a data variable).
void MakeProject(const std::string& set, uint32_t format, int pages, int controls) {
  DropProject();
  plat::DeleteTree(set);
  plat::CreateFolder(set);
  ProjectRootRecord = tarn::NewProjectRoot();
  ProjectRootRecord->record.screenWidth = 1024;
  ProjectRootRecord->record.screenHeight = 600;
  ProjectRootRecord->record.imageFormat = format;
  MainForm->SettingsFolderPath = set;
  MainForm->ProjectFilePath = set + "tarnuart.prj";
  TScrollBoxUpdate placing(MainForm->Panel3);
  for (int n = 0; n < pages; ++n) {
    auto* page = new CMyPageManage;
    page->PicturePath = SourceOf(n);
    page->PictureFileName = plat::FileNameOf(page->PicturePath);
    MainForm->PageVector.push_back(page);
    MainForm->CurrentPageIndex = n;
    for (int k = 0; k < controls; ++k) {
      const int x = 8 + (k % 8) * 126, y = 8 + (k / 8) * 72;
      MainForm->NewImage4Form(k % 2 ? u"Touch" : u"Show", k % 2 ? 0xFE0F : 0x5A10, x, y, x + 100,
                              y + 50, nullptr, false);
    }
  }
}

void ResetSources() {
  for (size_t n = 0; n < MainForm->PageVector.size(); ++n) {
    CMyPageManage* page = MainForm->PageVector[n];
    page->PicturePath = SourceOf(static_cast<int>(n));
    page->PictureFileName = plat::FileNameOf(page->PicturePath);
  }
}

// Every file under `folder`, as relative path and bytes.
void CollectFiles(const std::string& folder, const std::string& relative,
                  std::vector<std::pair<std::string, std::vector<uint8_t>>>* files) {
  for (const std::string& name : plat::ListFolder(folder + relative, "*", true)) {
    if (name.empty() || name[0] == '.') continue;
    const std::string path = folder + relative + name;
    if (plat::FolderExists(path)) {
      CollectFiles(folder, relative + name + "/", files);
      continue;
    }
    std::vector<uint8_t> bytes;
    if (plat::ReadFile(path, bytes)) files->emplace_back(relative + name, std::move(bytes));
  }
}

// An empty `folder` with the sub-folders of `files`, ready for PlainParallelWrite (untimed: the
// save's own removal of the files it replaces runs after it, off its thread).
void ClearCopy(const std::string& folder,
               const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
  plat::DeleteTree(folder.substr(0, folder.size() - 1));
  plat::CreateFolder(folder);
  for (const auto& [name, bytes] : files)
    if (const size_t slash = name.rfind('/'); slash != std::string::npos)
      plat::CreateFolder(folder + name.substr(0, slash));
}

// The files written again into `folder` by as many threads as the save uses: open, write,
// (fsync,) close.
void PlainParallelWrite(const std::string& folder,
                        const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
                        bool sync) {
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t j; (j = next.fetch_add(1)) < files.size();) {
      const int fd = ::open((folder + files[j].first).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) continue;
      const std::vector<uint8_t>& b = files[j].second;
      for (size_t done = 0; done < b.size();) {
        const ssize_t n = ::write(fd, b.data() + done, b.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      if (sync) ::fsync(fd);
      ::close(fd);
    }
  };
  const size_t threads =
      ExportWorkerCount(files.size(), 1024, 600, std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
}

void BM_SaveProject(benchmark::State& state) {
  EnsureForms();
  Quiet quiet;
  const uint32_t format = static_cast<uint32_t>(state.range(0));
  const std::string project = Root() + "save" + std::to_string(format) + "/";
  MakeProject(project + "Tarn_Set/", format, kSavePages, kSaveControls);
  if (!MainForm->SaveCurrentProject()) state.SkipWithError("save failed");
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  CollectFiles(project, "", &files);
  const std::string copy = Root() + "plain" + std::to_string(format) + "/";
  double save = 0, plain = 0, plainSync = 0;
  for (auto _ : state) {
    ResetSources();
    const double s = Seconds([] {
      if (!MainForm->SaveCurrentProject()) std::abort();
    });
    // What the save replaced is freed on a worker after it; the baselines do not share the disk
    // with that.
    plat::WaitForLateRemovals();
    ClearCopy(copy, files);
    plain += Seconds([&] { PlainParallelWrite(copy, files, false); });
    ClearCopy(copy, files);
    plainSync += Seconds([&] { PlainParallelWrite(copy, files, true); });
    save += s;
    state.SetIterationTime(s);
  }
  state.SetItemsProcessed(state.iterations() * kSavePages);
  const double n = static_cast<double>(state.iterations());
  benchratio::Report(state, save / n, plain / n);
  state.counters["ratio_sync"] = plainSync > 0 ? save / plainSync : 0;
  state.counters["goal"] = 2;
  state.SetLabel("goal: ratio_sync <= 2");
  plat::DeleteTree(copy.substr(0, copy.size() - 1));
  DropProject();
}
BENCHMARK(BM_SaveProject)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The file `name` of `files`.
const std::vector<uint8_t>& FileNamed(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
                                      const std::string& name) {
  static const std::vector<uint8_t> none;
  for (const auto& [n, bytes] : files)
    if (n == name) return bytes;
  return none;
}

// A save after one page of the 100-page JPEG project got another picture, against a plain
// write of what changed: that page's picture and the project file ("ratio"; "ratio_sync" with
// each file synced, as the save syncs them). Each side is the fastest of its runs.
void BM_SaveAfterPageEdit(benchmark::State& state) {
  EnsureForms();
  Quiet quiet;
  const std::string project = Root() + "edit/";
  MakeProject(project + "Tarn_Set/", 1, kSavePages, kSaveControls);
  if (!MainForm->SaveCurrentProject()) return state.SkipWithError("save failed");
  CMyPageManage* page = MainForm->PageVector[kSavePages / 2];
  benchratio::Fastest save, plain, plainSync;  // each the fastest of the runs
  int edits = 0;
  const std::string copy = Root() + "editplain/";
  for (auto _ : state) {
    // Each edit gives the page a picture the project does not hold yet.
    page->PicturePath = SourceOf(kSavePages / 2 + 1 + edits++ % 2);
    page->PictureFileName = plat::FileNameOf(page->PicturePath);
    plat::WaitForLateRemovals();
    save.Start();
    const double start = benchratio::Now();
    if (!MainForm->SaveCurrentProject()) std::abort();
    const double took = benchratio::Now() - start;
    save.Stop();
    plat::WaitForLateRemovals();
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> changed = [&] {
      std::vector<std::pair<std::string, std::vector<uint8_t>>> all, two;
      CollectFiles(project, "", &all);
      two.emplace_back("tarnuart.prj", FileNamed(all, "Tarn_Set/tarnuart.prj"));
      two.emplace_back("page.jpg", FileNamed(all, "Tarn_Set/Tarn_Pic/" + page->PictureFileName));
      return two;
    }();
    ClearCopy(copy, changed);
    plain.Start();
    PlainParallelWrite(copy, changed, false);
    plain.Stop();
    ClearCopy(copy, changed);
    plainSync.Start();
    PlainParallelWrite(copy, changed, true);
    plainSync.Stop();
    state.SetIterationTime(took);
  }
  benchratio::Report(state, save.Seconds(), plain.Seconds());
  state.counters["ratio_sync"] = save.Seconds() / plainSync.Seconds();
  state.counters["goal"] = 2;
  state.SetLabel("goal: ratio_sync <= 2");
  plat::DeleteTree(copy.substr(0, copy.size() - 1));
  DropProject();
}
BENCHMARK(BM_SaveAfterPageEdit)->Iterations(12)->UseManualTime()->Unit(benchmark::kMillisecond);

// Opens the saved project, and lets the window handle what the open posted, as its event loop
// would at once; the open must come back with every page.
double OpenSeconds(const std::string& file, int pages) {
  DropProject();
  Application->ProcessMessages();
  const double s = Seconds([&] {
    MainForm->OpenProjectFile(file);
    Application->ProcessMessages();
  });
  if (static_cast<int>(MainForm->PageVector.size()) != pages) std::abort();
  return s;
}

void BM_OpenControls(benchmark::State& state) {
  EnsureForms();
  Quiet quiet;
  const std::string full = Root() + "open256x64/Tarn_Set/", bare = Root() + "open256x0/Tarn_Set/";
  MakeProject(full, 1, kOpenPages, kOpenControls);
  if (!MainForm->SaveCurrentProject()) state.SkipWithError("save failed");
  MakeProject(bare, 1, kOpenPages, 0);
  if (!MainForm->SaveCurrentProject()) state.SkipWithError("save failed");
  double withControls = 0, without = 0;
  for (auto _ : state) {
    const double s = OpenSeconds(full + "tarnuart.prj", kOpenPages);
    without += OpenSeconds(bare + "tarnuart.prj", kOpenPages);
    withControls += s;
    state.SetIterationTime(s);
  }
  const double n = static_cast<double>(state.iterations());
  benchratio::Report(state, withControls / n, without / n);
  state.counters["goal"] = 6;
  DropProject();
}
BENCHMARK(BM_OpenControls)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OpenProject(benchmark::State& state) {
  EnsureForms();
  Quiet quiet;
  const uint32_t format = static_cast<uint32_t>(state.range(0));
  const std::string set = Root() + "open" + std::to_string(format) + "/Tarn_Set/";
  MakeProject(set, format, kSavePages, kSaveControls);
  if (!MainForm->SaveCurrentProject()) state.SkipWithError("save failed");
  for (auto _ : state) state.SetIterationTime(OpenSeconds(set + "tarnuart.prj", kSavePages));
  state.SetItemsProcessed(state.iterations() * kSavePages);
  state.SetLabel("a figure, no ratio or goal of its own");
  DropProject();
}
BENCHMARK(BM_OpenProject)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
