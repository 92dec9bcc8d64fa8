// The sound members of the open movie, from the reader of its kind, in
// position order; apart from the bitmaps, whose positions stay as they are.
#pragma once

#include <optional>
#include <string>

#include "document/viewer_document.h"
#include "sound/sound_member.h"

namespace vexil {

// Works on a document whose load answered 1 or said the movie holds no
// bitmaps. Nothing and a reason when the movie's index cannot be read.
std::optional<MovieSounds> ReadMovieSounds(const ViewerDocument& doc, std::string& reason);

// One line of a movie's sound table: where the member is and what its
// decode finds.
struct SoundRow {
  int position = 0;
  int library = 1;
  unsigned member = 0;
  std::string name;
  SoundFacts facts;
};

// The rows of sound members already read, in their order (each decoded once,
// so that MPEG frame counts are the decoder's).
std::vector<SoundRow> DescribeSoundMembers(const std::vector<SoundMember>& members);

// Every sound of the movie with its facts (each sound decoded once, so that
// MPEG frame counts are the decoder's). Nothing and a reason as for
// ReadMovieSounds; the rows and a reason when the list of sound members is
// damaged, so that some may be missing.
std::optional<std::vector<SoundRow>> DescribeSounds(const ViewerDocument& doc, std::string& reason);

}  // namespace vexil
