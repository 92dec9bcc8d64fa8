// Why a movie or one of its pictures could not be had, in words for people.
// The readers may leave their own reason in the document; where they leave
// none, one is made from what is known of the movie.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/bitmap_facts.h"
#include "document/viewer_document.h"

namespace vexil {

// Said of bytes that no reader takes: every kind of file that is read is
// named, so that a person can tell a damaged movie from another kind.
inline constexpr std::string_view kNotAMovieReason =
    "not a Director movie that this program reads (none of: a Director 2 or 3 resource "
    "fork or RIFF \"RMMP\" movie, a Director 4 to 12 RIFX or Shockwave movie, a "
    "projector, a Macintosh wrapper, a disk image or an archive holding one)";

std::string LoadFailureReason(const ViewerDocument& doc);

std::string BuildFailureReason(const ViewerDocument& doc, const BitmapFacts& facts);

// "the cast lists 218 bitmaps, the file holds 100"; empty when they agree.
std::string CountDisagreement(const ViewerDocument& doc);

// Why a loaded movie's pictures are not all there: the reader's own reason
// (which says where the cut is), else the disagreement of the counts.
std::string MissingPicturesReason(const ViewerDocument& doc);

// Said once for a movie whose pictures at `positions` (ascending) name a
// palette member that is missing: how many, which, and what writes them.
std::string PaletteMembersMissingNotice(const std::vector<int>& positions);

}  // namespace vexil
