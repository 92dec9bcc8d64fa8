// vexil_write_seeds KIND DIR: writes the fixture movies of one kind into DIR
// as the starting corpus of that kind's fuzzer.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "fixtures/afterburner_seed_movies.h"
#include "fixtures/bmp_builder.h"
#include "fixtures/container_seeds.h"
#include "fixtures/riff_seed_movies.h"
#include "fixtures/rifx_seed_movies.h"
#include "fixtures/seed_movies.h"
#include "fixtures/sound_seeds.h"

namespace {

// Pairs a kind's name on the command line with the function that builds its movies. The function
// is called only for the kind asked for, so the fixtures of the other kinds are not built.
struct Kind {
  std::string_view name;
  std::vector<vexil::fixtures::SeedMovie> (*movies)();
};

constexpr Kind kKinds[] = {
    {"mac", vexil::fixtures::MacSeedMovies},
    {"riff", vexil::fixtures::RiffSeedMovies},
    {"rifx", vexil::fixtures::RifxSeedMovies},
    {"container", vexil::fixtures::ContainerSeeds},
    {"afterburner", vexil::fixtures::AfterburnerSeedMovies},
    {"sound", vexil::fixtures::SoundSeeds},
    {"bmp", vexil::fixtures::BmpSeeds},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs(
        "usage: vexil_write_seeds KIND DIR  (KIND: mac, riff, rifx, container, afterburner, "
        "sound, bmp)\n",
        stderr);
    // 64 marks a wrong call, here and for an unknown kind below; 1 is kept for files that could
    // not be written.
    return 64;
  }
  const std::string_view kind = argv[1];
  const std::filesystem::path dir = argv[2];
  for (const Kind& k : kKinds) {
    if (k.name != kind) continue;
    // A directory that cannot be made throws nothing here; it shows up below as files that fail to
    // open.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    int failures = 0;
    for (const auto& movie : k.movies()) {
      std::ofstream out(dir / movie.name, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(movie.bytes.data()),
                static_cast<std::streamsize>(movie.bytes.size()));
      // A failed open leaves the stream failed through the write, so this test catches it too. The
      // loop goes on, so that one bad file does not cost the rest.
      if (!out) {
        std::fprintf(stderr, "cannot write %s\n", (dir / movie.name).c_str());
        ++failures;
      }
    }
    return failures == 0 ? 0 : 1;
  }
  std::fprintf(stderr, "vexil_write_seeds: no seeds of kind %s\n", argv[1]);
  return 64;
}
