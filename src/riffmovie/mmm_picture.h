// Builds the picture of the bitmap at CurIndex of a RIFF movie.
#pragma once

#include <cstdint>
#include <string>

#include "document/movie_source.h"
#include "document/viewer_document.h"

namespace vexil {

// Returns 0 on failure and 1 otherwise, also at the end position, where the
// previous picture is kept.
std::int16_t MakeMMMPicture(ViewerDocument& doc, const MovieSource& source);

}  // namespace vexil
