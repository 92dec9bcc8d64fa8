// Member texts of every form made into rich text: the stored bytes split at
// their style runs, each piece decoded in the movie's character set, line
// ends made LF.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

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

}  // namespace vexil::members
