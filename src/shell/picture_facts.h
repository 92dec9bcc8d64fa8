// The facts of the picture on screen, for the facts panel. The panel shows
// only what a BitmapFacts holds; FactsOfPosition is the one place that makes
// them, so that it can be pointed at the core's listing of every bitmap.
#pragma once

#include <QString>

#include "document/bitmap_facts.h"
#include "document/viewer_document.h"

namespace vexil::shell {

// The facts of bitmap `position` of the open movie, taken from the index, the
// stored bytes and the cast fields the last build left (PicWidth ...
// ClutId), which describe that position after a step to it. A position that
// names no bitmap gives facts with only the position and a problem.
BitmapFacts FactsOfPosition(const ViewerDocument& doc, int position);

// The panel's text: one "name: value" line per fact, in a fixed order.
QString FactsText(const BitmapFacts& facts);

}  // namespace vexil::shell
