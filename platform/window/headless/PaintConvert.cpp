/*
 * Turns rows of RGB565 pixels, stored as byte pairs, into 32-bit pixels. The vector converters
 * take whole blocks and hand what is left to the next narrower one, ending in the plain loop, so a
 * row of any width is covered without reading past its end. PaintConvert565 picks one converter
 * for the life of the process and steps it down the image, while PaintRowPaths lists the
 * converters this processor can run.
 */
#include "platform/window/PaintConvert.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define TARN_PAINT_X86 1
#endif

namespace {

void PlainRow(const uint8_t* s, uint32_t* d, int width) {
  for (int x = 0; x < width; ++x) d[x] = PaintPixel565(s[2 * x], s[2 * x + 1]);
}

#ifdef TARN_PAINT_X86

// Each 32-bit lane holds one RGB565 word: red to bits 19-23, green to 10-15, blue to 3-7.
__m128i Widen4(__m128i p) {
  // White, 0xFFFF, gives 0xF80000, 0xFC00 and 0xF8 here, and 0xFFF8FCF8 once joined with the
  // opaque alpha. The low bits of each colour stay zero.
  const __m128i red = _mm_and_si128(_mm_slli_epi32(p, 8), _mm_set1_epi32(0xF80000));
  const __m128i green = _mm_and_si128(_mm_slli_epi32(p, 5), _mm_set1_epi32(0xFC00));
  const __m128i blue = _mm_and_si128(_mm_slli_epi32(p, 3), _mm_set1_epi32(0xF8));
  return _mm_or_si128(_mm_or_si128(red, green), _mm_or_si128(blue, _mm_set1_epi32(int(0xFF000000u))));
}

// SSE2 is part of every x86-64 processor.
void Sse2Row(const uint8_t* s, uint32_t* d, int width) {
  int x = 0;
  const __m128i zero = _mm_setzero_si128();
  for (; x + 8 <= width; x += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * x));
    // Interleaving with zero widens each word to a 32-bit lane, the low half giving pixels x to
    // x+3 and the high half x+4 to x+7.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), Widen4(_mm_unpacklo_epi16(v, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 4), Widen4(_mm_unpackhi_epi16(v, zero)));
  }
  PlainRow(s + 2 * x, d + x, width - x);
}

__attribute__((target("avx2"))) __m256i Widen8(__m256i p) {
  const __m256i red = _mm256_and_si256(_mm256_slli_epi32(p, 8), _mm256_set1_epi32(0xF80000));
  const __m256i green = _mm256_and_si256(_mm256_slli_epi32(p, 5), _mm256_set1_epi32(0xFC00));
  const __m256i blue = _mm256_and_si256(_mm256_slli_epi32(p, 3), _mm256_set1_epi32(0xF8));
  return _mm256_or_si256(_mm256_or_si256(red, green),
                         _mm256_or_si256(blue, _mm256_set1_epi32(int(0xFF000000u))));
}

// Must be called only where HasAvx2 is true, as other processors fault on these instructions. A
// row of 29 pixels splits into 16 here, 8 in Sse2Row and 5 in PlainRow.
__attribute__((target("avx2"))) void Avx2Row(const uint8_t* s, uint32_t* d, int width) {
  int x = 0;
  for (; x + 16 <= width; x += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * x));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * x + 16));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), Widen8(_mm256_cvtepu16_epi32(a)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x + 8), Widen8(_mm256_cvtepu16_epi32(b)));
  }
  Sse2Row(s + 2 * x, d + x, width - x);
}

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

#endif  // TARN_PAINT_X86

PaintRowFn BestRow() {
#ifdef TARN_PAINT_X86
  return HasAvx2() ? Avx2Row : Sse2Row;
#else
  return PlainRow;
#endif
}

}  // namespace

void PaintConvert565(const uint8_t* source, size_t sourceStride, uint32_t* destination,
                     size_t destinationStride, int width, int height) {
  // Chosen at the first call and kept; the language makes this initialisation run once even when
  // threads race to it. Both strides count bytes, hence the cast of the destination below.
  static const PaintRowFn row = BestRow();
  if (width <= 0) return;
  for (int y = 0; y < height; ++y)
    row(source + static_cast<size_t>(y) * sourceStride,
        reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(destination) + static_cast<size_t>(y) * destinationStride),
        width);
}

std::vector<PaintRowPath> PaintRowPaths() {
  std::vector<PaintRowPath> paths{{"plain", PlainRow}};
#ifdef TARN_PAINT_X86
  paths.push_back({"sse2", Sse2Row});
  if (HasAvx2()) paths.push_back({"avx2", Avx2Row});
#endif
  return paths;
}
