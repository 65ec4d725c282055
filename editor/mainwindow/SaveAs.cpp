// The save-as commands: the open project written, whole, into another settings folder.
#include <limits.h>
#include <stdlib.h>
#include <strings.h>

#include "editor/context/EditorPaths.h"
#include "editor/mainwindow/ExportPagePictures.h"
#include "editor/mainwindow/MainForm.h"
#include "editor/dialogs/VApplication.h"
#include "platform/fs/Fs.h"

namespace {

std::string RealFolder(const std::string& folder) {
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

bool Inside(const std::string& path, const std::string& folder) {
  return path == folder || path.compare(0, folder.size() + 1, folder + "/") == 0;
}

// Folders that the save itself writes anew, or only during a save.
bool WrittenBySave(const std::string& name) {
  for (const char* own : {"Tarn_Pic", "Tarn_Pic1", "Tarn_Res1"})
    if (strcasecmp(name.c_str(), own) == 0) return true;
  return false;
}

// Everything of the settings folder `from` that the save does not write goes to `to`: its files
// (configuration, fonts, script) and its sub-folders (Tarn_Res with the slider list and data
// files, Tarn_Mp3, Tarn_User ...). A sub-folder holding `to` is left out, so a copy never
// copies into itself. False with the failing path in *failed.
bool CopySettingsFolder(const std::string& from, const std::string& to, std::string* failed) {
  const std::string source = RealFolder(from), target = RealFolder(to);
  if (source.empty() || target.empty() || source == target) return true;
  if (!CopyFolderFiles(source, target, failed)) return false;
  for (const std::string& name : plat::ListFolder(source, "*", true)) {
    const std::string path = source + "/" + name;
    if (name[0] == '.' || WrittenBySave(name) || !plat::FolderExists(path)) continue;
    const std::string real = RealFolder(path);
    if (real.empty() || Inside(target, real)) continue;
    if (!plat::CopyFolder(real, target + "/" + name, failed)) return false;
  }
  return true;
}

void ShowSaved(int language) {
  if (language == 1) VApplication->ShowMsg("Successful File Preservation！！", "Tips", 0);
  else VApplication->ShowMsg("文件保存成功！！", "文件保存提醒", 0);
}

void ShowCopyFailure(int language, const std::string& path) {
  if (language == 1)
    VApplication->ShowMsg("Failed to copy the project files！！\n" + path, "Tips", 0);
  else
    VApplication->ShowMsg("工程文件复制失败！！\n" + path, "文件保存提醒", 0);
}

}  // namespace

bool TMainForm::SaveProjectAs(const std::string& settingsFolder) {
  const std::string folder = plat::EnsureSlash(settingsFolder);
  if (!plat::CreateFolder(folder)) {
    ShowCopyFailure(LanguageFlag(), folder);
    return false;
  }
  std::string failed;
  if (!SettingsFolderPath.empty() && !CopySettingsFolder(SettingsFolderPath, folder, &failed)) {
    ShowCopyFailure(LanguageFlag(), failed);
    return false;
  }
  return SaveProjectInto(folder);
}

void TMainForm::ToolButton89Click(TObject*) {
  if (!ProjectRootRecord) return;
  std::string folder;
  if (!SelectDirectory("请选择文件夹另存为", EditorPaths().defaultProjectFolder, folder) ||
      folder.empty())
    return;
  if (SaveProjectAs(plat::EnsureSlash(folder) + "Tarn_Set/")) ShowSaved(LanguageFlag());
}

void TMainForm::N5Click(TObject*) {
  std::string folder;
  if (!SelectDirectory("请选择文件夹另存为", EditorPaths().defaultProjectFolder, folder)) return;
  if (!ProjectRootRecord || folder.empty()) return;
  if (SaveProjectAs(plat::EnsureSlash(folder))) ShowSaved(LanguageFlag());
}
