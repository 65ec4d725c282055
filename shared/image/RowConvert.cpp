/*
 * Packs rows of pixels into RGB565 with a plain loop or with SSSE3 or AVX2 code. Each variant is a
 * class template over pixel layout and byte order, and MakeTable lists its six instances in a
 * table indexed by the two enums. RowToRgb565 chooses a table by processor on its first call and
 * keeps it. Within a row the work cascades: AVX2 takes full blocks, SSSE3 takes what is left, and
 * the plain loop finishes the tail, so no block reads or writes past the row.
 */
#include "shared/image/RowConvert.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TARN_ROW_X86 1
#endif

namespace {

using RowFn = void (*)(const uint8_t* in, uint8_t* out, int width);

// Where each channel lies in a source pixel.
template <RowPixels P>
struct Layout {
  static constexpr int kStep = P == RowPixels::kBgr24 ? 3 : 4;
  static constexpr int kRed = P == RowPixels::kRgbx32 ? 0 : 2;
  static constexpr int kGreen = 1;
  static constexpr int kBlue = P == RowPixels::kRgbx32 ? 2 : 0;
};

template <RowPixels P, Rgb565Bytes B>
struct Plain {
  static void Run(const uint8_t* in, uint8_t* out, int width) {
    using L = Layout<P>;
    constexpr int kLow = B == Rgb565Bytes::kLowFirst ? 0 : 1;
    for (int x = 0; x < width; ++x, in += L::kStep, out += 2) {
      const uint8_t r = in[L::kRed], g = in[L::kGreen], b = in[L::kBlue];
      // Green is split over both bytes: its middle three bits go on top of the low byte, its upper
      // three to the bottom of the high byte. Red 200, green 100, blue 50 give low 0x20 | 0x06 =
      // 0x26 and high 0xC8 | 0x03 = 0xCB, the word 0xCB26.
      out[kLow] = uint8_t(((g & 0x1C) << 3) | (b >> 3));
      out[1 - kLow] = uint8_t((r & 0xF8) | (g >> 5));
    }
  }
};

// One conversion per pixel layout and byte order.
struct Table {
  RowFn fn[3][2];
};

template <template <RowPixels, Rgb565Bytes> class K>
constexpr Table MakeTable() {
  using enum RowPixels;
  using enum Rgb565Bytes;
  // Rows follow the order of RowPixels and columns that of Rgb565Bytes, because callers index with
  // the enum values. A change to either enum must be matched here.
  return {{{K<kBgr24, kLowFirst>::Run, K<kBgr24, kHighFirst>::Run},
           {K<kBgrx32, kLowFirst>::Run, K<kBgrx32, kHighFirst>::Run},
           {K<kRgbx32, kLowFirst>::Run, K<kRgbx32, kHighFirst>::Run}}};
}

constexpr Table kPlain = MakeTable<Plain>();

#ifdef TARN_ROW_X86

// pshufb masks that gather byte `c` of sixteen 3-byte pixels out of the `part`-th 16 bytes of
// their 48 (lanes whose byte lies in another part are zeroed).
struct Gather3Masks {
  alignas(16) int8_t m[3][3][16];
};
constexpr Gather3Masks MakeGather3Masks() {
  Gather3Masks t{};
  for (int c = 0; c < 3; ++c)
    for (int part = 0; part < 3; ++part)
      for (int i = 0; i < 16; ++i) {
        const int at = 3 * i + c;
        // An index with its top bit set makes pshufb write zero. Channel 2 of pixel 5 is byte 17,
        // so part 1 holds index 1 for it and parts 0 and 2 hold -128.
        t.m[c][part][i] = static_cast<int8_t>(at / 16 == part ? at % 16 : -128);
      }
  return t;
}
constexpr Gather3Masks kGather3 = MakeGather3Masks();

// These attributes allow the instructions in single functions without enabling them for the whole
// build. Such a function may run only after the matching processor check.
#define TARN_SSSE3 __attribute__((target("ssse3")))
#define TARN_AVX2 __attribute__((target("avx2")))

template <RowPixels P, Rgb565Bytes B>
struct Ssse3 {
  using V = __m128i;
  TARN_SSSE3 static V Mask(int c, int part) {
    return _mm_load_si128(reinterpret_cast<const V*>(kGather3.m[c][part]));
  }
  // Byte c of sixteen 3-byte pixels.
  TARN_SSSE3 static V Gather(const V* v, int c) {
    // Each result byte comes from exactly one of the three parts and is zero in the other two, so
    // OR joins them.
    return _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(v[0], Mask(c, 0)), _mm_shuffle_epi8(v[1], Mask(c, 1))),
                        _mm_shuffle_epi8(v[2], Mask(c, 2)));
  }
  // Four 32-bit pixels to their RGB565 words, sign-extended so that a signed pack keeps them.
  TARN_SSSE3 static V Words(V p) {
    const bool rgb = P == RowPixels::kRgbx32;
    // Loaded as a little-endian 32-bit number, a blue-first pixel has red in bits 16-23 and a
    // red-first pixel has it in bits 0-7. Either shift brings it to bits 8-15, and the mask keeps
    // its top five bits.
    const V red = _mm_and_si128(rgb ? _mm_slli_epi32(p, 8) : _mm_srli_epi32(p, 8), _mm_set1_epi32(0xF800));
    const V green = _mm_and_si128(_mm_srli_epi32(p, 5), _mm_set1_epi32(0x07E0));
    const V blue = _mm_and_si128(_mm_srli_epi32(p, rgb ? 19 : 3), _mm_set1_epi32(0x001F));
    const V v = _mm_or_si128(_mm_or_si128(red, green), blue);
    // Without the sign extension the signed pack would saturate words of 0x8000 and above to
    // 0x7FFF. As 0xFFFFCB26, the word 0xCB26 passes unchanged.
    return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16);
  }
  TARN_SSSE3 static void Run(const uint8_t* in, uint8_t* out, int width) {
    using L = Layout<P>;
    constexpr bool kHighFirst = B == Rgb565Bytes::kHighFirst;
    int x = 0;
    if constexpr (L::kStep == 3) {
      for (; x + 16 <= width; x += 16, in += 48, out += 32) {
        const V v[3] = {_mm_loadu_si128(reinterpret_cast<const V*>(in)),
                        _mm_loadu_si128(reinterpret_cast<const V*>(in + 16)),
                        _mm_loadu_si128(reinterpret_cast<const V*>(in + 32))};
        const V r = Gather(v, L::kRed), g = Gather(v, L::kGreen), b = Gather(v, L::kBlue);
        // There is no shift for single bytes, so 16-bit lanes are shifted and the masks remove the
        // bits that cross over from the neighbouring byte.
        const V hi = _mm_or_si128(_mm_and_si128(r, _mm_set1_epi8(char(0xF8))),
                                  _mm_and_si128(_mm_srli_epi16(g, 5), _mm_set1_epi8(0x07)));
        const V lo = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(g, 3), _mm_set1_epi8(char(0xE0))),
                                  _mm_and_si128(_mm_srli_epi16(b, 3), _mm_set1_epi8(0x1F)));
        const V first = kHighFirst ? hi : lo, second = kHighFirst ? lo : hi;
        _mm_storeu_si128(reinterpret_cast<V*>(out), _mm_unpacklo_epi8(first, second));
        _mm_storeu_si128(reinterpret_cast<V*>(out + 16), _mm_unpackhi_epi8(first, second));
      }
    } else {
      for (; x + 8 <= width; x += 8, in += 32, out += 16) {
        const V a = Words(_mm_loadu_si128(reinterpret_cast<const V*>(in)));
        const V b = Words(_mm_loadu_si128(reinterpret_cast<const V*>(in + 16)));
        V w = _mm_packs_epi32(a, b);
        if constexpr (kHighFirst) w = _mm_or_si128(_mm_slli_epi16(w, 8), _mm_srli_epi16(w, 8));
        _mm_storeu_si128(reinterpret_cast<V*>(out), w);
      }
    }
    // `in` and `out` already stand behind the last full block, so only the remaining width is
    // passed on, which may be 0.
    Plain<P, B>::Run(in, out, width - x);
  }
};

