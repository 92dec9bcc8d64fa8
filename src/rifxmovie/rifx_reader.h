// The reader of Director 4 to 12 movies and cast files ("RIFX"/"XFIR",
// codec "MV93" or "MC95", compressed "FGDM"/"FGDC") and the builder of their
// pictures.
#pragma once

#include <cstdint>
#include <string_view>

#include "document/message_sink.h"
#include "document/movie_source.h"
#include "document/viewer_document.h"

namespace vexil {

// Reads the chunk table and the cast. Positions run over the bitmap members
// in ascending cast library and member number. Returns 1 when loaded, 0 with
// doc.Reason otherwise. Cast libraries that cannot be found (an external
// cast file not beside the movie) are reported to the sink without ending the
// load.
std::int16_t LoadRifxMovie(ViewerDocument& doc, const MovieSource& source, MessageSink& sink);

// Builds the picture at CurIndex; 1 when built, 0 with doc.Reason otherwise
// (a linked member, damaged data, a missing palette).
std::int16_t MakeRifxPicture(ViewerDocument& doc);

inline constexpr std::string_view kLoadRifxCaption = "LoadRifxMovie";

}  // namespace vexil
