// Save and open of a 100-page project of 1024x600 JPEG pages with five controls each, in each
// page picture format (0 24-bit BMP, 1 JPEG, 2 RGB565 BMP).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "editor/mainwindow/EditorForms.h"
#include "editor/context/EditorPaths.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/dialogs/VApplication.h"
#include "editor/project/MyImage.h"
#include "editor/project/PageManage.h"
#include "editor/resources/LoadLibra.h"
#include "platform/fs/Fs.h"
#include "platform/vcl/Vcl.h"
#include "shared/image/PageExport.h"

namespace {

constexpr int kPages = 100;

// Answers every message box with its first button.
class Quiet : public TModalScript {
 public:
  void RunForm(TForm& form) override {
    if (&form == VApplication) Form([](TForm&) { VApplication->Button1->Click(); });
    TModalScript::RunForm(form);
  }
};

const std::string& Root() {
  static const std::string root = [] {
    char pattern[] = "/tmp/tarn-saveopen-bench-XXXXXX";
    std::string dir = mkdtemp(pattern) ? pattern : "";
    if (!dir.empty()) atexit([] { plat::DeleteTree(Root()); });
    return dir + "/";
  }();
  return root;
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
    for (int n = 0; n < kPages; ++n) {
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

// The project in the main window, its pages on the sources.
void MakeProject(const std::string& set, uint32_t format) {
  DropProject();
  plat::DeleteTree(set);
  plat::CreateFolder(set);
  ProjectRootRecord = tarn::NewProjectRoot();
  ProjectRootRecord->record.screenWidth = 1024;
  ProjectRootRecord->record.screenHeight = 600;
  ProjectRootRecord->record.imageFormat = format;
  MainForm->SettingsFolderPath = set;
  MainForm->ProjectFilePath = set + "tarnuart.prj";
  for (int n = 0; n < kPages; ++n) {
    auto* page = new CMyPageManage;
    page->PicturePath = Root() + "src/page" + std::to_string(n) + ".jpg";
    page->PictureFileName = plat::FileNameOf(page->PicturePath);
    MainForm->PageVector.push_back(page);
    MainForm->CurrentPageIndex = n;
    for (int k = 0; k < 5; ++k) {
      const int x = 20 + k * 150;
      TMyImage* c = MainForm->NewImage4Form(
          k % 2 ? u"Touch" : u"Show", k % 2 ? 0xFE0F : 0x5A10, x, 40, x + 100, 90, nullptr);
      c->Hide();
    }
  }
}

void ResetSources() {
  for (int n = 0; n < kPages; ++n) {
    CMyPageManage* page = MainForm->PageVector[static_cast<size_t>(n)];
    page->PicturePath = Root() + "src/page" + std::to_string(n) + ".jpg";
    page->PictureFileName = plat::FileNameOf(page->PicturePath);
  }
}

void BM_SaveProject(benchmark::State& state) {
  EnsureForms();
  Quiet quiet;
  const uint32_t format = static_cast<uint32_t>(state.range(0));
  MakeProject(Root() + "save" + std::to_string(format) + "/Tarn_Set/", format);
  for (auto _ : state) {
    state.PauseTiming();
    ResetSources();
    state.ResumeTiming();
    if (!MainForm->SaveCurrentProject()) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations() * kPages);
  DropProject();
}
BENCHMARK(BM_SaveProject)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_OpenProject(benchmark::State& state) {
  EnsureForms();
  Quiet quiet;
  const uint32_t format = static_cast<uint32_t>(state.range(0));
  const std::string set = Root() + "open" + std::to_string(format) + "/Tarn_Set/";
  MakeProject(set, format);
  if (!MainForm->SaveCurrentProject()) state.SkipWithError("save failed");
  for (auto _ : state) {
    state.PauseTiming();
    DropProject();
    state.ResumeTiming();
    MainForm->OpenProjectFile(set + "tarnuart.prj");
    if (MainForm->PageVector.size() != kPages) state.SkipWithError("open failed");
  }
  state.SetItemsProcessed(state.iterations() * kPages);
  DropProject();
}
BENCHMARK(BM_OpenProject)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
