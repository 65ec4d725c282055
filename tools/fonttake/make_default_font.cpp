// Build step: makes the default font 0_tarn.DZK from a TrueType font.
//   tarnMakeDefaultFont <font.ttf|.ttc> <out 0_tarn.DZK>
#include <cstdio>
#include <string>

#include "tools/fonttake/DefaultFont.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <TrueType font> <output file>\n", argv[0]);
    return 2;
  }
  std::string error;
  if (!fonttake::MakeDefaultFont(argv[1], argv[2], &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 1;
  }
  return 0;
}
