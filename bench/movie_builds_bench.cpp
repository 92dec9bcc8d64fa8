// Building every picture of a real-size movie (218 pictures, about 1.8 MB)
// the two ways the core offers, in one run: each picture opening the movie
// and walking the cast records to its own (as every build did before), and
// all pictures from one open movie with the cast records located at load.
// Also the cast record lookups alone, and saving every picture as BMP.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "artwork.h"
#include "bmp/save_bitmap.h"
#include "fixtures/packbits_encoder.h"
#include "fixtures/resource_fork_builder.h"
#include "fixtures/riff_builder.h"
#include "macmovie/cast_records.h"
#include "viewer/movie_reader.h"

namespace vexil::bench {
namespace {

namespace fs = std::filesystem;
constexpr int kPictures = 218;
constexpr std::int16_t kWidth = 160, kHeight = 52;

// The movie of one kind written to the temporary folder, kept for the run.
struct MovieOnDisk {
  explicit MovieOnDisk(bool riff)
      : path((fs::temp_directory_path() /
              (std::string("vexil-bench-movie") + (riff ? ".MMM" : ".vwm")))
                 .string()) {
    const Artwork art = MakeArtwork(kWidth, kHeight, 8);
    std::vector<fixtures::CastRecord> records;
    for (int n = 0; n < kPictures; ++n) {
      records.push_back(fixtures::OtherRecord(12));  // a script or sound between pictures
      records.push_back(fixtures::BitmapRecord(kWidth, kHeight, kWidth, 8, 0));
    }
    fixtures::Bytes bytes;
    if (riff) {
      fixtures::RiffMovie movie{.chunks = {fixtures::CastChunk(records)}};
      for (int n = 0; n < kPictures; ++n)
        movie.chunks.push_back(fixtures::DibChunk(static_cast<std::uint32_t>(n + 1),
                                                  {.width = kWidth, .height = kHeight}, art.rows));
      bytes = fixtures::BuildRiffMovie(movie);
    } else {
      std::vector<fixtures::Resource> resources{{"VWCR", 1024, fixtures::CastData(records)}};
      const fixtures::Bytes packed = fixtures::PackBits(art.rows);
      for (int n = 0; n < kPictures; ++n)
        resources.push_back({"BITD", static_cast<std::int16_t>(n + 1), packed});
      bytes = fixtures::BuildResourceFork(resources);
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    size = bytes.size();
  }
  ~MovieOnDisk() { fs::remove(path); }
  std::string path;
  std::size_t size = 0;
};

const MovieOnDisk& Movie(bool riff) {
  static const MovieOnDisk mac(false), riffMovie(true);
  return riff ? riffMovie : mac;
}

void Load(ViewerDocument& doc, bool riff) {
  QuietSink sink;
  SetFileNames(doc, Movie(riff).path);
  if (!LoadMovie(doc, sink)) std::abort();
}

// args: 0 resource fork, 1 RIFF.
void EachPictureOpensTheMovie(benchmark::State& state) {
  const bool riff = state.range(0) != 0;
  ViewerDocument doc;
  Load(doc, riff);
  doc.CastRecords = {};  // every lookup walks the records before it
  QuietSink sink;
  for (auto _ : state)
    for (std::int16_t n = 0; n < doc.BitmapCount; ++n) {
      doc.CurIndex = n;
      benchmark::DoNotOptimize(BuildPicture(doc, sink));
    }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Movie(riff).size));
}

void OneOpenMovie(benchmark::State& state) {
  const bool riff = state.range(0) != 0;
  ViewerDocument doc;
  Load(doc, riff);
  QuietSink sink;
  for (auto _ : state) {
    MovieFile file(doc.Source);
    for (std::int16_t n = 0; n < doc.BitmapCount; ++n) {
      doc.CurIndex = n;
      benchmark::DoNotOptimize(BuildPicture(doc, file, sink));
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Movie(riff).size));
}

// args: 0 walk, 1 table.
void CastLookups(benchmark::State& state) {
  ViewerDocument doc;
  Load(doc, true);
  if (state.range(0) == 0) doc.CastRecords = {};
  for (auto _ : state)
    for (std::int16_t n = 0; n < doc.CastBitmapCount; ++n)
      benchmark::DoNotOptimize(GetCastInfo(doc, n));
}

void SaveEveryPicture(benchmark::State& state) {
  ViewerDocument doc;
  Load(doc, true);
  QuietSink sink;
  MovieFile file(doc.Source);
  doc.CurIndex = 0;
  BuildPicture(doc, file, sink);
  const fs::path dir = fs::temp_directory_path() / "vexil-bench-saves";
  fs::create_directories(dir);
  for (auto _ : state)
    for (int n = 0; n < kPictures; ++n)
      benchmark::DoNotOptimize(
          SaveBitmap(doc, (dir / ("p-" + std::to_string(n) + ".bmp")).string()));
  fs::remove_all(dir);
}

BENCHMARK(EachPictureOpensTheMovie)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OneOpenMovie)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CastLookups)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveEveryPicture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vexil::bench
