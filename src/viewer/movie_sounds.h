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

}  // namespace vexil
