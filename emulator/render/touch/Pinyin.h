// Pinyin syllable to candidate characters: a fixed dictionary of finals per initial letter and one
// GBK candidate string per syllable. No state.
#pragma once

// Looks up the syllable `letters` (zero-terminated, 1..6 lowercase letters). Known syllable: its
// candidate string's bytes (lead byte first, no terminator) go into `list`, which must hold
// kPinyinListBytes, `count` = bytes / 2, result 1. Unknown: 0, list and count untouched.
int py_ime_cmp(const char* letters, char* list, int* count);

constexpr int kPinyinListBytes = 2048;
// Syllables in the dictionary (initial plus final).
int PinyinSyllableCount();
