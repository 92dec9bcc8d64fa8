// Builds the picture of the bitmap at CurIndex of a resource-fork movie.
#pragma once

#include <cstdint>
#include <string>

#include "document/message_sink.h"
#include "document/viewer_document.h"

namespace vexil {

// Returns 1 when hDibHeader and hDibBits hold the new picture, 0 otherwise.
// Messages about unsupported bitmaps go to the sink with the caption
// "MakeDIBPicture".
std::int16_t MakeDIBPicture(ViewerDocument& doc, const std::string& path, MessageSink& sink);

}  // namespace vexil
