/*
 * Turns big-endian 5-5-5 words and four-byte pixels into the blue, green, red byte triples of a
 * 24-bit DIB. Each public function takes the widest path that UseSimdPath allows. A wide loop
 * handles whole groups of pixels and passes the rest, with its advanced pointers, to a narrower
 * routine, ending in the scalar one. All paths must give the same bytes, so a change to the
 * conversion has to be made in each. Input and output are touched only within the given pixel
 * count, and row padding is left to the caller.
 */
#include "macmovie/pixel_convert.h"

#include "macmovie/simd_path.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
// Limited to GCC and Clang because the code below relies on their target attribute to use these
// instructions without raising the baseline of the whole build.
#define VEXIL_HAVE_SSSE3_PATH 1
#include <immintrin.h>
#endif

namespace vexil {

namespace {

inline void Store3(std::uint8_t* out, std::uint32_t blue, std::uint32_t green, std::uint32_t red) {
  out[0] = static_cast<std::uint8_t>(blue);
  out[1] = static_cast<std::uint8_t>(green);
  out[2] = static_cast<std::uint8_t>(red);
}

// With kFill the top bits of each five-bit value are repeated in the low three, so 31 becomes 255
// and 16 becomes 132. Without it they stay clear, giving 248 and 128.
template <bool kFill>
void Rgb555Scalar(const std::uint8_t* in, std::size_t pixels, std::uint8_t* out) {
  for (std::size_t p = 0; p < pixels; ++p, in += 2, out += 3) {
    // The high byte comes first and the top bit is ignored. Bytes 7C 00 give r = 31, g = 0, b = 0,
    // stored with kFill as 00 00 FF.
    const std::uint32_t w = (std::uint32_t{in[0]} << 8) | in[1];
    const std::uint32_t r = (w >> 10) & 31, g = (w >> 5) & 31, b = w & 31;
    if constexpr (kFill)
      Store3(out, (b << 3) | (b >> 2), (g << 3) | (g >> 2), (r << 3) | (r >> 2));
    else
      Store3(out, b << 3, g << 3, r << 3);
  }
}

void XrgbScalar(const std::uint8_t* in, std::size_t pixels, std::uint8_t* out) {
  // Byte 0 of each pixel is skipped; the other three are red, green, blue and come out reversed.
  for (std::size_t p = 0; p < pixels; ++p, in += 4, out += 3) Store3(out, in[3], in[2], in[1]);
}

#ifdef VEXIL_HAVE_SSSE3_PATH

// Eight pixels a step: 16 bytes in, 24 out.
template <bool kFill>
__attribute__((target("ssse3"))) void Rgb555Ssse3(const std::uint8_t* in, std::size_t pixels,
                                                  std::uint8_t* out) {
  // Swaps the bytes of each word, because the 16-bit shifts below work on little-endian lanes.
  const __m128i swap = _mm_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
  const __m128i five = _mm_set1_epi16(31);
  // Blue and green from the word (b | g << 8), red from its low byte.
  const __m128i bgLow = _mm_setr_epi8(0, 1, -1, 2, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1, 10);
  // An index of -1 yields a zero byte, so the red mask leaves gaps exactly where the blue and
  // green mask writes, and the two can be joined with OR.
  const __m128i rLow = _mm_setr_epi8(-1, -1, 0, -1, -1, 2, -1, -1, 4, -1, -1, 6, -1, -1, 8, -1);
  // Pixel 5 straddles the stores: its blue is byte 15 of the first, its green and red are bytes 0
  // and 1 of the second.
  const __m128i bgHigh =
      _mm_setr_epi8(11, -1, 12, 13, -1, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m128i rHigh =
      _mm_setr_epi8(-1, 10, -1, -1, 12, -1, -1, 14, -1, -1, -1, -1, -1, -1, -1, -1);
  std::size_t p = 0;
  for (; p + 8 <= pixels; p += 8, in += 16, out += 24) {
    const __m128i w = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), swap);
    __m128i b = _mm_and_si128(w, five);
    __m128i g = _mm_and_si128(_mm_srli_epi16(w, 5), five);
    __m128i r = _mm_and_si128(_mm_srli_epi16(w, 10), five);
    if constexpr (kFill) {
      // Each lane holds at most 31, so the result is at most 255 and the lane's upper byte stays
      // zero, which the packing of green below depends on.
      b = _mm_or_si128(_mm_slli_epi16(b, 3), _mm_srli_epi16(b, 2));
      g = _mm_or_si128(_mm_slli_epi16(g, 3), _mm_srli_epi16(g, 2));
      r = _mm_or_si128(_mm_slli_epi16(r, 3), _mm_srli_epi16(r, 2));
    } else {
      b = _mm_slli_epi16(b, 3);
      g = _mm_slli_epi16(g, 3);
      r = _mm_slli_epi16(r, 3);
    }
    const __m128i bg = _mm_or_si128(b, _mm_slli_epi16(g, 8));
    const __m128i low = _mm_or_si128(_mm_shuffle_epi8(bg, bgLow), _mm_shuffle_epi8(r, rLow));
    const __m128i high = _mm_or_si128(_mm_shuffle_epi8(bg, bgHigh), _mm_shuffle_epi8(r, rHigh));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), low);
    // Only 8 bytes are stored, making 24 in all; a full 16-byte store would run past the eight
    // pixels and, at the end, past the output.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), high);
  }
  // At most seven pixels remain.
  Rgb555Scalar<kFill>(in, pixels - p, out);
}

