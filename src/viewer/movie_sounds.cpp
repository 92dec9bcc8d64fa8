/*
 * Gets the open movie's sound members from the reader that fits its format and turns them into
 * table rows. DescribeSounds chains the two steps, and DescribeSoundMembers also serves callers
 * that already hold the members.
 */
#include "viewer/movie_sounds.h"

#include "macmovie/mac_sounds.h"
#include "riffmovie/mmm_sounds.h"
#include "rifxmovie/rifx_sounds.h"
#include "rifxmovie/rifx_state.h"

namespace vexil {

std::optional<MovieSounds> ReadMovieSounds(const ViewerDocument& doc, std::string& reason) {
  // A reader state left by loading comes first: its cast is used directly, and `reason` stays as
  // the caller passed it.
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
  // LoadMovie leaves Format at None when only the file extension chose the reader, so such a movie
  // ends here.
  reason = "sounds of this kind of movie are not read";
  return std::nullopt;
}

std::vector<SoundRow> DescribeSoundMembers(const std::vector<SoundMember>& members) {
  std::vector<SoundRow> rows;
  rows.reserve(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    const SoundMember& m = members[i];
    rows.push_back({static_cast<int>(i), m.library, m.member, m.name, DecodeMember(m).facts});
  }
  return rows;
}

std::optional<std::vector<SoundRow>> DescribeSounds(const ViewerDocument& doc,
                                                    std::string& reason) {
  const std::optional<MovieSounds> sounds = ReadMovieSounds(doc, reason);
  if (!sounds) return std::nullopt;
  // Assigned even when empty, so that an old text in `reason` is not mistaken for a damaged list.
  reason = sounds->problem;
  return DescribeSoundMembers(sounds->sounds);
}

}  // namespace vexil
