/*
 * Keeps one root folder and puts it before relative staged paths after converting their
 * separators; absolute paths bypass it.
 */
#include "emulator/state/EmuPaths.h"

#include "platform/fs/Fs.h"

namespace {
std::string g_root;
}

void EmuSetRoot(const std::string& folder) { g_root = folder.empty() ? std::string() : plat::EnsureSlash(folder); }

const std::string& EmuRoot() { return g_root; }

std::string EmuPath(const std::string& relative) {
  std::string p = plat::ToSlashes(relative);
  if (!p.empty() && p[0] == '/') return p;
  return g_root + p;
}
