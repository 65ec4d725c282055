// Pinyin lookup over the generated dictionary (PinyinTable.cpp).
#include "emulator/render/touch/Pinyin.h"
#include "platform/console/Console.h"

#include <cstdio>
#include <cstring>

#include "emulator/render/touch/PinyinTable.h"

// Finds the candidates for a typed syllable in two steps, first the block of its initial letter,
// then the final within it, and counts the syllables held.
int py_ime_cmp(const char* letters, char* list, int* count) {
  if (letters == nullptr || list == nullptr || count == nullptr) return 0;
  char key[8];
  // Finals are compared over five bytes, so short ones need the space padding: ba is looked up as
  // b plus a and four spaces.
  std::memset(key, ' ', sizeof key);
  for (int i = 0; i < 8 && letters[i] != 0; ++i) key[i] = letters[i];
  const size_t typed = strnlen(letters, 8);
  ConsolePrintf("py_ime_cmp: %c\n", key[0]);
  // The comparison sees six letters at most, so a longer text could otherwise match by its
  // beginning.
  if (typed > 6) return 0;
  for (const PinyinInitial& in : kPinyinInitials) {
    if (in.letter != key[0]) continue;
    for (int i = 0; i < in.count; ++i) {
      if (std::memcmp(key + 1, in.finals[i].final, 5) != 0) continue;
      if (in.letter == 'a' || in.letter == 'f' || in.letter == 'g') ConsolePrintf("py_i==%d\n", i);
      size_t n = std::strlen(in.finals[i].candidates);
      if (n >= size_t(kPinyinListBytes)) n = kPinyinListBytes - 1;
      std::memcpy(list, in.finals[i].candidates, n);
      *count = int(n / 2);
      if (in.letter == 'a') ConsolePrintf("HZ NUMBER=%d\n", *count);
      return 1;
    }
    return 0;
  }
  return 0;
}

int PinyinSyllableCount() {
  int n = 0;
  for (const PinyinInitial& in : kPinyinInitials) n += in.count;
  return n;
}
