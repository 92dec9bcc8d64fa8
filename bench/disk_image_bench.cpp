// Listing the movies on a disk image: the catalog walk, the overflow lookups
// and one identification per fork, for a volume of many files.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "container/find_movies.h"
#include "fixtures/hfs_volume_builder.h"
#include "fixtures/resource_fork_builder.h"
#include "fixtures/temp_file.h"

namespace {

using vexil::fixtures::Bytes;

// files small files in folders of 50, every tenth one a movie; forks laid
// in one-block pieces when fragmented.
Bytes ManyFiles(int files, bool fragmented) {
  const Bytes movie = vexil::fixtures::BuildResourceFork(
      {{"VWCR", 1024, vexil::fixtures::CastData({vexil::fixtures::OtherRecord(4)})}});
  std::vector<vexil::fixtures::HfsBuildFile> list;
  for (int i = 0; i < files; ++i) {
    vexil::fixtures::HfsBuildFile file;
    file.folders = {"Folder " + std::to_string(i / 50)};
    file.name = "File " + std::to_string(i);
    if (i % 10 == 0)
      file.resource = movie;
    else
      file.data = Bytes(1500, 0x41);
    list.push_back(std::move(file));
  }
  return vexil::fixtures::BuildHfsVolume(list, {.fragmentForks = fragmented});
}

void BM_FindMoviesOnVolume(benchmark::State& state) {
  const vexil::fixtures::TempFile image(
      ManyFiles(static_cast<int>(state.range(0)), state.range(1) != 0), "volume.dsk");
  std::size_t movies = 0;
  for (auto _ : state) {
    const vexil::FoundMovies found = vexil::FindMovies(image.path());
    movies = found.movies.size();
    benchmark::DoNotOptimize(movies);
  }
  state.counters["movies"] = static_cast<double>(movies);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindMoviesOnVolume)->Args({200, 0})->Args({2000, 0})->Args({2000, 1});

}  // namespace
