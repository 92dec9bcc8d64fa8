// The picture of a Director 6-10 bitmap member published without picture
// rows: the JPEG its media chunk ("ediM") holds, decoded with libjpeg-turbo,
// with the member's alpha.
#pragma once

#include <string>

#include "document/movie_file.h"
#include "document/viewer_document.h"
#include "rifxmovie/rifx_cast.h"

namespace vexil::rifx {

// Builds the picture from the member's media chunk, read from `file` (the
// library's). False with a reason when the chunk holds no JPEG, one of
// another size than the record's, one that claims more pixels than its
// bytes can hold, or one the library cannot decode.
bool BuildMediaPicture(ViewerDocument& doc, MovieFile& file, const CastLibrary& lib,
                       const BitmapMember& m, std::string& reason);

}  // namespace vexil::rifx
