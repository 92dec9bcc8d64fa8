#include "macmovie/packbits.h"

#include <algorithm>
#include <cstring>

#include "macmovie/simd_path.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define VEXIL_HAVE_X86_PATHS 1
#include <immintrin.h>
#endif

namespace vexil {

namespace {

// Packets are moved with fixed-size loads and stores that never pass either
// end: a packet of n bytes is covered by whole chunks from its start plus
// one chunk ending exactly at its end (overlapping the one before), and
// short packets by two overlapping moves of the largest size that fits.

template <std::size_t kSize>
[[gnu::always_inline]] inline void Move(std::uint8_t* out, const std::uint8_t* in) {
  std::memcpy(out, in, kSize);
}

// Copies or fills n bytes exactly, n from 1 to 129.
template <class Wide>
struct Exact {
  [[gnu::always_inline]] static inline void Copy(std::uint8_t* out, const std::uint8_t* in,
                                                 std::size_t n) {
    constexpr std::size_t w = Wide::kChunk;
    if (n >= w) {
      Wide::Copy(out, in, n);
    } else if (w > 16 && n >= 16) {
      Move<16>(out, in);
      Move<16>(out + n - 16, in + n - 16);
    } else if (n >= 8) {
      Move<8>(out, in);
      Move<8>(out + n - 8, in + n - 8);
    } else if (n >= 4) {
      Move<4>(out, in);
      Move<4>(out + n - 4, in + n - 4);
    } else if (n >= 2) {
      Move<2>(out, in);
      Move<2>(out + n - 2, in + n - 2);
    } else if (n == 1) {
      *out = *in;
    }
  }
  [[gnu::always_inline]] static inline void Fill(std::uint8_t* out, std::uint8_t v, std::size_t n) {
    constexpr std::size_t w = Wide::kChunk;
    if (n >= w) {
      Wide::Fill(out, v, n);
      return;
    }
    // Fewer bytes than a wide store: from an 8-byte pattern.
    const std::uint64_t eight = 0x0101010101010101ull * v;
    if (w > 16 && n >= 16) {
      std::memcpy(out, &eight, 8);
      std::memcpy(out + 8, &eight, 8);
      std::memcpy(out + n - 16, &eight, 8);
      std::memcpy(out + n - 8, &eight, 8);
    } else if (n >= 8) {
      std::memcpy(out, &eight, 8);
      std::memcpy(out + n - 8, &eight, 8);
    } else if (n >= 4) {
      std::memcpy(out, &eight, 4);
      std::memcpy(out + n - 4, &eight, 4);
    } else if (n >= 2) {
      std::memcpy(out, &eight, 2);
      std::memcpy(out + n - 2, &eight, 2);
    } else if (n == 1) {
      *out = v;
    }
  }
};

// Wide moves for n >= kChunk bytes: whole chunks, then one ending at n.
struct PlainChunks {
  static constexpr std::size_t kChunk = 16;
  static void Copy(std::uint8_t* out, const std::uint8_t* in, std::size_t n) {
    for (std::size_t k = 0; k + kChunk < n; k += kChunk) Move<kChunk>(out + k, in + k);
    Move<kChunk>(out + n - kChunk, in + n - kChunk);
  }
  static void Fill(std::uint8_t* out, std::uint8_t v, std::size_t n) {
    std::uint8_t pattern[kChunk];
    std::memset(pattern, v, kChunk);
    for (std::size_t k = 0; k + kChunk < n; k += kChunk) Move<kChunk>(out + k, pattern);
    Move<kChunk>(out + n - kChunk, pattern);
  }
};

#ifdef VEXIL_HAVE_X86_PATHS
struct Avx2Chunks {
  static constexpr std::size_t kChunk = 32;
  __attribute__((target("avx2"))) static inline void Copy(std::uint8_t* out, const std::uint8_t* in,
                                                          std::size_t n) {
    for (std::size_t k = 0; k + kChunk < n; k += kChunk)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + k)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n - kChunk),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + n - kChunk)));
  }
  __attribute__((target("avx2"))) static inline void Fill(std::uint8_t* out, std::uint8_t v,
                                                          std::size_t n) {
    const __m256i pattern = _mm256_set1_epi8(static_cast<char>(v));
    for (std::size_t k = 0; k + kChunk < n; k += kChunk)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), pattern);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n - kChunk), pattern);
  }
};
#endif

// A flat destination.
template <class Chunks>
struct FlatSink {
  std::uint8_t* out;
  std::uint8_t* end;
  bool Full() const { return out == end; }
  [[gnu::always_inline]] inline void Copy(const std::uint8_t* in, std::size_t len) {
    len = std::min(len, static_cast<std::size_t>(end - out));
    Exact<Chunks>::Copy(out, in, len);
    out += len;
  }
  [[gnu::always_inline]] inline void Fill(std::uint8_t v, std::size_t len) {
    len = std::min(len, static_cast<std::size_t>(end - out));
    Exact<Chunks>::Fill(out, v, len);
    out += len;
  }
};

// Stored rows laid straight into bottom-up DIB rows. A packet may span rows;
// bytes of a stored row beyond `keep` are dropped.
template <class Chunks>
struct RowSink {
  // Copies of the layout, so that the compiler can keep them in registers
  // across the byte stores (which may alias anything reached by reference).
  DibRows rows;
  std::size_t kept;               // bytes of each stored row that reach the output
  std::size_t row = 0;            // stored row being filled
  std::size_t col = 0;            // its next byte
  std::uint8_t* start = nullptr;  // its output row

