// Where the open movie is, so that other threads (thumbnails, exporting)
// can open it in documents of their own: documents are never shared.
#pragma once

#include <string>

#include "document/message_sink.h"
#include "document/movie_format.h"
#include "document/movie_source.h"
#include "document/palette_override.h"
#include "document/viewer_document.h"

namespace vexil::shell {

struct MovieRef {
  std::string filePath;
  std::string fileTitle;
  std::string fileExt;
  MovieSource source;
  MovieFormat format = MovieFormat::None;
  std::string innerPath;  // see ViewerDocument::InnerPath
  PaletteOverride palette;
};

MovieRef MovieOf(const ViewerDocument& doc);

// Loads the movie into a fresh document; false (the reader's message given to
// the sink) when it cannot be loaded.
bool LoadCopy(ViewerDocument& doc, const MovieRef& movie, MessageSink& sink);

}  // namespace vexil::shell
