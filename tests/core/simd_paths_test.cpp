// The decoders' instruction-set paths. The ctest entries decoders_on_* run
// the decoder suites again with VEXIL_TEST_SIMD_PATH naming one path, so
// that the plain path and each vector path meet the same tables; here, every
// path is also compared with the plain one on random input of every length
// around the vector widths.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string_view>
#include <vector>

#include "macmovie/packbits.h"
#include "macmovie/pixel_convert.h"
#include "macmovie/simd_path.h"

namespace vexil {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Forces the path that VEXIL_TEST_SIMD_PATH names for the whole run; skips
// every test when the processor lacks it.
class ForcedPathEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* name = std::getenv("VEXIL_TEST_SIMD_PATH");
    if (!name) return;
    const std::string_view path(name);
    const SimdPath forced = path == "plain"   ? SimdPath::Plain
                            : path == "ssse3" ? SimdPath::Ssse3
                            : path == "avx2"  ? SimdPath::Avx2
                                              : SimdPath::Best;
    if (!SimdPathAvailable(forced)) GTEST_SKIP() << "the processor has no " << path << " path";
    ForceSimdPath(forced);
  }
};
[[maybe_unused]] ::testing::Environment* const kForcedPath =
    ::testing::AddGlobalTestEnvironment(new ForcedPathEnvironment);

// Restores the path in force when a test ends.
class PathScope {
 public:
  explicit PathScope(SimdPath path) { ForceSimdPath(path); }
  ~PathScope() { ForceSimdPath(SimdPath::Best); }
  PathScope(const PathScope&) = delete;
  PathScope& operator=(const PathScope&) = delete;
};

struct Outputs {
  std::vector<Bytes> converted;  // per conversion and length
  std::vector<Bytes> unpacked;   // per reading and stream
};

Outputs RunAll(SimdPath path) {
  const PathScope scope(path);
  std::mt19937 random(7);
  Outputs out;
  for (std::size_t pixels = 0; pixels <= 70; ++pixels) {
    Bytes in(4 * pixels);
    for (auto& b : in) b = static_cast<std::uint8_t>(random());
    for (auto convert : {ConvertRgb555Fill, ConvertRgb555Shift, ConvertXrgb}) {
      Bytes result(3 * pixels + 1, 0xEE);  // the byte after must stay
      convert(in.data(), pixels, result.data());
      out.converted.push_back(result);
    }
  }
  for (int stream = 0; stream < 200; ++stream) {
    Bytes src(random() % 300);
    for (auto& b : src) b = static_cast<std::uint8_t>(random());
    for (auto unpack : {UnpackBitsStandard, UnpackBitsLongRuns}) {
      Bytes dst(random() % 2000, 0xEE);
      dst.resize(unpack(src, dst));
      out.unpacked.push_back(dst);
    }
    Bytes rows(13 * 9, 0xEE);
    UnpackRowsLongRuns(src, {rows, 11, 9, 13, 11});
    out.unpacked.push_back(rows);
    UnpackRowsStandard(src, {rows, 11, 9, 13, 11});
    out.unpacked.push_back(rows);
  }
  return out;
}

TEST(SimdPaths, EveryPathGivesThePlainPathsBytes) {
  const Outputs plain = RunAll(SimdPath::Plain);
  for (SimdPath path : {SimdPath::Ssse3, SimdPath::Avx2}) {
    if (!SimdPathAvailable(path)) continue;
    const Outputs vector = RunAll(path);
    EXPECT_EQ(vector.converted, plain.converted) << static_cast<int>(path);
    EXPECT_EQ(vector.unpacked, plain.unpacked) << static_cast<int>(path);
  }
}

}  // namespace
}  // namespace vexil
