// The facts of every bitmap position of a loaded Director 4 to 12 movie, for
// listings, the JSON report and the viewer's facts panel.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/bitmap_facts.h"
#include "document/viewer_document.h"

namespace vexil {

// One entry per position, in position order; empty when the document holds
// no movie of this reader. `id` is the member number, `offset` and
// `storedBytes` give the stored picture (BITD data) in its file, regX/regY
// the registration point inside the picture (from its top-left pixel).
// `palette` is the table the picture gets (the movie's choice, or the
// person's in doc.Palette), with "(unverified)" after a built-in table of
// another depth standing in for one nobody has confirmed.
std::vector<BitmapFacts> DescribeRifxBitmaps(const ViewerDocument& doc);
// The entry of one position; nothing when there is no such position.
std::optional<BitmapFacts> DescribeRifxBitmap(const ViewerDocument& doc, int position);

// The version and storage of the loaded movie; nothing when the document
// holds no movie of this reader.
std::optional<MovieFacts> DescribeRifxMovie(const ViewerDocument& doc);

// Problems met while loading that leave members out (missing cast files).
std::vector<std::string> RifxLoadWarnings(const ViewerDocument& doc);

}  // namespace vexil
