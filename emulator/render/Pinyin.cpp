// The pinyin dictionary: finals per initial in a fixed order, each with its candidate string.
#include "emulator/render/Pinyin.h"

#include <cstdio>
#include <cstring>

namespace {

// One row of an initial's table. A syllable is split after its first letter, so "ang" is looked up
// as initial a with final "ng", and "chuang" as initial c with final "huang".
struct Final {
  // The padding takes part in the match: py_ime_cmp compares all 5 bytes with a space-padded key.
  // A row written as "a" instead of "a    " would hold zeros after the letter and would not be
  // found for typed letters.
  char final[6];           // 5 characters, space padded
  // The length is taken with strlen, so the string may hold no zero byte before its end, and it
  // must consist of whole two-byte codes for the count n / 2 to be right.
  const char* candidates;  // GBK double-byte codes, zero-terminated
};

// Candidate strings are filled for the syllables a, ang, ran and reng; the other syllables are
// known and offer no characters until their strings are supplied.
constexpr Final k_a[] = {
    {"     ", "\xB0\xA1\xB0\xA2\xBA\xC7\xDF\xB9\xE0\xC4\xEB\xE7\xEF\xB9"},
    {"i    ", ""},
    {"n    ", ""},
    {"ng   ", "\xB0\xBA\xB0\xB9\xB0\xBB\xD1\xF6\x85\x6E\x8C\xEC\x95\x6E\x96\x8B\xE1\x5A\xE1\x6C\xF3\x61"},
    {"o    ", ""},
};
constexpr Final k_b[] = {
    {"a    ", ""},
    {"ai   ", ""},
    {"an   ", ""},
    {"ang  ", ""},
    {"ao   ", ""},
    {"ei   ", ""},
    {"en   ", ""},
    {"eng  ", ""},
    {"i    ", ""},
    {"ian  ", ""},
    {"iao  ", ""},
    {"ie   ", ""},
    {"in   ", ""},
    {"ing  ", ""},
    {"o    ", ""},
    {"u    ", ""},
};
// There is no separate initial for ch, nor for sh and zh in their tables: the h opens the final,
// so "chi" is found here as "hi   ".
constexpr Final k_c[] = {
    {"a    ", ""},
    {"ai   ", ""},
    {"an   ", ""},
    {"ang  ", ""},
    {"ao   ", ""},
    {"e    ", ""},
    {"en   ", ""},
    {"eng  ", ""},
    {"ha   ", ""},
    {"hai  ", ""},
    {"han  ", ""},
    {"hang ", ""},
    {"hao  ", ""},
    {"he   ", ""},
    {"hen  ", ""},
    {"heng ", ""},
    {"hi   ", ""},
    {"hong ", ""},
    {"hou  ", ""},
    {"hu   ", ""},
    {"huai ", ""},
    {"huan ", ""},
    {"huang", ""},
    {"hui  ", ""},
    {"hun  ", ""},
    {"huo  ", ""},
    {"i    ", ""},
    {"ong  ", ""},
    {"ou   ", ""},
    {"u    ", ""},
    {"uan  ", ""},
    {"ui   ", ""},
    {"un   ", ""},
    {"uo   ", ""},
};
constexpr Final k_d[] = {
    {"a    ", ""},
    {"ai   ", ""},
    {"an   ", ""},
    {"ang  ", ""},
    {"ao   ", ""},
    {"e    ", ""},
    {"eng  ", ""},
    {"i    ", ""},
    {"ian  ", ""},
    {"iao  ", ""},
    {"ie   ", ""},
    {"ing  ", ""},
    {"iu   ", ""},
    {"ong  ", ""},
    {"ou   ", ""},
    {"u    ", ""},
    {"uan  ", ""},
    {"ui   ", ""},
    {"un   ", ""},
    {"uo   ", ""},
};
// The blank final is the syllable "e" typed alone. The tables for a and o have such a row too; for
// the other initials a lone letter finds nothing.
constexpr Final k_e[] = {
    {"     ", ""},
    {"n    ", ""},
    {"r    ", ""},
};
constexpr Final k_f[] = {
    {"a    ", ""},
    {"an   ", ""},
    {"ang  ", ""},
    {"ei   ", ""},
    {"en   ", ""},
    {"eng  ", ""},
    {"o    ", ""},
    {"ou   ", ""},
    {"u    ", ""},
};
constexpr Final k_g[] = {
    {"a    ", ""},
    {"ai   ", ""},
    {"an   ", ""},
    {"ang  ", ""},
    {"ao   ", ""},
    {"e    ", ""},
    {"ei   ", ""},
    {"en   ", ""},
    {"eng  ", ""},
    {"ong  ", ""},
    {"ou   ", ""},
    {"u    ", ""},
    {"ua   ", ""},
    {"uai  ", ""},
    {"uan  ", ""},
    {"uang ", ""},
    {"ui   ", ""},
    {"un   ", ""},
    {"uo   ", ""},
};
constexpr Final k_h[] = {
    {"a    ", ""},
    {"ai   ", ""},
    {"an   ", ""},
    {"ang  ", ""},
    {"ao   ", ""},
    {"e    ", ""},
    {"ei   ", ""},
    {"en   ", ""},
    {"eng  ", ""},
    {"ong  ", ""},
    {"ou   ", ""},
    {"u    ", ""},
    {"ua   ", ""},
    {"uai  ", ""},
    {"uan  ", ""},
    {"uang ", ""},
    {"ui   ", ""},
    {"un   ", ""},
    {"uo   ", ""},
};
constexpr Final k_j[] = {
    {"i    ", ""},
    {"ia   ", ""},
    {"ian  ", ""},
    {"iang ", ""},
    {"iao  ", ""},
    {"ie   ", ""},
    {"in   ", ""},
    {"ing  ", ""},
    {"iong ", ""},
    {"iu   ", ""},
    {"u    ", ""},
    {"uan  ", ""},
    {"ue   ", ""},
    {"un   ", ""},
};
constexpr Final k_k[] = {
    {"a    ", ""},
    {"ai   ", ""},
    {"an   ", ""},
    {"ang  ", ""},
    {"ao   ", ""},
    {"e    ", ""},
    {"en   ", ""},
    {"eng  ", ""},
    {"ong  ", ""},
    {"ou   ", ""},
    {"u    ", ""},
    {"ua   ", ""},
    {"uai  ", ""},
    {"uan  ", ""},
    {"uang ", ""},
    {"ui   ", ""},
    {"un   ", ""},
    {"uo   ", ""},
};
// The row "v" serves the typed form "lv", which is a different syllable from "lu" and needs its
// own row. The table for n does the same.
constexpr Final k_l[] = {
    {"a    ", ""},
    {"ai   ", ""},
    {"an   ", ""},
    {"ang  ", ""},
    {"ao   ", ""},
    {"e    ", ""},
    {"ei   ", ""},
    {"eng  ", ""},
    {"i    ", ""},
    {"ian  ", ""},
    {"iang ", ""},
    {"iao  ", ""},
    {"ie   ", ""},
    {"in   ", ""},
    {"ing  ", ""},
    {"iu   ", ""},
    {"ong  ", ""},
    {"ou   ", ""},
    {"u    ", ""},
    {"uan  ", ""},
    {"ue   ", ""},
    {"un   ", ""},
    {"uo   ", ""},
    {"v    ", ""},
};
constexpr Final k_m[] = {
    {"a    ", ""},
    {"ai   ", ""},
    {"an   ", ""},
    {"ang  ", ""},
    {"ao   ", ""},
    {"e    ", ""},
    {"ei   ", ""},
    {"en   ", ""},
    {"eng  ", ""},
    {"i    ", ""},
    {"ian  ", ""},
    {"iao  ", ""},
    {"ie   ", ""},
    {"in   ", ""},
    {"ing  ", ""},
    {"iu   ", ""},
    {"o    ", ""},
    {"ou   ", ""},
    {"u    ", ""},
};
constexpr Final k_n[] = {
    {"a    ", ""},
    {"ai   ", ""},
    {"an   ", ""},
    {"ang  ", ""},
    {"ao   ", ""},
    {"e    ", ""},
    {"ei   ", ""},
    {"en   ", ""},
    {"eng  ", ""},
    {"i    ", ""},
    {"ian  ", ""},
    {"iang ", ""},
    {"iao  ", ""},
    {"ie   ", ""},
    {"in   ", ""},
    {"ing  ", ""},
    {"iu   ", ""},
    {"ong  ", ""},
    {"u    ", ""},
    {"uan  ", ""},
    {"ue   ", ""},
    {"uo   ", ""},
    {"v    ", ""},
};
constexpr Final k_o[] = {
    {"     ", ""},
    {"u    ", ""},
};
constexpr Final k_p[] = {
    {"a    ", ""},
    {"ai   ", ""},
    {"an   ", ""},
    {"ang  ", ""},
    {"ao   ", ""},
    {"ei   ", ""},
    {"en   ", ""},
    {"eng  ", ""},
    {"i    ", ""},
    {"ian  ", ""},
    {"iao  ", ""},
    {"ie   ", ""},
    {"in   ", ""},
    {"ing  ", ""},
    {"o    ", ""},
    {"ou   ", ""},
    {"u    ", ""},
};
constexpr Final k_q[] = {
    {"i    ", ""},
    {"ia   ", ""},
    {"ian  ", ""},
    {"iang ", ""},
    {"iao  ", ""},
    {"ie   ", ""},
    {"in   ", ""},
    {"ing  ", ""},
    {"iong ", ""},
    {"iu   ", ""},
    {"u    ", ""},
    {"uan  ", ""},
    {"ue   ", ""},
    {"un   ", ""},
};
// "ran" matches the first row, whose 54 bytes give a count of 27; "reng" has 4 bytes and gives 2.
constexpr Final k_r[] = {
    {"an   ", "\xC8\xBE\xC8\xBC\xC8\xBB\xC8\xBD\xF7\xD7\xDC\xDB\xF2\xC5\x83\xD1\x85\x6D\x85\xDF\x87\x59\x8A\x98\x8B\x76\x96\xB9\x99\x4C\x9F\xDF\xAB\x7A\xBF\x91\xC3\x56\xC5\x6A\xC9\x47\xCD\x63\xD0\x80\xD0\x85\xD0\x99\xDB\x9C\xF3\x86"},
    {"ang  ", ""},
    {"ao   ", ""},
    {"e    ", ""},
    {"en   ", ""},
    {"eng  ", "\xC8\xD3\xC8\xD4"},
    {"i    ", ""},
    {"ong  ", ""},
    {"ou   ", ""},
    {"u    ", ""},
    {"uan  ", ""},
    {"ui   ", ""},
    {"un   ", ""},
    {"uo   ", ""},
};
constexpr Final k_s[] = {
    {"a    ", ""},
    {"ai   ", ""},
    {"an   ", ""},
    {"ang  ", ""},
    {"ao   ", ""},
    {"e    ", ""},
    {"en   ", ""},
    {"eng  ", ""},
    {"ha   ", ""},
    {"hai  ", ""},
    {"han  ", ""},
    {"hang ", ""},
    {"hao  ", ""},
    {"he   ", ""},
    {"hen  ", ""},
    {"heng ", ""},
    {"hi   ", ""},
    {"hou  ", ""},
    {"hu   ", ""},
    {"hua  ", ""},
    {"huai ", ""},
    {"huan ", ""},
    {"huang", ""},
    {"hui  ", ""},
    {"hun  ", ""},
    {"huo  ", ""},
    {"i    ", ""},
    {"ong  ", ""},
    {"ou   ", ""},
    {"u    ", ""},
    {"uan  ", ""},
    {"ui   ", ""},
    {"un   ", ""},
    {"uo   ", ""},
};
constexpr Final k_t[] = {
    {"a    ", ""},
    {"ai   ", ""},
    {"an   ", ""},
    {"ang  ", ""},
    {"ao   ", ""},
    {"e    ", ""},
    {"eng  ", ""},
    {"i    ", ""},
    {"ian  ", ""},
    {"iao  ", ""},
    {"ie   ", ""},
    {"ing  ", ""},
    {"ong  ", ""},
    {"ou   ", ""},
    {"u    ", ""},
    {"uan  ", ""},
    {"ui   ", ""},
    {"un   ", ""},
    {"uo   ", ""},
};
constexpr Final k_w[] = {
    {"a    ", ""},
    {"ai   ", ""},
    {"an   ", ""},
    {"ang  ", ""},
    {"ei   ", ""},
    {"en   ", ""},
    {"eng  ", ""},
    {"o    ", ""},
    {"u    ", ""},
};
constexpr Final k_x[] = {
    {"i    ", ""},
    {"ia   ", ""},
    {"ian  ", ""},
    {"iang ", ""},
    {"iao  ", ""},
    {"ie   ", ""},
    {"in   ", ""},
    {"ing  ", ""},
    {"iong ", ""},
    {"iu   ", ""},
    {"u    ", ""},
    {"uan  ", ""},
    {"ue   ", ""},
    {"un   ", ""},
};
constexpr Final k_y[] = {
    {"a    ", ""},
    {"an   ", ""},
    {"ang  ", ""},
    {"ao   ", ""},
    {"e    ", ""},
    {"i    ", ""},
    {"in   ", ""},
    {"ing  ", ""},
    {"o    ", ""},
    {"ong  ", ""},
    {"ou   ", ""},
    {"u    ", ""},
    {"uan  ", ""},
    {"ue   ", ""},
    {"un   ", ""},
};
// "zhuang" is the longest kind of entry here: one initial and a final that fills all 5 characters
// with no padding. This is where the limit of 6 typed letters comes from.
constexpr Final k_z[] = {
    {"a    ", ""},
    {"ai   ", ""},
    {"an   ", ""},
    {"ang  ", ""},
    {"ao   ", ""},
    {"e    ", ""},
    {"ei   ", ""},
    {"en   ", ""},
    {"eng  ", ""},
    {"ha   ", ""},
    {"hai  ", ""},
    {"han  ", ""},
    {"hang ", ""},
    {"hao  ", ""},
    {"he   ", ""},
    {"hen  ", ""},
    {"heng ", ""},
    {"hi   ", ""},
    {"hong ", ""},
    {"hou  ", ""},
    {"hu   ", ""},
    {"hua  ", ""},
    {"huai ", ""},
    {"huan ", ""},
    {"huang", ""},
    {"hui  ", ""},
    {"hun  ", ""},
    {"huo  ", ""},
    {"i    ", ""},
    {"ong  ", ""},
    {"ou   ", ""},
    {"u    ", ""},
    {"uan  ", ""},
    {"ui   ", ""},
    {"un   ", ""},
    {"uo   ", ""},
};

// Ties a first letter to its table of finals. The tables differ in length, so the count has to
// travel with the pointer.
struct Initial {
  char letter;
  const Final* finals;
  int count;
};

// Builds a row from the letter alone: for b, #c[0] is the character 'b', k_##c is k_b and the
// count is 16. The sizeof division works because k_b is an array here and not a pointer, so adding
// a final updates the count by itself.
#define TARN_INITIAL(c) {#c[0], k_##c, int(sizeof k_##c / sizeof k_##c[0])}
// A new table is reachable only once its letter is listed here. Each letter appears once, which
// lets the lookup stop after the first matching initial. There are no rows for i, u and v.
constexpr Initial kInitials[] = {
    TARN_INITIAL(a),
    TARN_INITIAL(b),
    TARN_INITIAL(c),
    TARN_INITIAL(d),
    TARN_INITIAL(e),
    TARN_INITIAL(f),
    TARN_INITIAL(g),
    TARN_INITIAL(h),
    TARN_INITIAL(j),
    TARN_INITIAL(k),
    TARN_INITIAL(l),
    TARN_INITIAL(m),
    TARN_INITIAL(n),
    TARN_INITIAL(o),
    TARN_INITIAL(p),
    TARN_INITIAL(q),
    TARN_INITIAL(r),
    TARN_INITIAL(s),
    TARN_INITIAL(t),
    TARN_INITIAL(w),
    TARN_INITIAL(x),
    TARN_INITIAL(y),
    TARN_INITIAL(z),
};
#undef TARN_INITIAL

}  // namespace

