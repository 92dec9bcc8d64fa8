// The members of a Director 4 to 11 movie or cast (plain or compressed)
// beyond bitmaps, sounds and palettes: each kind's chunk read from its
// library's file and made into what an export writes.
#pragma once

#include <optional>
#include <string>

#include "document/movie_source.h"
#include "members/cast_member.h"
#include "rifxmovie/rifx_cast.h"
#include "text/text_encoding.h"

namespace vexil::members {

// The members of a cast already read.
MovieMembers ReadRifxMembers(const rifx::RifxCast& cast,
                             const std::optional<text::TextEncoding>& chosen);

// Reads the chunk table and the cast first. Nothing and a reason when the
// movie's own index cannot be read.
std::optional<MovieMembers> ReadRifxMembers(const MovieSource& source,
                                            const std::optional<text::TextEncoding>& chosen,
                                            std::string& reason);

}  // namespace vexil::members
