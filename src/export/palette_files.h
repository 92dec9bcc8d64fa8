// Colour tables as files other programs read: Adobe's colour table (.act),
// GIMP's palette (.gpl) and Microsoft's RIFF palette (.pal).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vexil {

enum class PaletteFileFormat { Act, Gpl, Pal };

// The format a file name's extension asks for, without regard to case;
// nothing for any other extension.
std::optional<PaletteFileFormat> PaletteFileFormatFor(std::string_view fileName);

// 256 entries of red, green, blue: 768 bytes. Entries past the table are
// black; entries past 256 are dropped, since the format has no room for them.
std::vector<std::uint8_t> ActFileBytes(std::span<const std::uint32_t> colours);

// The text format: a header with the palette's name (line breaks and '#'
// taken out, so the header stays one line) and one "R G B<tab>Index N" line
// per entry.
std::string GplFileText(std::span<const std::uint32_t> colours, std::string_view name);

// "RIFF" form "PAL " with one "data" chunk: version 0x0300, the entry count,
// then red, green, blue and a zero flag byte per entry (at most 65535).
std::vector<std::uint8_t> RiffPalFileBytes(std::span<const std::uint32_t> colours);

// The bytes of the chosen format; `name` is used by the text format only.
std::vector<std::uint8_t> PaletteFileBytes(PaletteFileFormat format,
                                           std::span<const std::uint32_t> colours,
                                           std::string_view name);

// The colour table of a DIB header block as 0xRRGGBB values: biClrUsed
// entries when set (else 2^biBitCount) for 8 bits per pixel or fewer, as far
// as the block holds them; empty above 8 bits or for a block too short to be
// a header.
std::vector<std::uint32_t> DibColourTable(std::span<const std::uint8_t> header);

}  // namespace vexil