// Sixteen pixels a step, eight in each 128-bit lane: 32 bytes in, 48 out.
template <bool kFill>
__attribute__((target("avx2"))) void Rgb555Avx2(const std::uint8_t* in, std::size_t pixels,
                                                std::uint8_t* out) {
  // The byte shuffle works within each 128-bit lane, so every mask is the SSSE3 one written twice.
  const __m256i swap = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 1, 0,
                                        3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
  const __m256i five = _mm256_set1_epi16(31);
  const __m256i bgLow = _mm256_setr_epi8(0, 1, -1, 2, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1, 10, 0, 1,
                                         -1, 2, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1, 10);
  const __m256i rLow = _mm256_setr_epi8(-1, -1, 0, -1, -1, 2, -1, -1, 4, -1, -1, 6, -1, -1, 8, -1,
                                        -1, -1, 0, -1, -1, 2, -1, -1, 4, -1, -1, 6, -1, -1, 8, -1);
  const __m256i bgHigh =
      _mm256_setr_epi8(11, -1, 12, 13, -1, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, 11, -1, 12,
                       13, -1, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m256i rHigh =
      _mm256_setr_epi8(-1, 10, -1, -1, 12, -1, -1, 14, -1, -1, -1, -1, -1, -1, -1, -1, -1, 10, -1,
                       -1, 12, -1, -1, 14, -1, -1, -1, -1, -1, -1, -1, -1);
  std::size_t p = 0;
  for (; p + 16 <= pixels; p += 16, in += 32, out += 48) {
    const __m256i w =
        _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)), swap);
    __m256i b = _mm256_and_si256(w, five);
    __m256i g = _mm256_and_si256(_mm256_srli_epi16(w, 5), five);
    __m256i r = _mm256_and_si256(_mm256_srli_epi16(w, 10), five);
    if constexpr (kFill) {
      b = _mm256_or_si256(_mm256_slli_epi16(b, 3), _mm256_srli_epi16(b, 2));
      g = _mm256_or_si256(_mm256_slli_epi16(g, 3), _mm256_srli_epi16(g, 2));
      r = _mm256_or_si256(_mm256_slli_epi16(r, 3), _mm256_srli_epi16(r, 2));
    } else {
      b = _mm256_slli_epi16(b, 3);
      g = _mm256_slli_epi16(g, 3);
      r = _mm256_slli_epi16(r, 3);
    }
    const __m256i bg = _mm256_or_si256(b, _mm256_slli_epi16(g, 8));
    const __m256i low =
        _mm256_or_si256(_mm256_shuffle_epi8(bg, bgLow), _mm256_shuffle_epi8(r, rLow));
    const __m256i high =
        _mm256_or_si256(_mm256_shuffle_epi8(bg, bgHigh), _mm256_shuffle_epi8(r, rHigh));
    // Each lane yields 24 bytes, split as 16 in low and 8 in high. The lower lane goes to bytes 0
    // to 23 and the upper to 24 to 47, which keeps the pixels in order.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(low));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_castsi256_si128(high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 24), _mm256_extracti128_si256(low, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 40), _mm256_extracti128_si256(high, 1));
  }
  // Up to 15 pixels remain: the SSSE3 loop takes eight if it can, then the scalar code finishes.
  // Processors with AVX2 also have SSSE3.
  Rgb555Ssse3<kFill>(in, pixels - p, out);
}

