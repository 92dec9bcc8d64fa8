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

}  // namespace vexil
