// The Director 4/5 picture builder on synthetic 640 x 480 pictures: the whole
// build of one position (the chunk read from the page cache, unpacking,
// planes to pixels, the DIB blocks), and the load of the movie's index.
// Throughput is DIB output bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "document/message_sink.h"
#include "document/viewer_document.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/temp_file.h"
#include "rifxmovie/rifx_reader.h"

namespace vexil::bench {
namespace {

constexpr int kWidth = 640, kHeight = 480;

// Bands and noise, so that PackBits finds runs and literals both.
std::uint32_t Artwork(int x, int y) {
  const auto band = static_cast<std::uint32_t>((x / 24 + y / 16) * 0x010203);
  const auto noise = static_cast<std::uint32_t>((x * 2654435761u) ^ (y * 40503u)) >> 20;
  return (x % 64 < 40 ? band : noise) * 0x9E3779B1u >> 3;
}

struct BenchMovie {
  BenchMovie() : file(Build(), "BENCH.DIR") {}
  static fixtures::Bytes Build() {
    fixtures::RifxLibrary lib;
    std::uint16_t member = 1;
    for (const int depth : {8, 16, 32})
      for (const bool packed : {false, true}) {
        fixtures::RifxBitmap b{.member = member++,
                               .width = kWidth,
                               .height = kHeight,
                               .depth = static_cast<std::int16_t>(depth)};
        b.bitd = packed ? fixtures::RifxPackedRows(kWidth, kHeight, depth, Artwork)
                        : fixtures::RifxRawRows(kWidth, kHeight, depth, Artwork);
        lib.bitmaps.push_back(b);
      }
    return fixtures::BuildRifxMovie({.littleEndian = true, .libraries = {lib}}).bytes;
  }
  fixtures::TempFile file;
};

const BenchMovie& Movie() {
  static const BenchMovie movie;
  return movie;
}

void BM_RifxBuild(benchmark::State& state) {
  ViewerDocument doc;
  QuietSink sink;
  if (!LoadRifxMovie(doc, Movie().file.path(), sink)) {
    state.SkipWithError("the movie does not load");
    return;
  }
  doc.CurIndex = static_cast<std::int16_t>(state.range(0));
  for (auto _ : state) {
    if (!MakeRifxPicture(doc)) {
      state.SkipWithError(doc.Reason.c_str());
      return;
    }
    benchmark::DoNotOptimize(doc.hDibBits.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.hDibBits.size()));
}
BENCHMARK(BM_RifxBuild)
    ->ArgName("position")
    ->Arg(0)   // 8-bit raw
    ->Arg(1)   // 8-bit packed
    ->Arg(2)   // 16-bit raw
    ->Arg(3)   // 16-bit packed
    ->Arg(4)   // 32-bit raw
    ->Arg(5);  // 32-bit packed

void BM_RifxLoad(benchmark::State& state) {
  QuietSink sink;
  for (auto _ : state) {
    ViewerDocument doc;
    benchmark::DoNotOptimize(LoadRifxMovie(doc, Movie().file.path(), sink));
  }
}
BENCHMARK(BM_RifxLoad);

}  // namespace
}  // namespace vexil::bench
