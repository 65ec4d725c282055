// A TrueType font of this machine for the rendering tests; empty when none is installed.
#pragma once
#include <sys/stat.h>

#include <string>

inline std::string TestFontPath() {
  static const char* const kCandidates[] = {
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
      "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
  };
  struct stat st;
  for (const char* p : kCandidates)
    if (stat(p, &st) == 0) return p;
  return {};
}

inline std::string LatinFontPath() {
  static const char* const kCandidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
  };
  struct stat st;
  for (const char* p : kCandidates)
    if (stat(p, &st) == 0) return p;
  return {};
}
