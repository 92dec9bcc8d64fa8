#include "rifxmovie/shared_data.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace vexil::rifx {

namespace {

// The members that hold each data chunk, by chunk table and chunk number.
// The libraries inside the movie share its chunk table, so one of them
// naming another's chunk is as much a copy as a member of its own naming
// it; each cast file (and each library numbering one again) has its own.
class Claims {
 public:
  explicit Claims(const RifxCast& cast) : cast_(cast) {}

  // Empty when the chunk is the member's alone (or absent), else why not.
  std::string Claim(int library, std::uint16_t member, const std::optional<std::uint32_t>& chunk,
                    const char* tag) {
    if (!chunk) return {};
    const Owner claimant{library, member};
    const auto [it, first] = owners_.try_emplace({TableOf(library), *chunk}, claimant);
    if (first || it->second == claimant) return {};
    return "its data, chunk " + std::to_string(*chunk) + " (" + tag + "), is member " +
           std::to_string(it->second.first + 1) + ":" + std::to_string(it->second.second) +
           "'s, and is read for that member only";
  }

 private:
  using Owner = std::pair<int, std::uint16_t>;  // library, member

  // -1 for the movie's own chunk table, else the library's own.
  int TableOf(int library) const {
    const auto i = static_cast<std::size_t>(library);
    return i < cast_.libraries.size() && cast_.libraries[i].path.empty() ? -1 : library;
  }

  const RifxCast& cast_;
  std::map<std::pair<int, std::uint32_t>, Owner> owners_;
};

void Keep(std::string& problem, std::string more) {
  if (problem.empty()) problem = std::move(more);
}

}  // namespace

void RefuseSharedData(RifxCast& cast) {
  Claims claims(cast);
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
