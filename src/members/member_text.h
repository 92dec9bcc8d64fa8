// Member texts of every form made into rich text: the stored bytes split at
// their style runs, each piece decoded in the movie's character set, line
// ends made LF.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "members/cast_member.h"
#include "text/rich_text.h"
#include "text/stxt.h"
#include "text/text_encoding.h"

namespace vexil::members {

// Font id -> name (UTF-8), from the movie's font map.
using FontNames = std::map<std::uint16_t, std::string>;

text::RichText StyledText(const text::StoredText& stored, const text::TextEncoding& encoding,
                          const FontNames& fonts);

text::RichText PlainText(std::span<const std::uint8_t> bytes, const text::TextEncoding& encoding);

// "0:Courier(32777)/s12/st0/000080800000;1:..." for the listing's notes:
// the first four runs, "..." after them when there are more.
std::string RunNotes(const text::StoredText& stored, const FontNames& fonts);

// An STXT record as a field's or button's text, `kept` saying its size and
// runs. A record that cannot be read, or runs that do not fit it, mark the
// member damaged. The record as read (for notes), or nothing.
std::optional<text::StoredText> KeepStxt(std::span<const std::uint8_t> stxt,
                                         const text::TextEncoding& encoding, const FontNames& fonts,
                                         CastMember& m);

}  // namespace vexil::members
