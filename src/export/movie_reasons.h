// Why a movie or one of its pictures could not be had, in words for people.
// The readers may leave their own reason in the document; where they leave
// none, one is made from what is known of the movie.
#pragma once

#include <string>

#include "document/bitmap_facts.h"
#include "document/viewer_document.h"

namespace vexil {

std::string LoadFailureReason(const ViewerDocument& doc);

std::string BuildFailureReason(const ViewerDocument& doc, const BitmapFacts& facts);

// "the cast lists 218 bitmaps, the file holds 100"; empty when they agree.
std::string CountDisagreement(const ViewerDocument& doc);

}  // namespace vexil
