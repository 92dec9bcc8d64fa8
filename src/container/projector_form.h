// Projectors: the player program with its movies bound into it. A Windows
// projector is an "MZ" executable whose last four bytes point at a header:
// Director 3's list of bound files, each a RIFF movie that follows the list,
// or from Director 4 on a tag ("PJ93", "PJ95", "PJ97", "PJ00", "PJ01", the
// later ones stored reversed) and the offset of the "APPL" map of the bound
// files. A Macintosh projector of Director 4 and later keeps that map in its
// data fork, at its start or after such a tag and an offset; one of
// Director 2 or 3 keeps its movie in its resource fork, which opens as a
// movie of its own. A projector that binds nothing plays a movie beside it,
// named in its ".ini" file.
#pragma once

#include "container/container_form.h"

namespace vexil {

// Whether a file starting with head may be a projector, though the rest
// that would show it (an executable's trailer, the map a tag points at) lies
// beyond head: an executable, or a data fork starting with a map or a tag.
bool MayBeProjector(std::span<const std::uint8_t> head);

bool ProbeWindowsProjector(std::span<const std::uint8_t> head, const MovieSource& source);
Unwrapped UnwrapWindowsProjector(const MovieSource& source);

bool ProbeMacProjector(std::span<const std::uint8_t> head, const MovieSource& source);
Unwrapped UnwrapMacProjector(const MovieSource& source);

}  // namespace vexil
