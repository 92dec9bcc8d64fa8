// BinHex 4.0 (".hqx"): a Macintosh file as 7-bit text. Six bits per
// character between two colons, a run-length coding with 0x90 as its marker,
// then a header (name, type, creator, fork lengths) and both forks, each
// followed by its CRC.
#pragma once

#include <cstdint>
#include <span>

#include "container/container_form.h"

namespace vexil {

// The text's opening line, or a first line that starts with ':' and goes on
// in the BinHex alphabet, within the first 64 KB of a text file.
bool ProbeBinHex(std::span<const std::uint8_t> head, const MovieSource& source);

// One file with no path of its own; the decoded forks are held in memory,
// never more than kBinHexExpansion times the text's size nor more than
// kBlockCeiling. A CRC that does not match gives a problem and no file.
Unwrapped UnwrapBinHex(const MovieSource& source);

// The run-length coding can repeat a byte 254 times for every two coded
// bytes (under 3 characters), so no honest text decodes to more than this
// many times its own size.
inline constexpr std::uint64_t kBinHexExpansion = 128;

}  // namespace vexil
