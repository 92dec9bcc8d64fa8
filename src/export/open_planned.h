// Loads one planned movie into a document, as every command that looks at
// movies does: the planned file and movie, the person's palette choice, and
// a reason for people when it cannot be loaded.
#pragma once

#include <string>

#include "document/message_sink.h"
#include "document/viewer_document.h"
#include "export/export_plan.h"

namespace vexil {

bool OpenPlannedMovie(const PlannedMovie& planned, const PaletteOverride& palette,
                      ViewerDocument& doc, MessageSink& sink, std::string& reason);

}  // namespace vexil
