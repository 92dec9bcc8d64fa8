// What the last load, build or save of a document came to, beside the 1/0
// answer and the English Reason text: enough for the exporter to tell a
// movie without bitmaps (not a failure) from one it cannot load, and an
// input fault from an output fault.
#pragma once

#include <cstdint>

namespace vexil {

enum class Outcome : std::uint8_t {
  Done,         // answered 1 with nothing to report
  Partial,      // the cast and the file disagree on the bitmaps: loaded (1), or for a
                // resource fork whose map names none, refused (0) as always
  NoBitmaps,    // a sound movie that holds no bitmaps: not a failure
  CannotRead,   // the file cannot be opened or read; Reason has the system's words
  NotThisKind,  // the bytes are not a movie of the reader's kind
  Damaged,      // a map, chunk, record or palette is cut off or inconsistent
  Refused,      // a size its stored bytes cannot produce, or beyond the ceiling
  Unsupported,  // a depth or storage form that no decoder reads
  NoMemory,     // a block could not be obtained
  CannotWrite,  // saving failed; Reason has the system's words

  // Picture builds that are no fault of the file, or one the movie tells
  // once for all its pictures.
  Empty,           // an empty bitmap member (no size, no data): nothing to show
  PaletteMissing,  // the palette member a picture names is not in the cast
};

}  // namespace vexil
