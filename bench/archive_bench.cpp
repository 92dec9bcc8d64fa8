// Finding the movies in archives: a zip of many small movies (listing and
// identifying every member, one pass over the archive) and opening one
// member of a large listing afterwards.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "container/container_form.h"
#include "container/find_movies.h"
#include "document/movie_file.h"
#include "fixtures/archive_builder.h"
#include "fixtures/seed_movies.h"

namespace {

using vexil::fixtures::ArchiveFile;
using vexil::fixtures::Bytes;

vexil::MovieSource ZipOfMovies(int count, vexil::fixtures::ZipMethod method) {
  const Bytes movie = vexil::fixtures::MacSeedMovies().front().bytes;
  std::vector<ArchiveFile> files;
  for (int n = 0; n < count; ++n)
    files.push_back({"Movies/" + std::to_string(n / 100) + "/movie" + std::to_string(n), movie});
  return vexil::MovieSource::Memory(
      std::make_shared<const std::vector<std::uint8_t>>(vexil::fixtures::BuildZip(files, method)));
}

void BM_FindMoviesInZip(benchmark::State& state) {
  const auto method =
      state.range(1) ? vexil::fixtures::ZipMethod::Deflated : vexil::fixtures::ZipMethod::Stored;
  const vexil::MovieSource zip = ZipOfMovies(static_cast<int>(state.range(0)), method);
  for (auto _ : state) {
    const vexil::FoundMovies found = vexil::FindMovies(zip, vexil::ContainerForms());
    benchmark::DoNotOptimize(found.movies.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindMoviesInZip)->Args({100, 1})->Args({2000, 1})->Args({2000, 0});

// The last member of a listing, opened cold as the viewer would after the
// search: one walk through the archive.
void BM_OpenLastMember(benchmark::State& state) {
  const vexil::MovieSource zip =
      ZipOfMovies(static_cast<int>(state.range(0)), vexil::fixtures::ZipMethod::Deflated);
  const vexil::FoundMovies found = vexil::FindMovies(zip, vexil::ContainerForms());
  for (auto _ : state) {
    const vexil::Unwrapped listed = vexil::ContainerForms().back().unwrap(zip);
    vexil::MovieFile file(listed.files.back().data);
    benchmark::DoNotOptimize(file.Size());
  }
}
BENCHMARK(BM_OpenLastMember)->Arg(2000);

}  // namespace
