#include "macmovie/packbits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace vexil {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Repeat(std::uint8_t v, std::size_t n) {
  return Bytes(n, v);
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct Case {
  std::string name;
  Bytes stream;
  std::size_t capacity;
  Bytes standard;  // what the 8-bit reading writes
  Bytes longRuns;  // what the reading of the other depths writes
};

class PackBitsReadings : public ::testing::TestWithParam<Case> {};

// Both readings run over a source and a destination that are windows of
// larger buffers filled with guard bytes, so a read or write outside the
// windows shows up as a wrong result or a changed guard.
TEST_P(PackBitsReadings, WriteExactlyTheirBytesWithinBothLimits) {
  const Case& c = GetParam();
  constexpr std::uint8_t kGuard = 0xEE;
  Bytes source = c.stream;
  source.insert(source.end(), 8, 0x05);  // a literal count, if ever read
  const std::span<const std::uint8_t> src(source.data(), c.stream.size());

  for (bool standard : {true, false}) {
    SCOPED_TRACE(standard ? "standard" : "long runs");
    Bytes dest(c.capacity + 16, kGuard);
    const std::span<std::uint8_t> dst(dest.data() + 8, c.capacity);
    const std::size_t written =
        standard ? UnpackBitsStandard(src, dst) : UnpackBitsLongRuns(src, dst);
    const Bytes& want = standard ? c.standard : c.longRuns;
    ASSERT_EQ(written, want.size());
    EXPECT_EQ(Bytes(dst.begin(), dst.begin() + written), want);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(dest[i], kGuard);
    for (std::size_t i = 8 + written; i < dest.size(); ++i) ASSERT_EQ(dest[i], kGuard) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, PackBitsReadings,
    ::testing::Values(
        Case{"Literal", {0x02, 0x10, 0x20, 0x30}, 64, {0x10, 0x20, 0x30}, {0x10, 0x20, 0x30}},
        Case{"Run", {0xFE, 0x55}, 64, {0x55, 0x55, 0x55}, {0x55, 0x55, 0x55}},
        Case{"TwoCopies", {0xFF, 0x41}, 64, {0x41, 0x41}, {0x41, 0x41}},
        Case{"LongestRunOf128", {0x81, 0x07}, 200, Repeat(0x07, 128), Repeat(0x07, 128)},
        // 0x80: a no-op in the standard reading, a run of 129 in the other.
        Case{"Count80", {0x80, 0x00, 0x41}, 200, {0x41}, Repeat(0x00, 129)},
        Case{"Count80ThenLoneCount", {0x80, 0x41}, 200, {}, Repeat(0x41, 129)},
        Case{"Count80BeforeLiteral",
             {0x80, 0x01, 0x10, 0x20},
             200,
             {0x10, 0x20},
             Cat({Repeat(0x01, 129), {0x20}})},
        Case{"LoneLastCount", {0x00, 0x41, 0x05}, 64, {0x41}, {0x41}},
        Case{"LoneLastRunCount", {0x00, 0x41, 0xFE}, 64, {0x41}, {0x41}},
        Case{"LiteralCutBySource", {0x03, 0x10, 0x20}, 64, {0x10, 0x20}, {0x10, 0x20}},
        Case{"LiteralCutByDestination",
             {0x03, 0x10, 0x20, 0x30, 0x40},
             2,
             {0x10, 0x20},
             {0x10, 0x20}},
        Case{"RunCutByDestination", {0xF0, 0x33, 0x00, 0x44}, 5, Repeat(0x33, 5), Repeat(0x33, 5)},
        Case{"EmptyStream", {}, 16, {}, {}}, Case{"NoRoom", {0x00, 0x41}, 0, {}, {}},
        Case{"RunsAndLiteralsInTurn",
             {0x01, 0x01, 0x02, 0xFD, 0x09, 0x00, 0x03},
             64,
             {0x01, 0x02, 0x09, 0x09, 0x09, 0x09, 0x03},
             {0x01, 0x02, 0x09, 0x09, 0x09, 0x09, 0x03}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

void UnpackRows(bool standard, std::span<const std::uint8_t> src, const DibRows& rows) {
  if (standard)
    UnpackRowsStandard(src, rows);
  else
    UnpackRowsLongRuns(src, rows);
}

// The readings as written out one byte at a time, with the byte budget of
// the stored length.
Bytes Reference(const Bytes& src, std::size_t capacity, bool standard) {
  Bytes out;
  std::int64_t budget = static_cast<std::int64_t>(src.size());
  std::size_t in = 0;
  while (budget > 0 && out.size() < capacity) {
    const auto n = static_cast<std::int8_t>(src[in++]);
    --budget;
    if (standard && budget == 0) break;
    if (standard && n == -128) continue;
    if (n < 0) {
      if (budget == 0) break;
      const std::uint8_t v = src[in++];
      --budget;
      for (int k = 0; k < 1 - n && out.size() < capacity; ++k) out.push_back(v);
    } else {
      for (int k = 0; k <= n && budget > 0 && out.size() < capacity; ++k, --budget)
        out.push_back(src[in++]);
    }
  }
  return out;
}

TEST(PackBits, LongStreamsAgreeWithTheByteByByteReading) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    // Streams of every kind of packet, long enough for the chunked path.
    Bytes stream(1 + random() % 4000);
    for (std::uint8_t& b : stream) b = static_cast<std::uint8_t>(random());
    const std::size_t capacity = random() % 3 == 0 ? random() % 500 : 1 + random() % 200000;
    for (bool standard : {true, false}) {
      Bytes dest(capacity + 64, 0xEE);
      const std::span<std::uint8_t> dst(dest.data(), capacity);
      const std::size_t written =
          standard ? UnpackBitsStandard(stream, dst) : UnpackBitsLongRuns(stream, dst);
      const Bytes want = Reference(stream, capacity, standard);
      ASSERT_EQ(Bytes(dest.begin(), dest.begin() + static_cast<std::ptrdiff_t>(written)), want)
          << "round " << round << (standard ? " standard" : " long runs");
      for (std::size_t i = written; i < dest.size(); ++i) ASSERT_EQ(dest[i], 0xEE);
    }
  }
}

// Rows unpacked straight into DIB rows hold what the flat reading gives,
// re-laid bottom-up and cut or padded with zeros, whatever the output held.
TEST(PackBits, RowsMatchTheFlatReadingReLaid) {
  std::mt19937 random(5);
  for (int round = 0; round < 300; ++round) {
    Bytes stream(random() % 3000);
    for (std::uint8_t& b : stream) {
      // Mostly long packets, with short ones among them.
      b = static_cast<std::uint8_t>(random());
    }
    const std::size_t rowBytes = random() % 300;
    const std::size_t height = random() % 40;
    const std::size_t stride = (random() % 320 + 3) & ~std::size_t{3};
    const std::size_t keep = std::min<std::size_t>(stride, random() % 2 ? stride : random() % 320);
    for (bool standard : {true, false}) {
      Bytes flat(rowBytes * height, 0);
      if (standard)
        UnpackBitsStandard(stream, flat);
      else
        UnpackBitsLongRuns(stream, flat);
      Bytes want(stride * height, 0);
      for (std::size_t k = 0; k < height; ++k)
        for (std::size_t c = 0; c < std::min(keep, rowBytes); ++c)
          want[(height - 1 - k) * stride + c] = flat[k * rowBytes + c];

      Bytes out(stride * height + 32, 0xEE);
      UnpackRows(standard, stream,
                 {std::span(out).first(stride * height), rowBytes, height, stride, keep});
      ASSERT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(want.size())), want)
          << "round " << round << " rowBytes " << rowBytes << " height " << height << " stride "
          << stride << " keep " << keep;
      for (std::size_t i = want.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE);
    }
  }
}

}  // namespace
}  // namespace vexil
