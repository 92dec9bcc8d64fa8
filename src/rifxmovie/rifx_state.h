// What the Director 4/5 reader keeps in a document while a movie is open.
#pragma once

#include "document/reader_state.h"
#include "document/viewer_document.h"
#include "rifxmovie/rifx_cast.h"

namespace vexil::rifx {

class RifxState : public ReaderState {
 public:
  RifxCast cast;
};

// The state of a document whose movie this reader loaded; nothing otherwise.
inline const RifxState* StateOf(const ViewerDocument& doc) {
  return dynamic_cast<const RifxState*>(doc.Reader.get());
}

}  // namespace vexil::rifx
