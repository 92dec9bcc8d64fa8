// The members of a Director 2/3 movie beyond bitmaps, sounds and palettes:
// kept as a Macintosh resource fork, or as the chunks of a Windows "RMMP"
// (each a u32 little-endian resource id, a Pascal name padded to an even
// length, then the resource, big-endian as on the Macintosh). Resource id =
// base (the id of the cast table "VWCR") + member number; "VWCR" record i is
// member first + i ("VWCF" u16 at byte 12); fields and buttons keep "STXT",
// and any member may keep a script in its info ("VWCI", string 0).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/movie_source.h"
#include "members/cast_member.h"
#include "text/text_encoding.h"

namespace vexil::members {

struct MovieResource {
  std::uint32_t type = 0;  // the four characters, big-endian
  std::uint32_t id = 0;
  std::vector<std::uint8_t> bytes;
};

// The members of the resources read, the text decoded as `encoding`.
MovieMembers MembersOfResources(const std::vector<MovieResource>& resources,
                                const text::TextEncoding& encoding);

std::optional<MovieMembers> ReadResourceForkMembers(const MovieSource& source,
                                                    const std::optional<text::TextEncoding>& chosen,
                                                    std::string& reason);

std::optional<MovieMembers> ReadRmmpMembers(const MovieSource& source,
                                            const std::optional<text::TextEncoding>& chosen,
                                            std::string& reason);

}  // namespace vexil::members
