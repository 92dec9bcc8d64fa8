// The facts of every bitmap position of the open movie, for the exporter's
// listings and JSON report and the viewer's facts panel: where the stored
// bitmap is, what its cast record says, which palette and decoder the
// movie's rules give it, and what already shows it cannot be built.
#pragma once

#include <vector>

#include "document/bitmap_facts.h"
#include "document/viewer_document.h"

namespace vexil {

// Reads the movie once; the document's current picture and its cast
// values are left as they were.
std::vector<BitmapFacts> DescribeBitmaps(ViewerDocument& doc);

// The facts of one position (the same as DescribeBitmaps gives for it).
BitmapFacts DescribeBitmap(ViewerDocument& doc, int position);

// The version and storage of the open movie, where its kind says them.
MovieFacts DescribeMovie(const ViewerDocument& doc);

}  // namespace vexil
