// The export of a folder of compressed casts against the I/O floor, side by
// side in one run: 30 files written by the fixture writer, each of 300
// bitmaps of mixed depths and sizes with its chunks deflated, exported with
// one worker and with one per core, and `cp -r` of a folder holding the same
// output files. The three run by turns within each iteration, so that their
// ratios are taken under the same conditions of a shared machine. Files are
// written as casts (FGDC) when the reader opens a cast file alone, else as
// movies (FGDM) of the same chunks: the counter `casts` says which. The same
// files with their resource ids spread as real casts number them (ten ids to
// a resource, most freed) are exported with one worker beside them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "document/message_sink.h"
#include "export/export_plan.h"
#include "export/export_run.h"
#include "export_runs.h"
#include "fixtures/afterburner_builder.h"
#include "fixtures/rifx_builder.h"
#include "viewer/movie_reader.h"

namespace vexil::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 30;
constexpr int kBitmapsPerFile = 300;

// Smooth shading with a little noise: deflate and PackBits both find
// something to do, as in drawn artwork.
std::uint32_t Shade(int x, int y) {
  const auto noise = static_cast<std::uint32_t>((x * 7919 + y * 104729) % 13);
  return static_cast<std::uint32_t>((x / 3 + y / 2) & 0xFF) * 0x010101u + noise;
}

fixtures::Bytes CompressedFile(int seed, bool cast, bool sparse = false) {
  fixtures::RifxLibrary lib;
  constexpr int kDepths[] = {8, 8, 8, 32, 16, 1, 4};
  for (int i = 0; i < kBitmapsPerFile; ++i) {
    const int depth = kDepths[(i + seed) % 7];
    const int width = 40 + (i * 37 + seed) % 120, height = 30 + (i * 53 + seed) % 90;
    fixtures::RifxBitmap b{.member = static_cast<std::uint16_t>(i + 1),
                           .width = static_cast<std::int16_t>(width),
                           .height = static_cast<std::int16_t>(height),
                           .depth = static_cast<std::int16_t>(depth),
                           .palette = static_cast<std::int16_t>(depth == 8 ? 400 : -1)};
    b.bitd = fixtures::RifxPackedRows(width, height, depth, Shade);
    lib.bitmaps.push_back(std::move(b));
  }
  std::vector<std::uint32_t> colours;
  for (std::uint32_t c = 0; c < 256; ++c) colours.push_back(c * 0x010101u);
  lib.palettes.push_back({400, colours});
  fixtures::AfterburnerPlan plan = fixtures::PlanAfterburner(
      fixtures::BuildRifxMovie({.directorFive = true, .libraries = {lib}}).bytes);
  plan.cast = cast;
  if (sparse) fixtures::SpreadResourceIds(plan, 10);
  return fixtures::WriteAfterburner(plan);
}

void WriteFile(const fs::path& path, const fixtures::Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

bool OpensAlone(const fs::path& path) {
  ViewerDocument doc;
  SetFileNames(doc, path.string());
  QuietSink sink;
  return LoadMovie(doc, sink) == 1 && doc.BitmapCount == kBitmapsPerFile;
}

struct Corpus {
  fs::path root, files, sparseFiles, reference;
  bool casts = true;
  std::uintmax_t inputBytes = 0, outputBytes = 0;
  std::size_t outputFiles = 0;

  Corpus() {
    root = fs::temp_directory_path() / ("vexil-afterburner-bench-" + std::to_string(::getpid()));
    files = root / "casts";
    sparseFiles = root / "sparse";
    fs::create_directories(files);
    fs::create_directories(sparseFiles);
    const fs::path probe = root / "probe.cct";
    WriteFile(probe, CompressedFile(0, true));
    casts = OpensAlone(probe);
    fs::remove(probe);
    for (int k = 0; k < kFiles; ++k) {
      const fs::path path = files / ("CAST" + std::to_string(k) + (casts ? ".cct" : ".dcr"));
      WriteFile(path, CompressedFile(k, casts));
      inputBytes += fs::file_size(path);
      WriteFile(sparseFiles / path.filename(), CompressedFile(k, casts, true));
    }
    reference = root / "reference";
    ExportTree(files, reference, 0);
    const TreeSize written = SizeOfTree(reference);
    outputBytes = written.bytes;
    outputFiles = written.files;
  }
  ~Corpus() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Corpus& Shared() {
  static Corpus corpus;
  return corpus;
}

template <typename Run>
double Milliseconds(Run&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void BM_CompressedCasts_CopyOneWorkerAllCores(benchmark::State& state) {
  Corpus& corpus = Shared();
  const fs::path out = corpus.root / "out";
  const std::string copy = "cp -r '" + corpus.reference.string() + "' '" + out.string() + "'";
  double copied = 0, one = 0, all = 0, sparse = 0;
  auto exported = [&](unsigned jobs, const fs::path& from) {
    const double ms = Milliseconds([&] {
      const ExportSummary summary = ExportTree(from, out, jobs);
      if (static_cast<std::size_t>(summary.picturesWritten) != corpus.outputFiles)
        state.SkipWithError("pictures missing");
    });
    ClearOutput(state, out);
    return ms;
  };
  for (auto _ : state) {
    copied += Milliseconds([&] {
      if (std::system(copy.c_str()) != 0) state.SkipWithError("cp failed");
    });
    ClearOutput(state, out);
    one += exported(1, corpus.files);
    all += exported(0, corpus.files);
    sparse += exported(1, corpus.sparseFiles);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["copy_ms"] = copied / n;
  state.counters["one_worker_ms"] = one / n;
  state.counters["all_cores_ms"] = all / n;
  state.counters["one_worker_per_copy"] = copied > 0 ? one / copied : 0;
  state.counters["speedup"] = all > 0 ? one / all : 0;
  state.counters["sparse_one_worker_ms"] = sparse / n;
  state.counters["sparse_per_dense"] = one > 0 ? sparse / one : 0;
  state.counters["workers"] = WorkerCount(0, kFiles);
  state.counters["casts"] = corpus.casts ? 1 : 0;
  state.counters["files"] = static_cast<double>(corpus.outputFiles);
  state.counters["input_MB"] = static_cast<double>(corpus.inputBytes) / 1e6;
  state.counters["output_MB"] = static_cast<double>(corpus.outputBytes) / 1e6;
}

BENCHMARK(BM_CompressedCasts_CopyOneWorkerAllCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace
}  // namespace vexil::bench
