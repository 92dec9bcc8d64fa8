// A whole disc against the tools that read it once, side by side in one run:
// an ISO 9660 image (made with genisoimage) of 200 movies of every kind
// (resource forks, RIFF, Director 4 and 5 both ways round, projectors, and a
// real-size movie of 218 pictures among them) beside 250 MB of other files. Each iteration runs by
// turns `cat IMAGE > /dev/null`, `vexil-export --list`, `bsdtar -x` and
// `vexil-export -o`, as processes, so that their ratios are taken under the
// same conditions; the exporter's peak memory is measured beside the
// largest movie. Then one real-size movie exported alone against `cp -r` of
// its own output, process start included.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/viewer_movies.h"
#include "fixtures/large_riff_movie.h"
#include "fixtures/projector_builder.h"
#include "fixtures/rifx_builder.h"

extern char** environ;

namespace vexil::bench {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;

constexpr int kMovies = 200;
constexpr std::uint64_t kOtherBytes = std::uint64_t{250} * 1024 * 1024;

void Write(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

struct Run {
  double ms = 0;
  double peakMb = 0;
  int status = -1;
};

// Runs a program with its output to /dev/null (or to a file), and measures
// its time and peak resident memory.
// `extraEnv` ("NAME=value") is added to this process's environment.
Run Spawn(const std::vector<std::string>& args, const std::string& output = "/dev/null",
          const std::vector<std::string>& extraEnv = {}) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  for (const std::string& e : extraEnv) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) {
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
  }
  run.ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

// A Director 4 or 5 movie of eight pictures.
Bytes Rifx(bool littleEndian, bool directorFive) {
  fixtures::RifxMovieContents contents;
  contents.littleEndian = littleEndian;
  contents.directorFive = directorFive;
  for (std::uint16_t m = 1; m <= 8; ++m)
    contents.libraries[0].bitmaps.push_back({.member = m,
                                             .width = static_cast<std::int16_t>(8 * m),
                                             .height = 8,
                                             .depth = 8,
                                             .palette = -1,
                                             .bitd = Bytes(64u * m, static_cast<std::uint8_t>(m))});
  return fixtures::BuildRifxMovie(contents).bytes;
}

struct Disc {
  fs::path root;
  fs::path image;
  double largestMovieMb = 0;
  std::size_t kinds = 0;  // different movies among the copies
  bool made = false;

