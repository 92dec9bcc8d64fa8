// The window title while a picture is shown.
#pragma once

#include <cstddef>
#include <string>

#include "document/viewer_document.h"

namespace vexil::shell {

// The title has always had room for 79 bytes.
inline constexpr std::size_t kTitleLimit = 79;

// "File: <FileTitle> [ <CurIndex>/<BitmapCount> ] <PicWidth>x<PicHeight>
// <PicDepth> bit". A title longer than kTitleLimit bytes keeps its numbers and
// shortens the file name instead, cut between UTF-8 characters and ended with
// "...".
std::string PictureTitle(const ViewerDocument& doc);

}  // namespace vexil::shell
