// The members of the open movie beyond bitmaps, sounds and palettes, from
// the reader of its kind: one row per kind of movie, so that a new kind of
// movie is one reader and one row.
#pragma once

#include <optional>
#include <string>

#include "document/viewer_document.h"
#include "members/cast_member.h"
#include "text/text_encoding.h"

namespace vexil::members {

// Works on a document whose load answered 1, said the movie holds no
// bitmaps, or refused its version (the members are read on their own).
// `encoding` overrides the movie's rules for its texts. Nothing and a
// reason when the movie's index cannot be read.
std::optional<MovieMembers> ReadMovieMembers(const ViewerDocument& doc,
                                             const std::optional<text::TextEncoding>& encoding,
                                             std::string& reason);

}  // namespace vexil::members
