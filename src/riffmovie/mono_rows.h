// The 1-bit "DIB " chunks of RIFF movies written by the Windows projector
// hold Macintosh rows: top row first, each RowBytes long (padded to 2 bytes,
// not 4). Pictures are kept as DIBs, so such rows are laid out anew.
#pragma once

#include <cstdint>
#include <span>

#include "document/block.h"

namespace vexil {

// When the stored header is a 1-bit one and bits holds exactly rowBytes x
// |biHeight| bytes with rows wide enough for biWidth, replaces bits with
// the same rows in DIB order: bottom-up (or kept top-down for a negative
// biHeight), each padded to 4 bytes with zeros. Returns false, leaving bits
// as they were, when the layout does not apply or the new block cannot be
// obtained.
bool RelayMacMonoRows(Block& bits, std::span<const std::uint8_t> infoHeader, std::int16_t rowBytes);

}  // namespace vexil
