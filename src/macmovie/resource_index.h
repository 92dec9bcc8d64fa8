// Indexes a movie kept as a bare Macintosh resource fork: the "BITD" bitmaps,
// the "CLUT" palettes and the "VWCR" cast data.
#pragma once

#include <cstdint>
#include <string>

#include "document/message_sink.h"
#include "document/movie_source.h"
#include "document/viewer_document.h"

namespace vexil {

// Returns 1 when the movie is loaded, 0 when it is not. Warnings about the
// movie's contents go to the sink with the caption "LoadResFile".
std::int16_t LoadResFile(ViewerDocument& doc, const MovieSource& source, MessageSink& sink);

}  // namespace vexil
