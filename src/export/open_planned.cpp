#include "export/open_planned.h"

#include <cerrno>
#include <cstring>

#include "document/movie_file.h"
#include "export/movie_reasons.h"
#include "viewer/movie_reader.h"

namespace vexil {

namespace {

// Opened first, so that a file that cannot be read says so in the system's
// words.
bool Readable(const MovieSource& source, std::string& reason) {
  errno = 0;
  MovieFile file(source);
  if (file.is_open()) return true;
  reason = errno ? std::strerror(errno) : "cannot be opened";
  return false;
}

}  // namespace

bool OpenPlannedMovie(const PlannedMovie& planned, const PaletteOverride& palette,
                      ViewerDocument& doc, MessageSink& sink, std::string& reason) {
  if (!planned.movie) {
    reason = planned.failure;
    return false;
  }
  SetFileNames(doc, planned.filePath);
  SelectFoundMovie(doc, *planned.movie);
  doc.Palette = palette;
  if (!Readable(doc.Source, reason)) return false;
  if (LoadMovie(doc, sink)) return true;
  reason = LoadFailureReason(doc);
  return false;
}

}  // namespace vexil
