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
#include "fixtures/member_seeds.h"
#include "fixtures/riff_seed_movies.h"
#include "fixtures/rifx_seed_movies.h"
#include "fixtures/seed_movies.h"
#include "fixtures/sound_seeds.h"
#include "rifxmovie/rifx_chunks.h"

namespace {

// One row of the table that main searches by name. The row's function supplies the built-in seeds,
// and a non-empty chunk tag also sends each movie named after DIR through WriteChunks.
struct Kind {
  std::string_view name;
  std::vector<vexil::fixtures::SeedMovie> (*movies)();
  // For the member fuzzers: the chunk whose data they take, which movies
  // given after DIR yield too.
  std::string_view chunk = {};
};

// The match on name is exact and case-sensitive. The usage text in main spells these names out
// again, so a new row needs adding there too.
constexpr Kind kKinds[] = {
    {"mac", vexil::fixtures::MacSeedMovies},
    {"riff", vexil::fixtures::RiffSeedMovies},
    {"rifx", vexil::fixtures::RifxSeedMovies},
    {"container", vexil::fixtures::ContainerSeeds},
    {"afterburner", vexil::fixtures::AfterburnerSeedMovies},
    {"sound", vexil::fixtures::SoundSeeds},
    {"bmp", vexil::fixtures::BmpSeeds},
    {"stxt", vexil::fixtures::StxtSeeds, "STXT"},
    {"xmed", vexil::fixtures::XmedSeeds, "XMED"},
    {"filmloop", vexil::fixtures::FilmLoopSeeds, "SCVW"},
};

// Every chunk with the tag in a Director 4 to 11 movie (plain or
// compressed), as seeds named after the movie and the chunk number.
int WriteChunks(const char* moviePath, std::string_view tag, const std::filesystem::path& dir) {
  vexil::MovieFile file{vexil::MovieSource(moviePath)};
  std::string reason;
  const auto table = file.is_open() ? vexil::rifx::ReadChunkTable(file, reason) : std::nullopt;
  if (!table) {
    std::fprintf(stderr, "vexil_write_seeds: %s: %s\n", moviePath, reason.c_str());
    // A movie without a readable chunk table is reported and passed over, so the movies after it
    // still get their turn.
    return 0;
  }
  // The table holds tags as numbers, so the text tag is converted once before the loop compares it
  // with each entry.
  const std::uint32_t code = vexil::Tag(tag);
  const std::string stem = std::filesystem::path(moviePath).filename().string();
  int written = 0;
  for (const auto& [n, entry] : table->entries) {
    if (entry.tag != code) continue;
    const auto data = vexil::rifx::ReadChunk(file, *table, n, code, reason);
    if (!data) continue;
    // Chunk 12 of movies/a.dcr with tag STXT becomes a.dcr-12.STXT; the number keeps chunks of one
    // movie apart.
    std::ofstream out(dir / (stem + "-" + std::to_string(n) + "." + std::string(tag)),
                      std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data->data()),
              static_cast<std::streamsize>(data->size()));
    ++written;
  }
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs(
        "usage: vexil_write_seeds KIND DIR [MOVIE...]  (KIND: mac, riff, rifx, container, "
        "afterburner, sound, bmp; stxt, xmed, filmloop, whose seeds the movies add to)\n",
        stderr);
    return 64;
  }
  const std::string_view kind = argv[1];
  const std::filesystem::path dir = argv[2];
  for (const Kind& k : kKinds) {
    if (k.name != kind) continue;
    std::error_code ec;
    // With an error code this does not throw on a file system error; a folder that could not be
    // made shows up below as files that fail to open.
    std::filesystem::create_directories(dir, ec);
    int failures = 0;
    for (const auto& movie : k.movies()) {
      std::ofstream out(dir / movie.name, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(movie.bytes.data()),
                static_cast<std::streamsize>(movie.bytes.size()));
      // A failed open leaves the stream failed and the write does nothing, so this test catches it
      // too. The loop goes on to the remaining seeds.
      if (!out) {
        std::fprintf(stderr, "cannot write %s\n", (dir / movie.name).c_str());
        ++failures;
      }
    }
    // Kinds without a chunk tag ignore the extra arguments. What WriteChunks returns does not
    // affect the exit status, which counts built-in seeds only.
    if (!k.chunk.empty())
      for (int i = 3; i < argc; ++i) WriteChunks(argv[i], k.chunk, dir);
    return failures == 0 ? 0 : 1;
  }
  std::fprintf(stderr, "vexil_write_seeds: no seeds of kind %s\n", argv[1]);
  return 64;
}
