// Builds the picture of the bitmap at CurIndex of a RIFF movie.
#pragma once

#include <cstdint>
#include <string>

#include "document/movie_file.h"
#include "document/movie_source.h"
#include "document/viewer_document.h"

namespace vexil {

// Returns 0 on failure and 1 otherwise, also at the end position, where the
// previous picture is kept. On 0, doc.Result and doc.Reason say why.
std::int16_t MakeMMMPicture(ViewerDocument& doc, const MovieSource& source);
// The same from a movie already open, so that many pictures of one movie
// are built with one open file; the file's position is left anywhere.
std::int16_t MakeMMMPicture(ViewerDocument& doc, MovieFile& file);

}  // namespace vexil