  bool Full() const { return row == rows.height; }
  void Begin() {
    if (rows.height) start = rows.out.data() + (rows.height - 1) * rows.stride;
  }
  void NextRow() {
    col = 0;
    if (++row < rows.height) start -= rows.stride;
  }
  // Writes the kept parts of the next len bytes of the stream: a literal
  // from in, or len copies of v.
  template <bool kCopy>
  [[gnu::always_inline]] inline void Place(const std::uint8_t* in, std::uint8_t v,
                                           std::size_t len) {
    if (col + len < rows.rowBytes && col + len <= kept) {  // the common case: inside one row
      Put<kCopy>(start + col, in, v, len);
      col += len;
      return;
    }
    std::size_t done = 0;
    while (done < len && row < rows.height) {
      const std::size_t take = std::min(len - done, rows.rowBytes - col);
      if (col < kept)
        Put<kCopy>(start + col, in + (kCopy ? done : 0), v, std::min(take, kept - col));
      col += take;
      done += take;
      if (col == rows.rowBytes) NextRow();
    }
  }
  template <bool kCopy>
  [[gnu::always_inline]] static inline void Put(std::uint8_t* out, const std::uint8_t* in,
                                                std::uint8_t v, std::size_t n) {
    if constexpr (kCopy)
      Exact<Chunks>::Copy(out, in, n);
    else
      Exact<Chunks>::Fill(out, v, n);
  }
  [[gnu::always_inline]] inline void Copy(const std::uint8_t* in, std::size_t len) {
    Place<true>(in, 0, len);
  }
  [[gnu::always_inline]] inline void Fill(std::uint8_t v, std::size_t len) {
    Place<false>(nullptr, v, len);
  }
};

// The packet walk of both readings.
template <bool kStandard, class Sink>
[[gnu::always_inline]] inline void Walk(std::span<const std::uint8_t> src, Sink& sink) {
  const std::uint8_t* in = src.data();
  const std::uint8_t* const inEnd = in + src.size();
  while (in < inEnd && !sink.Full()) {
    const auto n = static_cast<std::int8_t>(*in++);
    if (in == inEnd) break;  // a count with nothing after it writes nothing
    if (n >= 0) {
      const std::size_t len =
          std::min(static_cast<std::size_t>(n) + 1, static_cast<std::size_t>(inEnd - in));
      sink.Copy(in, len);
      in += len;
    } else if (kStandard && n == -128) {
      continue;
    } else {
      sink.Fill(*in++, 1 - static_cast<std::ptrdiff_t>(n));
    }
  }
}

template <bool kStandard, class Chunks>
[[gnu::always_inline]] inline std::size_t UnpackFlat(std::span<const std::uint8_t> src,
                                                     std::span<std::uint8_t> dst) {
  FlatSink<Chunks> sink{dst.data(), dst.data() + dst.size()};
  Walk<kStandard>(src, sink);
  return static_cast<std::size_t>(sink.out - dst.data());
}

template <bool kStandard, class Chunks>
[[gnu::always_inline]] inline void UnpackRows(std::span<const std::uint8_t> src,
                                              const DibRows& rows) {
  const std::size_t kept = std::min(rows.keep, rows.rowBytes);
  RowSink<Chunks> sink{rows, kept};
  sink.Begin();
  if (rows.rowBytes > 0) Walk<kStandard>(src, sink);
  // Zero what the stream left: the rest of each row after its kept bytes, the
  // unfilled part of the row it stopped in, and every row after that.
  for (std::size_t k = 0; k < rows.height; ++k) {
    const std::size_t filled = k < sink.row ? kept : k == sink.row ? std::min(sink.col, kept) : 0;
    std::uint8_t* start = rows.out.data() + (rows.height - 1 - k) * rows.stride;
    if (filled < rows.stride) std::memset(start + filled, 0, rows.stride - filled);
  }
}

#ifdef VEXIL_HAVE_X86_PATHS
template <bool kStandard>
__attribute__((target("avx2"))) std::size_t UnpackFlatAvx2(std::span<const std::uint8_t> src,
                                                           std::span<std::uint8_t> dst) {
  return UnpackFlat<kStandard, Avx2Chunks>(src, dst);
}
template <bool kStandard>
__attribute__((target("avx2"))) void UnpackRowsAvx2(std::span<const std::uint8_t> src,
                                                    const DibRows& rows) {
  UnpackRows<kStandard, Avx2Chunks>(src, rows);
}

bool HaveAvx2() {
  return UseSimdPath(SimdPath::Avx2);
}
#endif

template <bool kStandard>
std::size_t Flat(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst) {
#ifdef VEXIL_HAVE_X86_PATHS
  if (HaveAvx2()) return UnpackFlatAvx2<kStandard>(src, dst);
#endif
  return UnpackFlat<kStandard, PlainChunks>(src, dst);
}

template <bool kStandard>
void Rows(std::span<const std::uint8_t> src, const DibRows& rows) {
  if (rows.keep > rows.stride) return;
  if (rows.stride != 0 && rows.out.size() / rows.stride < rows.height) return;
#ifdef VEXIL_HAVE_X86_PATHS
  if (HaveAvx2()) return UnpackRowsAvx2<kStandard>(src, rows);
#endif
  UnpackRows<kStandard, PlainChunks>(src, rows);
}

}  // namespace

std::size_t UnpackBitsStandard(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst) {
  return Flat<true>(src, dst);
}

std::size_t UnpackBitsLongRuns(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst) {
  return Flat<false>(src, dst);
}

void UnpackRowsStandard(std::span<const std::uint8_t> src, const DibRows& rows) {
  Rows<true>(src, rows);
}

void UnpackRowsLongRuns(std::span<const std::uint8_t> src, const DibRows& rows) {
  Rows<false>(src, rows);
}

}  // namespace vexil
