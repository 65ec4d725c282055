#include "editor/context/EditorPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/fs/Fs.h"

namespace {

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

}  // namespace

TEditorPaths& EditorPaths() {
  static TEditorPaths paths{HomeFolder() + "/tarnwork", plat::CurrentDir(), plat::ProgramDir()};
  return paths;
}

std::string EditorProgramFolder() {
  const std::string& d = EditorPaths().programDirectory;
  return d.empty() ? plat::ProgramDir() : plat::EnsureSlash(d);
}
