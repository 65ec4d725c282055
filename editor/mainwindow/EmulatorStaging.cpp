// The run-emulator command: the project copied, in the form the emulator reads, into
// tmpEmu/Tarn_Set of the user's staging folder, and the emulator started there. The emulator's
// process id is kept in a file beside tmpEmu, so a later editor can stop one left running.
#include "editor/mainwindow/EmulatorStaging.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "editor/context/EditorPaths.h"
#include "editor/mainwindow/ExportPagePictures.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/dialogs/VApplication.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"

namespace {

std::string NoSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

void RemoveFolder(const std::string& folder) { ::rmdir(NoSlash(folder).c_str()); }

}  // namespace

void ClearEmulatorFolder(const std::string& folder) {
  const std::string real = plat::ResolvePath(NoSlash(folder));
  if (real.empty() || !plat::FolderExists(real)) return;
  const std::string f = plat::EnsureSlash(real);
  for (const char* sub : {"Tarn_Pic", "Tarn_Res"}) {
    const std::string path = plat::ResolvePath(f + sub);
    if (path.empty()) continue;
    DeleteFolderTree(path);
    RemoveFolder(path);
  }
  DeleteFolderTree(f);
  RemoveFolder(f);
}

std::string EmulatorProgramPath() {
  for (const std::string& folder : {EditorPaths().programDirectory, EditorPaths().currentDirectory}) {
    if (folder.empty()) continue;
    const std::string path = plat::EnsureSlash(folder) + "TarnusEmulator";
    if (::access(path.c_str(), X_OK) == 0 && plat::FileExists(path)) return path;
  }
  return "";
}

std::string EmulatorWorkFolder() { return plat::EnsureSlash(EditorPaths().stagingDirectory); }

std::string EmulatorPidFile() { return EmulatorWorkFolder() + "TarnusEmulator.pid"; }

void StopLeftEmulator() {
  std::vector<uint8_t> bytes;
  const std::string file = EmulatorPidFile();
  // A process id takes a few bytes: a longer file is not the editor's and is not read.
  if (plat::ReadFileAtMost(file, 32, bytes) != plat::ReadLimit::kRead) {
    plat::DeleteFile(file);
    return;
  }
  const std::string text(bytes.begin(), bytes.end());
  char* end = nullptr;
  const long pid = std::strtol(text.c_str(), &end, 10);
  const std::string program = EmulatorProgramPath();
  // Only the emulator program running in this staging folder is stopped: a process id read back
  // from a file may meanwhile name another program.
  if (pid > 0 && pid < (1L << 30) && !program.empty())
    plat::StopProgramRunningAs(int(pid), program, EmulatorWorkFolder(), 3000);
  plat::DeleteFile(file);
}

void StopStartedEmulator(int pid) {
  if (plat::ChildRunning(pid)) plat::StopChild(pid, 3000);
  plat::DeleteFile(EmulatorPidFile());
}

void TMainForm::ToolButton95Click(TObject*) {
  if (!ProjectRootRecord) return;
  StopLeftEmulator();
  // The staging folder is the running emulator's: it is stopped before the folder is rebuilt.
  if (plat::ChildRunning(EmulatorPid)) {
    plat::StopChild(EmulatorPid, 3000);
    if (LanguageFlag() == 1)
      VApplication->ShowMsg("The emulator that was running has been closed; it starts again with "
                            "the project as it is now.",
                            "Tips", 0);
    else
      VApplication->ShowMsg("正在运行的模拟器已关闭，将按当前工程重新启动。", "提醒", 0);
  }
  EmulatorPid = -1;
  const std::string current = EmulatorWorkFolder();
  plat::CreateFolder(current);
  const std::string stagingRoot = current + "tmpEmu/";
  ClearEmulatorFolder(stagingRoot);
  plat::CreateFolder(stagingRoot);
  const std::string staging = stagingRoot + "Tarn_Set/";
  ClearEmulatorFolder(staging);
  plat::CreateFolder(staging);

  // A picture that cannot be staged ends the command (its message is shown): the emulator is
  // not started on a half-made folder.
  if (ExportPagePictures(staging, 0) < 0) return;
  const std::string project = SettingsFolderPath;
  if (plat::FileExists(project + "CONFIG.txt"))
    plat::CopyFile(project + "CONFIG.txt", staging + "CONFIG.txt", false);
  if (plat::FolderExists(staging + "Tarn_Res")) DeleteFolderTree(staging + "Tarn_Res");
  else plat::CreateFolder(staging + "Tarn_Res");
  CopyFolderFiles(project + "Tarn_Res", staging + "Tarn_Res");
  // The song, user and data-file folders the emulator reads from the staged copy.
  for (const char* folder : {"Tarn_Mp3", "Tarn_User", "Tarn_Files"}) {
    const std::string from = plat::ResolvePath(project + folder);
    if (!from.empty() && plat::FolderExists(from)) plat::CopyFolder(from, staging + folder);
  }
  for (const char* pattern : {"*.DZK", "*.TMK"})
    for (const std::string& name : plat::ListFolder(project, pattern))
      plat::CopyFile(project + name, staging + name, true);

  if (!WriteProjectRecords(this, staging + "Tarnuart.prj")) return;

  const std::string program = EmulatorProgramPath();
  if (program.empty()) return;
  EmulatorPid = plat::StartProgramIn(program, current);
  if (EmulatorPid > 0) {
    const std::string pid = std::to_string(EmulatorPid) + "\n";
    plat::WriteFile(EmulatorPidFile(), pid.data(), pid.size());
  }
}