// Looks up one complete syllable and copies its candidates to list. Returns 1 on a match, even if
// the candidate string is empty and *count becomes 0. On a return of 0, list and *count keep their
// old contents, so callers must test the result first. The text in letters must end in zero or
// have 8 readable bytes, and list needs room for kPinyinListBytes - 1 bytes.
int py_ime_cmp(const char* letters, char* list, int* count) {
  if (letters == nullptr || list == nullptr || count == nullptr) return 0;
  char key[8];
  // Spaces stand in for the letters not typed, so "an" becomes 'a', 'n' and six spaces, and key +
  // 1 equals the row "n    ". Empty input leaves a space in key[0], which matches no initial.
  std::memset(key, ' ', sizeof key);
  for (int i = 0; i < 8 && letters[i] != 0; ++i) key[i] = letters[i];
  const size_t typed = strnlen(letters, 8);
  std::printf("py_ime_cmp: %c\n", key[0]);
  // Only key[1] to key[5] are compared below. Without this check a seventh letter would be ignored
  // and "zhuangx" would match "zhuang".
  if (typed > 6) return 0;
  for (const Initial& in : kInitials) {
    if (in.letter != key[0]) continue;
    for (int i = 0; i < in.count; ++i) {
      // The match is exact and case-sensitive, not by prefix: "zhua" finds the row "hua  " and not
      // "huang". Finals are unique within a table, so the row order affects only the index printed
      // below.
      if (std::memcmp(key + 1, in.finals[i].final, 5) != 0) continue;
      if (in.letter == 'a' || in.letter == 'f' || in.letter == 'g') std::printf("py_i==%d\n", i);
      size_t n = std::strlen(in.finals[i].candidates);
      // Keeps the copy below kPinyinListBytes; candidates beyond that are dropped from the end. No
      // terminating zero is copied, so the valid part of list is its first *count * 2 bytes. For
      // "ang", 22 bytes give a count of 11.
      if (n >= size_t(kPinyinListBytes)) n = kPinyinListBytes - 1;
      std::memcpy(list, in.finals[i].candidates, n);
      *count = int(n / 2);
      if (in.letter == 'a') std::printf("HZ NUMBER=%d\n", *count);
      return 1;
    }
    // The initial was found but has no such final, and no later row can have the same letter.
    return 0;
  }
  // Reached when the first character has no table, such as i, a capital letter or a digit.
  return 0;
}

// Counts table rows, whether or not their candidate strings are filled. With the present tables
// the sum is 397.
int PinyinSyllableCount() {
  int n = 0;
  for (const Initial& in : kInitials) n += in.count;
  return n;
}
