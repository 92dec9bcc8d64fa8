#include "export/open_planned.h"

#include <cerrno>
#include <memory>
#include <vector>

#include "document/movie_file.h"
#include "document/reason.h"
#include "export/movie_reasons.h"
#include "viewer/movie_reader.h"

namespace vexil {

namespace {

// Opened first, so that a file that cannot be read says so in the system's
// words; a movie within the limit is then read whole into memory.
bool Readable(MovieSource& source, bool holdInMemory, std::string& reason) {
  // An archive member is made here once; the load then reads it in memory.
  if (source.lazy) {
    SharedBytes bytes = source.lazy->Load();
    if (!bytes) {
      const std::string why = source.lazy->problem();
      reason = why.empty() ? "cannot be opened" : why;
      return false;
    }
    source.memory = std::move(bytes);
    source.lazy.reset();
    return true;
  }
  errno = 0;
  MovieFile file(source);
  if (!file.is_open()) {
    reason = errno ? SystemReason(errno) : "cannot be opened";
    return false;
  }
  if (!holdInMemory || source.memory) return true;
  const std::uint64_t size = file.Size();
  if (size == 0 || size > kHeldMovieLimit) return true;
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(size));
  if (file.Read(*bytes) == bytes->size()) {
    const bool whole = source.wholeFile();
    MovieSource held = MovieSource::Memory(std::move(bytes), source.path);
    held.heldWholeFile = whole;
    held.world = std::move(source.world);
    held.pathInWorld = std::move(source.pathInWorld);
    source = std::move(held);
  }
  return true;
}

}  // namespace

bool OpenPlannedMovie(const PlannedMovie& planned, const PaletteOverride& palette,
                      ViewerDocument& doc, MessageSink& sink, std::string& reason,
                      bool holdInMemory) {
  if (!planned.movie) {
    reason = planned.failure;
    return false;
  }
  SetFileNames(doc, planned.filePath);
  SelectFoundMovie(doc, *planned.movie);
  doc.Palette = palette;
  if (!Readable(doc.Source, holdInMemory, reason)) return false;
  if (LoadMovie(doc, sink)) return true;
  reason = LoadFailureReason(doc);
  return false;
}

}  // namespace vexil
