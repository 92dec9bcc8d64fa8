// The export of a folder of movies against the I/O floor, side by side in
// one run: 60 copies of a real-size RIFF movie (about 1.8 MB, 218 pictures
// of mixed depths) exported with one worker and with one per core, and
// `cp -r` of a folder holding the same output files. Also one such movie
// exported alone. Each iteration writes into a fresh folder; removing it is
// not timed. The same work without the file system's part, each picture
// built into its file's bytes and not written, shows what is the
// exporter's own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bmp/bmp_file_bytes.h"
#include "document/message_sink.h"
#include "export/export_plan.h"
#include "export/export_run.h"
#include "export/open_planned.h"
#include "export_runs.h"
#include "fixtures/large_riff_movie.h"
#include "viewer/movie_reader.h"

namespace vexil::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kCopies = 60;

struct Corpus {
  fs::path root;
  fs::path movies;     // kCopies movies
  fs::path oneMovie;   // a folder of one
  fs::path reference;  // the pictures of all movies, for the copy
  std::uintmax_t outputBytes = 0;
  std::size_t outputFiles = 0;

  Corpus() {
    root = fs::temp_directory_path() / ("vexil-export-bench-" + std::to_string(::getpid()));
    movies = root / "movies";
    oneMovie = root / "one";
    fs::create_directories(movies);
    fs::create_directories(oneMovie);
    const fixtures::Bytes movie = fixtures::BuildLargeRiffMovie();
    auto write = [&](const fs::path& path) {
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(movie.data()),
                 static_cast<std::streamsize>(movie.size()));
    };
    for (int k = 0; k < kCopies; ++k) write(movies / ("MOVIE" + std::to_string(k) + ".MMM"));
    write(oneMovie / "MOVIE.MMM");
    reference = root / "reference";
    ExportTree(movies, reference, 0);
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

void Finish(benchmark::State& state, std::uintmax_t bytes, std::size_t files) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["files"] = static_cast<double>(files);
}

void ExportFolder(benchmark::State& state, unsigned jobs) {
  Corpus& corpus = Shared();
  const fs::path out = corpus.root / "out";
  for (auto _ : state) {
    const ExportSummary summary = ExportTree(corpus.movies, out, jobs);
    if (static_cast<std::size_t>(summary.picturesWritten) != corpus.outputFiles)
      state.SkipWithError("pictures missing");
    ClearOutput(state, out);
  }
  state.counters["workers"] = WorkerCount(jobs, kCopies);
  Finish(state, corpus.outputBytes, corpus.outputFiles);
}

void BM_ExportFolder_OneWorker(benchmark::State& state) {
  ExportFolder(state, 1);
}
void BM_ExportFolder_AllCores(benchmark::State& state) {
  ExportFolder(state, 0);
}

// One worker and all cores by turns within each iteration, so that the
// ratio of the two is taken under the same conditions of a shared machine
// (whose disk and neighbours change from minute to minute).
void BM_ExportFolder_WorkersByTurns(benchmark::State& state) {
  Corpus& corpus = Shared();
  const fs::path out = corpus.root / "turns";
  double one = 0, all = 0;
  auto timed = [&](unsigned jobs) {
    const auto start = std::chrono::steady_clock::now();
    const ExportSummary summary = ExportTree(corpus.movies, out, jobs);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (static_cast<std::size_t>(summary.picturesWritten) != corpus.outputFiles)
      state.SkipWithError("pictures missing");
    ClearOutput(state, out);
    return took.count();
  };
  for (auto _ : state) {
    one += timed(1);
    all += timed(0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["one_worker_ms"] = one / n;
  state.counters["all_cores_ms"] = all / n;
  state.counters["speedup"] = all > 0 ? one / all : 0;
  state.counters["workers"] = WorkerCount(0, kCopies);
}

void BM_CopyFolder_IoFloor(benchmark::State& state) {
  Corpus& corpus = Shared();
  const fs::path out = corpus.root / "copy";
  const std::string command = "cp -r '" + corpus.reference.string() + "' '" + out.string() + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("cp failed");
    ClearOutput(state, out);
  }
  Finish(state, corpus.outputBytes, corpus.outputFiles);
}

void BM_ExportOneMovie(benchmark::State& state) {
  Corpus& corpus = Shared();
  const fs::path out = corpus.root / "single";
  for (auto _ : state) {
    ExportTree(corpus.oneMovie, out, 1);
    ClearOutput(state, out);
  }
  Finish(state, corpus.outputBytes / kCopies, corpus.outputFiles / kCopies);
}

// Every picture of the planned movies built into BMP bytes on `jobs`
// workers, as an export does, but written nowhere. Returns the bytes made.
std::uint64_t BuildMovies(const ExportPlan& plan, unsigned jobs) {
  std::atomic<std::size_t> next{0};
  std::atomic<std::uint64_t> made{0};
  auto work = [&] {
    QuietSink sink;
    std::vector<std::uint8_t> bytes;
    for (std::size_t k; (k = next++) < plan.movies.size();) {
      ViewerDocument doc;
      std::string reason;
      if (!OpenPlannedMovie(plan.movies[k], {}, doc, sink, reason, true)) continue;
      for (int position = 0; position < doc.BitmapCount; ++position) {
        doc.CurIndex = static_cast<std::int16_t>(position);
        if (BuildPicture(doc, sink) && BmpFileBytes(doc, bytes, reason)) made += bytes.size();
      }
    }
  };
  {
    std::vector<std::jthread> workers;
    for (unsigned w = 1; w < WorkerCount(jobs, plan.movies.size()); ++w) workers.emplace_back(work);
    work();
  }
  return made;
}

void BuildFolder(benchmark::State& state, const fs::path& input, unsigned jobs) {
  Corpus& corpus = Shared();
  ExportOptions options;
  options.outputDir = corpus.root / "unused";
  options.recursive = true;
  const ExportPlan plan = PlanExport({input.string()}, options);
  const std::uint64_t expected = corpus.outputBytes * plan.movies.size() / kCopies;
  for (auto _ : state)
    if (BuildMovies(plan, jobs) != expected) state.SkipWithError("pictures missing");
  state.counters["workers"] = WorkerCount(jobs, plan.movies.size());
  Finish(state, expected, corpus.outputFiles * plan.movies.size() / kCopies);
}

void BM_BuildFolder_OneWorker(benchmark::State& state) {
  BuildFolder(state, Shared().movies, 1);
}
void BM_BuildFolder_AllCores(benchmark::State& state) {
  BuildFolder(state, Shared().movies, 0);
}
void BM_BuildOneMovie(benchmark::State& state) {
  BuildFolder(state, Shared().oneMovie, 1);
}

BENCHMARK(BM_CopyFolder_IoFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ExportFolder_OneWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ExportFolder_AllCores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ExportFolder_WorkersByTurns)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_ExportOneMovie)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);
BENCHMARK(BM_BuildFolder_OneWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BuildFolder_AllCores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BuildOneMovie)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

}  // namespace
}  // namespace vexil::bench
