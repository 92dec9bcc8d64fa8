// The facts panel: the core's facts of each bitmap (what vexil-export --list
// and --json give), kept per movie so that a step reads nothing more, and
// the panel's text.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "document/bitmap_facts.h"
#include "document/palette_override.h"
#include "document/viewer_document.h"

namespace vexil::shell {

class MovieFacts {
 public:
  // The facts of bitmap `position` of the movie open in `doc`, described
  // for every position at the first call after Forget or after the palette
  // choice has changed (describing leaves the document as it was). A
  // position that names no bitmap gives only the position and a problem.
  BitmapFacts Of(ViewerDocument& doc, int position);
  // The facts of every position, described as Of does.
  const std::vector<BitmapFacts>& All(ViewerDocument& doc);
  // For when another movie is opened.
  void Forget() { all_.reset(); }

 private:
  std::optional<std::vector<BitmapFacts>> all_;
  PaletteOverride palette_;
};

// The panel's text: one "name: value" line per fact, in a fixed order, with
// the library, member, registration point and linked file of Director 4 and
// 5 members. The position is counted from 1, as the status bar and the cast
// sheet count; `exportName` is the file name Export All and vexil-export
// give the picture, whose number stays the one they have always written.
QString FactsText(const BitmapFacts& facts, const QString& exportName = {});

}  // namespace vexil::shell