  Disc() {
    root = fs::temp_directory_path() / ("vexil-disc-bench-" + std::to_string(::getpid()));
    const fs::path staging = root / "staging";
    std::vector<Bytes> kinds = {fixtures::MovieBytes(fixtures::MovieKind::ResourceFork, 6),
                                fixtures::MovieBytes(fixtures::MovieKind::Riff, 6),
                                fixtures::BuildStoredFormsMovie(), fixtures::BuildLargeRiffMovie()};
    for (const bool little : {false, true})
      for (const bool five : {false, true}) kinds.push_back(Rifx(little, five));
    kinds.push_back(fixtures::BuildWindowsProjector(fixtures::WindowsProjector::Director3,
                                                    {{"MOVIE.MMM", kinds[1]}}));
    kinds.push_back(fixtures::BuildWindowsProjector(fixtures::WindowsProjector::Director4,
                                                    {{"START.DIR", Rifx(true, false)}}));
    kinds.push_back(fixtures::BuildMacProjectorDataFork(fixtures::MacProjectorTag::None,
                                                        {{"Start", Rifx(false, true)}}));
    // Only movies that export whole: the disc's status must be its own.
    std::erase_if(kinds, [&](const Bytes& movie) {
      const fs::path alone = root / "kind" / "MOVIE.DAT";
      Write(alone, movie);
      const bool clean =
          Spawn({VEXIL_EXPORT_PATH, "-q", "-o", (root / "kind-out").string(), alone.string()})
              .status == 0;
      fs::remove_all(root / "kind");
      fs::remove_all(root / "kind-out");
      return !clean;
    });
    this->kinds = kinds.size();
    for (int n = 0; n < kMovies; ++n) {
      const Bytes& movie = kinds[static_cast<std::size_t>(n) % kinds.size()];
      largestMovieMb =
          std::max(largestMovieMb, static_cast<double>(movie.size()) / (1024.0 * 1024.0));
      Write(staging / ("MOVIES" + std::to_string(n / 50)) / ("M" + std::to_string(n) + ".DAT"),
            movie);
    }
    // Videos and sounds: bytes that start no movie.
    Bytes other(16 * 1024 * 1024);
    for (std::size_t k = 0; k < other.size(); ++k)
      other[k] = static_cast<std::uint8_t>(k * 2654435761u >> 13);
    std::uint64_t written = 0;
    for (int n = 0; written < kOtherBytes; ++n, written += other.size())
      Write(staging / "VIDEO" / ("CLIP" + std::to_string(n) + ".MOV"), other);
    image = root / "DISC.ISO";
    made = Spawn({"genisoimage", "-quiet", "-r", "-J", "-o", image.string(), staging.string()})
               .status == 0;
    fs::remove_all(staging);
  }
  ~Disc() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Disc& SharedDisc() {
  static Disc disc;
  return disc;
}

void Clear(const fs::path& path) {
  fs::remove_all(path);
  ::sync();
}

void BM_Disc_ByTurns(benchmark::State& state) {
  Disc& disc = SharedDisc();
  if (!disc.made) {
    state.SkipWithError("genisoimage could not make the image");
    return;
  }
  const std::string image = disc.image.string();
  const fs::path bsdtarOut = disc.root / "bsdtar";
  const fs::path exportOut = disc.root / "export";
  double cat = 0, list = 0, bsdtar = 0, exported = 0, peak = 0;
  int worst = 0;  // the highest exit status of any run
  for (auto _ : state) {
    cat += Spawn({"cat", image}).ms;
    const Run listed = Spawn({VEXIL_EXPORT_PATH, "--list", image});
    list += listed.ms;
    fs::create_directories(bsdtarOut);
    const Run extracted = Spawn({"bsdtar", "-x", "-f", image, "-C", bsdtarOut.string()});
    bsdtar += extracted.ms;
    const Run run = Spawn({VEXIL_EXPORT_PATH, "-q", "-o", exportOut.string(), image});
    exported += run.ms;
    peak = std::max(peak, run.peakMb);
    worst = std::max({worst, listed.status, run.status, extracted.status});
    state.PauseTiming();
    Clear(bsdtarOut);
    Clear(exportOut);
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["worst_status"] = worst;  // goal: 0
  state.counters["movie_kinds"] = static_cast<double>(disc.kinds);
  state.counters["cat_ms"] = cat / n;
  state.counters["list_ms"] = list / n;
  state.counters["list_per_cat"] = cat > 0 ? list / cat : 0;  // goal: within 0.5
  state.counters["bsdtar_ms"] = bsdtar / n;
  state.counters["export_ms"] = exported / n;
  state.counters["export_per_bsdtar"] = bsdtar > 0 ? exported / bsdtar : 0;  // goal: within 1
  state.counters["peak_mb"] = peak;
  state.counters["largest_movie_mb"] = disc.largestMovieMb;  // goal: peak within 64 MB + this
  state.counters["image_mb"] = static_cast<double>(fs::file_size(disc.image)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Disc_ByTurns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One real-size movie exported alone by the exporter's process, against
// `cp -r` of a folder holding the same output; and the same export with the
// sound and JPEG libraries preloaded, as they were mapped at every start when
// the core linked them.
void BM_OneMovieProcess_ByTurns(benchmark::State& state) {
  Disc& disc = SharedDisc();
  const fs::path movie = disc.root / "one" / "MOVIE.MMM";
  Write(movie, fixtures::BuildLargeRiffMovie());
  const fs::path reference = disc.root / "reference";
  if (Spawn({VEXIL_EXPORT_PATH, "-q", "-o", reference.string(), movie.string()}).status != 0) {
    state.SkipWithError("the movie does not export");
    return;
  }
  const fs::path out = disc.root / "one-out";
  const fs::path copy = disc.root / "one-copy";
  const std::vector<std::string> linkedAsBefore = {"LD_PRELOAD=" VEXIL_SOUND_JPEG_SONAMES};
  double exported = 0, preloaded = 0, copied = 0;
  for (auto _ : state) {
    exported += Spawn({VEXIL_EXPORT_PATH, "-q", "-o", out.string(), movie.string()}).ms;
    copied += Spawn({"cp", "-r", reference.string(), copy.string()}).ms;
    state.PauseTiming();
    Clear(out);
    state.ResumeTiming();
    preloaded += Spawn({VEXIL_EXPORT_PATH, "-q", "-o", out.string(), movie.string()}, "/dev/null",
                       linkedAsBefore)
                     .ms;
    state.PauseTiming();
    Clear(out);
    Clear(copy);
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["export_ms"] = exported / n;
  state.counters["preloaded_export_ms"] = preloaded / n;
  state.counters["cp_ms"] = copied / n;
  state.counters["export_per_cp"] = copied > 0 ? exported / copied : 0;  // goal: within 1.25
  state.counters["preloaded_per_cp"] = copied > 0 ? preloaded / copied : 0;
}
BENCHMARK(BM_OneMovieProcess_ByTurns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

}  // namespace
}  // namespace vexil::bench
