#include "viewer/movie_sounds.h"

#include "macmovie/mac_sounds.h"
#include "riffmovie/mmm_sounds.h"
#include "rifxmovie/rifx_sounds.h"
#include "rifxmovie/rifx_state.h"

namespace vexil {

std::optional<MovieSounds> ReadMovieSounds(const ViewerDocument& doc, std::string& reason) {
  if (const rifx::RifxState* state = rifx::StateOf(doc))
    return rifx::ReadCastSounds(state->cast, doc.Source);
  switch (doc.Format) {
    case MovieFormat::Riff:
      return ReadMmmSounds(doc.Source, reason);
    case MovieFormat::ResourceFork:
      return ReadMacSounds(doc.Source, reason);
    case MovieFormat::Rifx:
      return rifx::ReadRifxSounds(doc.Source, reason);
    case MovieFormat::None:
      break;
  }
  reason = "sounds of this kind of movie are not read";
  return std::nullopt;
}

std::optional<std::vector<SoundRow>> DescribeSounds(const ViewerDocument& doc,
                                                    std::string& reason) {
  const std::optional<MovieSounds> sounds = ReadMovieSounds(doc, reason);
  if (!sounds) return std::nullopt;
  std::vector<SoundRow> rows;
  for (std::size_t i = 0; i < sounds->sounds.size(); ++i) {
    const SoundMember& m = sounds->sounds[i];
    SoundRow& row = rows.emplace_back();
    row.position = static_cast<int>(i);
    row.library = m.library;
    row.member = m.member;
    row.name = m.name;
    row.facts = DecodeMember(m).facts;
  }
  return rows;
}

}  // namespace vexil
