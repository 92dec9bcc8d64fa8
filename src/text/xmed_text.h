// The Text Xtra's member data ("XMED" starting "FFFF0000"): ASCII sections,
// each "\x03", 4 hex digits of type, 8 of length (up to and including the
// next "\x03") and 8 of a count, then the section's body. The text is in
// the 0002 sections ("\x00", its byte length in hex, ",", the bytes), one
// piece each, the count being the piece's offset in the whole text; the
// 0008 section is the font table (64-byte Pascal names). The style runs of
// sections 0006/0007 are not read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vexil::text {

struct XmedText {
  std::vector<std::uint8_t> bytes;               // the pieces joined, as stored
  std::size_t pieces = 0;                        // 0: no text section (an empty text)
  std::vector<std::vector<std::uint8_t>> fonts;  // the font table's names, as stored
};

// Whether the data is a Text Xtra's (the other Xtras keep other bytes).
bool IsXmedText(std::span<const std::uint8_t> data);

// Nothing and a reason when a section or a piece runs past the data, or a
// piece is not where the text so far ends.
std::optional<XmedText> ReadXmedText(std::span<const std::uint8_t> data, std::string& reason);

}  // namespace vexil::text
