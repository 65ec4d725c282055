/*
 * Works out the editor's folders from the environment on the first call of EditorPaths and keeps
 * them in one shared structure that callers may change. The helpers below it read that structure
 * on each call, so a changed folder counts at once.
 */
#include "editor/context/EditorPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/fs/Fs.h"

namespace {

// An empty HOME counts as unset; the user database is asked next.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback.
std::string XdgFolder(const char* variable, const std::string& fallback) {
  if (const char* v = std::getenv(variable); v && v[0] == '/') return v;
  return fallback;
}

std::string StagingFolder() {
  // The runtime folder must also exist; otherwise the cache folder is used.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/' && plat::FolderExists(runtime))
    return plat::EnsureSlash(runtime) + "tarnus/";
  return plat::EnsureSlash(XdgFolder("XDG_CACHE_HOME", HomeFolder() + "/.cache")) + "tarnus/";
}

}  // namespace

TEditorPaths& EditorPaths() {
  // The values follow the order of the fields in TEditorPaths.
  static TEditorPaths paths{HomeFolder() + "/tarnwork", plat::CurrentDir(), plat::ProgramDir(),
                            plat::EnsureSlash(XdgFolder("XDG_CONFIG_HOME", HomeFolder() + "/.config")) + "tarnus/",
                            StagingFolder()};
  return paths;
}

std::string UserFileToRead(const std::string& name, const std::string& oldFolder) {
  const std::string own = plat::EnsureSlash(EditorPaths().configDirectory) + name;
  // With no old folder the new path is returned even if no file is there yet.
  if (plat::FileExists(own) || oldFolder.empty()) return own;
  return plat::EnsureSlash(oldFolder) + name;
}

std::string UserFileToWrite(const std::string& name) {
  const std::string folder = plat::EnsureSlash(EditorPaths().configDirectory);
  plat::CreateFolder(folder);
  return folder + name;
}

std::string EditorProgramFolder() {
  const std::string& d = EditorPaths().programDirectory;
  return d.empty() ? plat::ProgramDir() : plat::EnsureSlash(d);
}
