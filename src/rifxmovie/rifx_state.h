// What the Director 4/5 reader keeps in a document while a movie is open.
#pragma once

#include <optional>
#include <string>

#include "document/reader_state.h"
#include "document/viewer_document.h"
#include "rifxmovie/linked_picture.h"
#include "rifxmovie/rifx_cast.h"

namespace vexil::rifx {

class RifxState : public ReaderState {
 public:
  RifxCast cast;
  // The movie's bytes as loaded, and where they lie.
  MovieSource movie;
  // Where linked members' files are looked for; listed at the first look.
  mutable std::optional<LinkedFiles> linkedFiles;

  LinkedFiles& LinkedFilesBeside() const {
    if (!linkedFiles) linkedFiles.emplace(movie);
    return *linkedFiles;
  }
};

// The state of a document whose movie this reader loaded; nothing otherwise.
inline const RifxState* StateOf(const ViewerDocument& doc) {
  return dynamic_cast<const RifxState*>(doc.Reader.get());
}

}  // namespace vexil::rifx
