// Indexes a Windows RIFF movie of form type "RMMP".
#pragma once

#include <cstdint>
#include <string>

#include "document/message_sink.h"
#include "document/movie_source.h"
#include "document/viewer_document.h"

namespace vexil {

// Returns 1 when the movie is loaded, 0 when it is not. Warnings go to the
// sink with the caption "LoadMMMFile".
std::int16_t LoadMMMFile(ViewerDocument& doc, const MovieSource& source, MessageSink& sink);

}  // namespace vexil