// Sixteen pixels a step: 64 bytes in, 48 out.
__attribute__((target("ssse3"))) void XrgbSsse3(const std::uint8_t* in, std::size_t pixels,
                                                std::uint8_t* out) {
  // Packs four pixels into the low 12 bytes and zeroes the top four, so neighbouring vectors can
  // be shifted and joined with OR.
  const __m128i pick = _mm_setr_epi8(3, 2, 1, 7, 6, 5, 11, 10, 9, 15, 14, 13, -1, -1, -1, -1);
  std::size_t p = 0;
  for (; p + 16 <= pixels; p += 16, in += 64, out += 48) {
    const auto* src = reinterpret_cast<const __m128i*>(in);
    const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(src), pick);
    const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(src + 1), pick);
    const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(src + 2), pick);
    const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(src + 3), pick);
    auto* dst = reinterpret_cast<__m128i*>(out);
    // Four 12-byte pieces fill three 16-byte stores: all of a with 4 bytes of b, the other 8 of b
    // with 8 of c, then the last 4 of c with all of d.
    _mm_storeu_si128(dst, _mm_or_si128(a, _mm_slli_si128(b, 12)));
    _mm_storeu_si128(dst + 1, _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
    _mm_storeu_si128(dst + 2, _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
  }
  XrgbScalar(in, pixels - p, out);
}

// This test must come before any call to a routine with the ssse3 target, since a processor
// without those instructions would fault on them.
bool HaveSsse3() {
  return UseSimdPath(SimdPath::Ssse3);
}

bool HaveAvx2() {
  return UseSimdPath(SimdPath::Avx2);
}

#endif

}  // namespace

void ConvertRgb555Fill(const std::uint8_t* in, std::size_t pixels, std::uint8_t* out) {
#ifdef VEXIL_HAVE_SSSE3_PATH
  // The widest path is asked for first; in the other order a machine with both would not reach the
  // AVX2 loop.
  if (HaveAvx2()) return Rgb555Avx2<true>(in, pixels, out);
  if (HaveSsse3()) return Rgb555Ssse3<true>(in, pixels, out);
#endif
  Rgb555Scalar<true>(in, pixels, out);
}

// Leaves the low three bits of each component clear, so full white comes out as F8 F8 F8 rather
// than FF FF FF.
void ConvertRgb555Shift(const std::uint8_t* in, std::size_t pixels, std::uint8_t* out) {
#ifdef VEXIL_HAVE_SSSE3_PATH
  if (HaveAvx2()) return Rgb555Avx2<false>(in, pixels, out);
  if (HaveSsse3()) return Rgb555Ssse3<false>(in, pixels, out);
#endif
  Rgb555Scalar<false>(in, pixels, out);
}

void ConvertXrgb(const std::uint8_t* in, std::size_t pixels, std::uint8_t* out) {
#ifdef VEXIL_HAVE_SSSE3_PATH
  // The widest path for this format is SSSE3, so AVX2 is not asked about.
  if (HaveSsse3()) return XrgbSsse3(in, pixels, out);
#endif
  XrgbScalar(in, pixels, out);
}

}  // namespace vexil
