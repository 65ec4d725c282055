// Every writer of a whole file, with the temporary file or the rename made to fail: the old file
// stays byte for byte and the caller reports the failure (its result, or a message naming the
// file).
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/help/FormLook.h"
#include "editor/lang/LangFiles.h"
#include "editor/mainwindow/RotatedCopy.h"
#include "editor/resources/DataInitPanel.h"
#include "editor/resources/DataTransfer.h"
#include "editor/resources/Modbusset.h"
#include "editor/resources/SaveDataForm.h"
#include "editor/resources/Setcompation.h"
#include "platform/fs/SaveFile.h"
#include "shared/fonts/FontFile.h"
#include "shared/image/ImageLibrary.h"
#include "shared/image/PageExport.h"
#include "shared/project/ProjectFile.h"
#include "shared/rules/RuleFile.h"
#include "shared/script/Assembler.h"
#include "shared/script/ScriptSource.h"
#include "shared/script/ScriptWriter.h"
#include "tests/editor/resources/DataDialogFixture.h"

namespace {

// Kept at file level because FailStep is a plain function and has no other way to learn which step
// should fail.
plat::SaveFileStep g_failing;
// An errno value makes the step fail with that error, and 0 lets it go on.
int FailStep(plat::SaveFileStep step, const char*) { return step == g_failing ? EACCES : 0; }

// Runs `write` with the step failing; gives the texts of the messages it showed (each answered
// OK), or "failed" when `write` itself said it failed and showed nothing.
std::vector<std::string> RunFailing(plat::SaveFileStep step, const std::function<bool()>& write) {
  std::vector<std::string> shown;
  TModalScript script;
  // Four answers of each kind are more than a writer should need. A second message is then
  // recorded and counted by the caller instead of finding no answer.
  for (int i = 0; i < 4; ++i) {
    script.Form([&](TForm& box) {
      shown.push_back(dynamic_cast<TVApplication&>(box).Label1->Caption());
      box.SetModalResult(mrOk);
    });
    // Writers report either through the editor's own message form or through a message request, so
    // both kinds are collected in one list.
    script.Message([&](const TMessageRequest& m) {
      shown.push_back(m.text);
      return int(mrOk);
    });
  }
  // The step is chosen before the hook goes in, and the hook comes out right after the write so
  // that later saves are not hit.
  g_failing = step;
  plat::SetSaveFileFaultHook(FailStep);
  const bool reportedFailure = !write();
  plat::SetSaveFileFaultHook(nullptr);
  // Added only when no message was shown, so a writer that shows a box and also returns false
  // counts once. A writer that does neither leaves the list empty, and the caller's check for one
  // report fails.
  if (shown.empty() && reportedFailure) shown.push_back("failed");
  return shown;
}

// Writes a small 24-bit picture and gives the path back, for the library builders that take
// picture files as input.
std::string Picture(const std::string& path) {
  plat::WriteFile(path, EncodeBmp24(MakeBitmap(4, 3, 24)));
  return path;
}

TEST(WholeFileWriters, AFailedTemporaryFileOrRenameKeepsTheOldFileAndIsReported) {
  dialogtest::EnsureFormsAndTexts();
  dialogtest::OpenProject project("whole-files");
  const std::string set = project.settings;
  const std::string res = set + "Tarn_Res/";
  ASSERT_TRUE(plat::CreateFolder(res));
  const std::string picture = Picture(set + "pic.bmp");
  std::vector<uint8_t> library;
  {
    // Builds a library with one image in memory. The record still belongs to this block after Add,
    // so it is released here.
    ImageLibraryWriter w;
    ImageRecord* rec = CreatImage(3, 2, 2);
    w.Add(*rec);
    ReleaseImage(&rec);
    library = w.Bytes();
  }
  // The input for the rotation writer, which reads this file and writes another.
  ASSERT_TRUE(plat::WriteFile(set + "source.ilib", library));

  // The dialogs live outside the table because the writers below hold references to them and press
  // their buttons several times.
  auto saveData = std::make_unique<TSaveDataForm>(nullptr);
  auto initData = std::make_unique<TDataInitPanel>(nullptr);
  auto transfer = std::make_unique<TDataTransfer>(nullptr);
  auto modbus = std::make_unique<TModbusset>(nullptr);
  auto screen = std::make_unique<TSetcompation>(nullptr);
  saveData->FormShow(saveData.get());
  // Each list dialog gets one entry first. With an empty list the save dialog only tells the user
  // so and writes nothing, and the fault would never be reached.
  saveData->Edit1->SetText("10");
  saveData->Edit3Num->SetText("1");
  saveData->Button1Click(nullptr);
  initData->Edit1->SetText("10");
  initData->RadioButton1->SetChecked(true);
  initData->Edit2->SetText("5");
  initData->Button1Click(nullptr);
  transfer->Edit1->SetText("10");
  transfer->Edit2->SetText("5");
  transfer->Button1Click(nullptr);
  modbus->Edit1->SetText("1");
  modbus->Edit2->SetText("0");
  modbus->Edit3->SetText("100");
  modbus->Edit6->SetText("0");
  modbus->Edit4->SetText("1");
  modbus->Edit5->SetText("0");
  modbus->Button1Click(nullptr);
  screen->FormShow(screen.get());

  struct Writer {
    const char* file;  // below the settings folder
    // The button handlers give no result, so their writers return true after the comma and the
    // failure has to show up as a message. The others pass on the result of the function they
    // call.
    std::function<bool()> write;  // false when it says it failed
  };
  const Writer writers[] = {
      {"tarnuart.prj",
       [&] {
         tarn::ProjectRoot* root = tarn::NewProjectRoot();
         // The page is handed to the root and not deleted here; only the root is.
         auto* page = new tarn::ProjectPage;
         tarn::SetPagePictureName(page->record, "0.jpg");
         tarn::AppendPage(root, page);
         const int r = tarn::SaveProjectFile(set + "tarnuart.prj", root);
         tarn::DeleteProjectRoot(root);
         return r == 1;
       }},
      {"Tarn_Res/TarnProcess.bin",
       [&] {
         return tarn::WriteRuleFile(res + "TarnProcess.bin", std::vector<tarn::ProcessRule>(1)) ==
                tarn::kRuleFileOk;
       }},
      {"1_song.TMK", [&] { return fonts::WriteFontLibrary(set + "1_song.TMK", 16, 16, 0, 1, nullptr); }},
      {"Tarn_Res/tarnos.tmo",
       [&] {
         // A script of a single END is enough to have something to write.
         script::ScriptLineList lines;
         script::ParseScriptSource("END\n", lines, nullptr);
         script::ScriptSymbols symbols;
         script::ScriptMessage m;
         return script::WriteCompiledScript(set, lines, symbols, &m) == script::AssembleResult::Written;
       }},
      {"Tarn_Res/tarnos.asm",
       [&] {
         script::ScriptLineList lines;
         script::ParseScriptSource("END\n", lines, nullptr);
         script::ScriptMessage m;
         return script::SaveScriptSource(set, lines, &m);
       }},
      {"turned.ilib", [&] { return RotateImageLibrary(set + "source.ilib", set + "turned.ilib", 90); }},
      {"Tarn_Res/made.ilib",
       [&] {
         LibraryBuildInput in;
         in.entries = {{"pic.bmp", picture}};
         in.settingsFolder = set;
         return SaveImageReportery(res + "made.ilib", in).written;
       }},
      {"Tarn_Res/made.ires",
       [&] {
         // The path passed is still made.ilib, but with resourceListOnly set the file written is
         // made.ires next to it.
         LibraryBuildInput in;
         in.entries = {{"pic.bmp", picture}};
         in.settingsFolder = set;
         in.resourceListOnly = true;
         return SaveImageReportery(res + "made.ilib", in).written;
       }},
      {"Tarn_Res/tarnsave.data", [&] { return saveData->Button3Click(nullptr), true; }},
      {"Tarn_Res/tarninit.data", [&] { return initData->Button3Click(nullptr), true; }},
      {"Tarn_Res/tarninit.bin", [&] { return initData->Button7Click(nullptr), true; }},
      {"Tarn_Res/tarntrans.data", [&] { return transfer->Button4Click(nullptr), true; }},
      {"Tarn_Res/tarnmodbus.data", [&] { return modbus->Button4Click(nullptr), true; }},
      {"CONFIG.txt", [&] { return screen->Button1Click(nullptr), true; }},
      {"ControlAddress.xls",
       [&] {
         // FormLook is a shared form, so its rows are cleared again before returning.
         FormLook->Rows = {{"0", "Num", "数据变量", "1000"}};
         const bool ok = FormLook->ExportToExcel();
         FormLook->Rows.clear();
         return ok;
       }},
      {"Language.ini",
       [&] {
         TLanguageList list;
         list.names = {"中文"};
         list.tags = {"Lang_cn"};
         list.chosen = 0;
         return SaveLanguageIni(set + "Language.ini", list);
       }},
  };
  // The zero byte, 0xFF and the newline would show a copy that was cut at a zero or treated as
  // text.
  const std::vector<uint8_t> old = {'o', 'l', 'd', 0, 0xFF, '\n'};
  for (const Writer& w : writers) {
    // The export chooses its own path, so the test asks the form for it and does not build it from
    // the settings folder.
    const std::string path = w.file == std::string("ControlAddress.xls") ? FormLook->ExportPath()
                                                                         : set + w.file;
    // Create fails before there is a temporary file, and Rename fails when the new contents are
    // already written beside the old file. Both must end in the same state.
    for (plat::SaveFileStep step : {plat::SaveFileStep::Create, plat::SaveFileStep::Rename}) {
      SCOPED_TRACE(std::string(w.file) + (step == plat::SaveFileStep::Create ? ", temporary file" : ", rename"));
      // Put back before each round, so every check starts from the known bytes.
      ASSERT_TRUE(plat::WriteFile(path, old));
      const std::vector<std::string> shown = RunFailing(step, w.write);
      // Exactly one report: none would be a silent failure, and two would tell the user twice.
      ASSERT_EQ(shown.size(), 1u) << testing::PrintToString(shown);
      if (shown[0] != "failed") EXPECT_NE(shown[0].find(path), std::string::npos) << shown[0];
      std::vector<uint8_t> now;
      ASSERT_TRUE(plat::ReadFile(path, now));
      EXPECT_EQ(now, old);
      // The temporary file stands in the same folder under a name made of a dot, the file's name
      // and a suffix. The list must be empty, so a failed save leaves no rest behind.
      EXPECT_EQ(plat::ListFolder(plat::FolderOf(path), "." + plat::FileNameOf(path) + ".*"),
                std::vector<std::string>{});
    }
    // Without the fault the writer replaces the file.
    RunFailing(plat::SaveFileStep(-1), w.write);
    // Step -1 matches neither Create nor Rename, so FailStep lets everything pass. That the bytes
    // change now also proves that the path above is the one this writer really writes to.
    std::vector<uint8_t> now;
    ASSERT_TRUE(plat::ReadFile(path, now));
    EXPECT_NE(now, old) << w.file;
  }
}

}  // namespace
