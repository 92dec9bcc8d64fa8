// The reader and picture builder for the open movie, chosen by FileExt.
#pragma once

#include <cstdint>
#include <string>

#include "document/message_sink.h"
#include "document/viewer_document.h"

namespace vexil {

// Fills FilePath, FileTitle and FileExt from a full path the way the Open
// dialog does: the title after the last '/', the extension after the last
// dot of the file name.
void SetFileNames(ViewerDocument& doc, const std::string& path);

// Runs the reader for FilePath: LoadMMMFile for the extension "MMM" (any
// case), LoadResFile otherwise. Returns the reader's result; on 0 the
// reader's failure message has been shown.
std::int16_t LoadMovie(ViewerDocument& doc, MessageSink& sink);

// Builds the picture at CurIndex with the builder for the movie's kind.
std::int16_t BuildPicture(ViewerDocument& doc, MessageSink& sink);

}  // namespace vexil