template <RowPixels P, Rgb565Bytes B>
struct Avx2 {
  using V = __m256i;
  TARN_AVX2 static V Mask(int c, int part) {
    // The 256-bit shuffle works within each 128-bit lane, so both lanes need the same 16-byte
    // mask.
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kGather3.m[c][part])));
  }
  // Byte c of sixteen 3-byte pixels in each lane.
  TARN_AVX2 static V Gather(const V* v, int c) {
    return _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(v[0], Mask(c, 0)), _mm256_shuffle_epi8(v[1], Mask(c, 1))),
                           _mm256_shuffle_epi8(v[2], Mask(c, 2)));
  }
  // Bytes [at, at + 16) of the first 48 in the low lane and of the next 48 in the high lane.
  TARN_AVX2 static V Lanes(const uint8_t* in, int at) {
    // Since a shuffle cannot cross lanes, each lane is given its own group of sixteen pixels. For
    // `at` 32 the low lane takes bytes 32-47 and the high lane bytes 80-95.
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 48 + at));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
  }
  TARN_AVX2 static V Words(V p) {
    const bool rgb = P == RowPixels::kRgbx32;
    const V red = _mm256_and_si256(rgb ? _mm256_slli_epi32(p, 8) : _mm256_srli_epi32(p, 8), _mm256_set1_epi32(0xF800));
    const V green = _mm256_and_si256(_mm256_srli_epi32(p, 5), _mm256_set1_epi32(0x07E0));
    const V blue = _mm256_and_si256(_mm256_srli_epi32(p, rgb ? 19 : 3), _mm256_set1_epi32(0x001F));
    const V v = _mm256_or_si256(_mm256_or_si256(red, green), blue);
    return _mm256_srai_epi32(_mm256_slli_epi32(v, 16), 16);
  }
  TARN_AVX2 static void Run(const uint8_t* in, uint8_t* out, int width) {
    using L = Layout<P>;
    constexpr bool kHighFirst = B == Rgb565Bytes::kHighFirst;
    int x = 0;
    if constexpr (L::kStep == 3) {
      for (; x + 32 <= width; x += 32, in += 96, out += 64) {
        const V v[3] = {Lanes(in, 0), Lanes(in, 16), Lanes(in, 32)};
        const V r = Gather(v, L::kRed), g = Gather(v, L::kGreen), b = Gather(v, L::kBlue);
        const V hi = _mm256_or_si256(_mm256_and_si256(r, _mm256_set1_epi8(char(0xF8))),
                                     _mm256_and_si256(_mm256_srli_epi16(g, 5), _mm256_set1_epi8(0x07)));
        const V lo = _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(g, 3), _mm256_set1_epi8(char(0xE0))),
                                     _mm256_and_si256(_mm256_srli_epi16(b, 3), _mm256_set1_epi8(0x1F)));
        const V first = kHighFirst ? hi : lo, second = kHighFirst ? lo : hi;
        const V a = _mm256_unpacklo_epi8(first, second);  // pixels 0-7 | 16-23
        const V c = _mm256_unpackhi_epi8(first, second);  // pixels 8-15 | 24-31
        // Unpacking also stays within lanes, which leaves the pixels out of order. 0x20 joins the
        // two low lanes into pixels 0-15, and 0x31 the two high lanes into 16-31.
        _mm256_storeu_si256(reinterpret_cast<V*>(out), _mm256_permute2x128_si256(a, c, 0x20));
        _mm256_storeu_si256(reinterpret_cast<V*>(out + 32), _mm256_permute2x128_si256(a, c, 0x31));
      }
    } else {
      for (; x + 16 <= width; x += 16, in += 64, out += 32) {
        const V a = Words(_mm256_loadu_si256(reinterpret_cast<const V*>(in)));
        const V b = Words(_mm256_loadu_si256(reinterpret_cast<const V*>(in + 32)));
        // The pack leaves four-pixel groups in the order 0-3, 8-11, 4-7, 12-15; 0xD8 swaps the
        // middle two back.
        V w = _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), 0xD8);
        if constexpr (kHighFirst) w = _mm256_or_si256(_mm256_slli_epi16(w, 8), _mm256_srli_epi16(w, 8));
        _mm256_storeu_si256(reinterpret_cast<V*>(out), w);
      }
    }
    // A 24-bit row of 57 pixels is done as 32 here, 16 in the SSSE3 loop and 9 in the plain one.
    Ssse3<P, B>::Run(in, out, width - x);
  }
};

