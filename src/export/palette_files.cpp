/*
 * Turns colour tables of 0xRRGGBB values into the bytes of three palette formats, and reads such a
 * table back out of a DIB header. PaletteFileBytes picks the encoder for a format, and each
 * encoder builds its file in memory. DibColourTable treats the header's own sizes as claims and
 * bounds them by the bytes at hand.
 */
#include "export/palette_files.h"

#include <algorithm>
#include <cstdio>

#include "bmp/dib.h"
#include "document/ascii_case.h"
#include "document/byte_order.h"

namespace vexil {

namespace {

constexpr std::size_t kActEntries = 256;
constexpr std::size_t kPalMostEntries = 0xFFFF;

// The cast keeps the low eight bits after the shift: 0x123456 splits into 0x12, 0x34 and 0x56.
std::uint8_t Red(std::uint32_t rgb) {
  return static_cast<std::uint8_t>(rgb >> 16);
}
std::uint8_t Green(std::uint32_t rgb) {
  return static_cast<std::uint8_t>(rgb >> 8);
}
std::uint8_t Blue(std::uint32_t rgb) {
  return static_cast<std::uint8_t>(rgb);
}

// The array type admits only four-letter tags at compile time; the closing NUL is not copied. The
// four bytes must already exist in out.
void PutTag(std::vector<std::uint8_t>& out, std::size_t at, const char (&tag)[5]) {
  std::copy(tag, tag + 4, out.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::optional<PaletteFileFormat> PaletteFileFormatFor(std::string_view fileName) {
  // The last dot counts, so "a.act.gpl" asks for the text format.
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view extension = fileName.substr(dot + 1);
  if (SameIgnoringAsciiCase(extension, "act")) return PaletteFileFormat::Act;
  if (SameIgnoringAsciiCase(extension, "gpl")) return PaletteFileFormat::Gpl;
  if (SameIgnoringAsciiCase(extension, "pal")) return PaletteFileFormat::Pal;
  return std::nullopt;
}

std::vector<std::uint8_t> ActFileBytes(std::span<const std::uint32_t> colours) {
  std::vector<std::uint8_t> out(3 * kActEntries, 0);
  const std::size_t used = std::min(colours.size(), kActEntries);
  for (std::size_t k = 0; k < used; ++k) {
    out[3 * k] = Red(colours[k]);
    out[3 * k + 1] = Green(colours[k]);
    out[3 * k + 2] = Blue(colours[k]);
  }
  return out;
}

std::string GplFileText(std::span<const std::uint32_t> colours, std::string_view name) {
  std::string shownName;
  for (const char c : name)
    if (c != '\n' && c != '\r' && c != '#') shownName += c;
  std::string text = "GIMP Palette\nName: " + shownName + "\nColumns: 16\n#\n";
  // Room for the longest line: 18 characters up to the index, 20 digits of a 64-bit index, the
  // newline and the NUL make 40.
  char line[48];
  for (std::size_t k = 0; k < colours.size(); ++k) {
    std::snprintf(line, sizeof line, "%3u %3u %3u\tIndex %zu\n", unsigned{Red(colours[k])},
                  unsigned{Green(colours[k])}, unsigned{Blue(colours[k])}, k);
    text += line;
  }
  return text;
}

std::vector<std::uint8_t> RiffPalFileBytes(std::span<const std::uint32_t> colours) {
  // The entry count is stored in 16 bits, which sets the limit.
  const std::size_t count = std::min(colours.size(), kPalMostEntries);
  // Version and count take four bytes, each entry four more. For 256 colours the data size is
  // 1028, the RIFF size 1040 and the file 1048 bytes; the RIFF size leaves out its own eight-byte
  // header.
  const std::size_t dataSize = 4 + 4 * count;
  std::vector<std::uint8_t> out(24 + 4 * count, 0);
  PutTag(out, 0, "RIFF");
  WriteLE32(out, 4, static_cast<std::uint32_t>(4 + 8 + dataSize));
  PutTag(out, 8, "PAL ");
  PutTag(out, 12, "data");
  WriteLE32(out, 16, static_cast<std::uint32_t>(dataSize));
  WriteLE16(out, 20, 0x0300);
  WriteLE16(out, 22, static_cast<std::uint16_t>(count));
  for (std::size_t k = 0; k < count; ++k) {
    out[24 + 4 * k] = Red(colours[k]);
    out[25 + 4 * k] = Green(colours[k]);
    out[26 + 4 * k] = Blue(colours[k]);
  }
  return out;
}

std::vector<std::uint8_t> PaletteFileBytes(PaletteFileFormat format,
                                           std::span<const std::uint32_t> colours,
                                           std::string_view name) {
  switch (format) {
    case PaletteFileFormat::Act:
      return ActFileBytes(colours);
    case PaletteFileFormat::Pal:
      return RiffPalFileBytes(colours);
    case PaletteFileFormat::Gpl:
      // Leaves the switch for the shared ending, so a value outside the enum also returns the text
      // form.
      break;
  }
  const std::string text = GplFileText(colours, name);
  return {text.begin(), text.end()};
}

std::vector<std::uint32_t> DibColourTable(std::span<const std::uint8_t> header) {
  if (header.size() < dib::kInfoHeaderSize) return {};
  const std::uint16_t bitCount = ReadLE16(header, dib::kBiBitCount);
  const std::uint32_t full = dib::ColourEntries(bitCount);
  if (full == 0) return {};
  const std::uint32_t used = ReadLE32(header, dib::kBiClrUsed);
  // A count of zero or one beyond what the depth can index means the full table.
  std::size_t count = used != 0 && used < full ? used : full;
  // A stated size below the info header is raised to it, so header fields are not read as colours.
  const std::size_t headerSize =
      std::max<std::size_t>(ReadLE32(header, dib::kBiSize), dib::kInfoHeaderSize);
  if (headerSize >= header.size()) return {};
  // A block cut short yields the entries it holds whole: 440 bytes with a 40-byte header leave
  // room for 100 of 256.
  count = std::min(count, (header.size() - headerSize) / dib::kRgbQuadSize);
  std::vector<std::uint32_t> colours(count);
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t at = headerSize + dib::kRgbQuadSize * k;
    // Entries are stored blue first: the bytes 0x10, 0x20, 0x30 become 0x302010.
    colours[k] =
        std::uint32_t{header[at + 2]} << 16 | std::uint32_t{header[at + 1]} << 8 | header[at];
  }
  return colours;
}

}  // namespace vexil
