// AppleSingle (the whole Macintosh file in one) and AppleDouble (the fork and
// Finder info kept beside the data: "._NAME", "__MACOSX/._NAME",
// ".AppleDouble/NAME"): a magic number, a version, and a table of entries,
// each an id, an offset and a length.
#pragma once

#include <cstdint>
#include <span>

#include "container/container_form.h"

namespace vexil {

// Two forms with one layout, told apart by their magic numbers so that
// listings can name them.
bool ProbeAppleSingle(std::span<const std::uint8_t> head, const MovieSource& source);
bool ProbeAppleDouble(std::span<const std::uint8_t> head, const MovieSource& source);

// Either form: one file with no path of its own: entry 1 as the data fork (empty in an
// AppleDouble file) and entry 2 as the resource fork, as pieces of source.
// An entry beyond the file's end or forks that overlap are left out with a
// problem.
Unwrapped UnwrapAppleSingle(const MovieSource& source);

}  // namespace vexil