constexpr Table kSsse3 = MakeTable<Ssse3>();
constexpr Table kAvx2 = MakeTable<Avx2>();

bool HasSsse3() { return __builtin_cpu_supports("ssse3"); }
bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

#endif  // TARN_ROW_X86

const Table& Best() {
#ifdef TARN_ROW_X86
  // The widest set is tried first. The AVX2 code hands its tail to the SSSE3 code, which
  // processors with AVX2 also support.
  if (HasAvx2()) return kAvx2;
  if (HasSsse3()) return kSsse3;
#endif
  return kPlain;
}

template <const Table* T>
void Through(RowPixels pixels, Rgb565Bytes bytes, const uint8_t* in, uint8_t* out, int width) {
  // The table is a template argument, so each instance is an ordinary function that fits the
  // RowToRgb565Fn pointer.
  if (width > 0) T->fn[int(pixels)][int(bytes)](in, out, width);
}

}  // namespace

void RowToRgb565(RowPixels pixels, Rgb565Bytes bytes, const uint8_t* in, uint8_t* out, int width) {
  static const Table& best = Best();
  if (width > 0) best.fn[int(pixels)][int(bytes)](in, out, width);
}

std::vector<RowToRgb565Path> RowToRgb565Paths() {
  std::vector<RowToRgb565Path> paths{{"plain", Through<&kPlain>}};
#ifdef TARN_ROW_X86
  // Paths the processor lacks are left out, because calling one would stop the program with an
  // illegal instruction.
  if (HasSsse3()) paths.push_back({"ssse3", Through<&kSsse3>});
  if (HasAvx2()) paths.push_back({"avx2", Through<&kAvx2>});
#endif
  return paths;
}
