// Feeds arbitrary bytes to the film-loop score walk as an SCVW chunk's data
// (its first 14 bytes also as the loop's record).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "members/film_loop_score.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  vexil::members::FilmLoopFacts loop;
  std::string reason;
  (void)vexil::members::ReadFilmLoopRecord(bytes.first(size < 14 ? size : 14), loop, reason);
  (void)vexil::members::ReadFilmLoopScore(bytes, loop, reason);
  return 0;
}
