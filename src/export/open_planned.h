// Loads one planned movie into a document, as every command that looks at
// movies does: the planned file and movie, the person's palette choice, and
// a reason for people when it cannot be loaded.
#pragma once

#include <cstdint>
#include <string>

#include "document/message_sink.h"
#include "document/viewer_document.h"
#include "export/export_plan.h"

namespace vexil {

// Larger movies are read from their file as they are built, so that each
// worker's memory stays bounded.
inline constexpr std::uint64_t kHeldMovieLimit = std::uint64_t{64} << 20;

// With holdInMemory, a movie of up to kHeldMovieLimit bytes is read once,
// whole, and built from memory: one read instead of several calls per
// picture.
bool OpenPlannedMovie(const PlannedMovie& planned, const PaletteOverride& palette,
                      ViewerDocument& doc, MessageSink& sink, std::string& reason,
                      bool holdInMemory = false);

}  // namespace vexil
