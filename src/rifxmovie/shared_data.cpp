#include "rifxmovie/shared_data.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace vexil::rifx {

namespace {

// The members that hold each data chunk, by library and chunk number.
class Claims {
 public:
  // Empty when the chunk is the member's alone (or absent), else why not.
  std::string Claim(int library, std::uint16_t member, const std::optional<std::uint32_t>& chunk,
                    const char* tag) {
    if (!chunk) return {};
    const auto [it, first] = owners_.try_emplace({library, *chunk}, member);
    if (first || it->second == member) return {};
    return "its data, chunk " + std::to_string(*chunk) + " (" + tag + "), is member " +
           std::to_string(library + 1) + ":" + std::to_string(it->second) +
           "'s, and is read for that member only";
  }

 private:
  std::map<std::pair<int, std::uint32_t>, std::uint16_t> owners_;
};

void Keep(std::string& problem, std::string more) {
  if (problem.empty()) problem = std::move(more);
}

}  // namespace

void RefuseSharedData(RifxCast& cast) {
  Claims claims;
  for (BitmapMember& m : cast.bitmaps) {
    Keep(m.problem, claims.Claim(m.library, m.member, m.bitdChunk, "BITD"));
    Keep(m.problem, claims.Claim(m.library, m.member, m.mediaChunk, "ediM"));
    Keep(m.problem, claims.Claim(m.library, m.member, m.alfaChunk, "ALFA"));
  }
  for (RifxSound& s : cast.sounds) {
    Keep(s.problem, claims.Claim(s.library, s.member, s.snd, "snd "));
    Keep(s.problem, claims.Claim(s.library, s.member, s.sndH, "sndH"));
    Keep(s.problem, claims.Claim(s.library, s.member, s.sndS, "sndS"));
    Keep(s.problem, claims.Claim(s.library, s.member, s.ediM, "ediM"));
  }
}

}  // namespace vexil::rifx
