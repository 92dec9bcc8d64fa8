// What a reader keeps about the open movie beyond the document's own fields
// (its member table, its libraries, its chunk table). The document holds it
// without knowing its type; only the reader that made it looks inside.
#pragma once

namespace vexil {

class ReaderState {
 public:
  virtual ~ReaderState() = default;
};

}  // namespace vexil
