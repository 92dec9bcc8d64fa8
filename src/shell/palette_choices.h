// The entries of View > Palette for the open movie: the movie's own choice,
// each of its palettes, and the built-in tables. "From another movie" is
// asked for separately, since it needs a file and an ID.
#pragma once

#include <QString>
#include <string_view>
#include <vector>

#include "document/palette_override.h"
#include "document/viewer_document.h"

namespace vexil::shell {

struct PaletteChoice {
  QString label;
  PaletteOverride palette;
};

// In menu order: the movie's choice, then "CLUT <id>" for each palette of the
// index (its IDs, in index order), then the built-in tables of the movie's
// generation: Director 4 and 5 have tables of their own.
std::vector<PaletteChoice> PaletteChoices(const ViewerDocument& doc);

}  // namespace vexil::shell
