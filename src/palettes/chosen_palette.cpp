/*
 * Fills the colour table behind a DIB header with the palette chosen in the document.
 * WriteChosenPalette takes the colours from the builder's own table functions, from the open movie
 * through its CLUT index, or from a second movie opened for the purpose. The colours are found and
 * checked before the header is touched, so a failed choice leaves the header as it came.
 * MissingMoviePalette puts the index question alone, before any picture is built.
 */
#include "palettes/chosen_palette.h"

#include <algorithm>
#include <string>

#include "bmp/colour_table.h"
#include "bmp/dib.h"
#include "document/file_memo.h"
#include "document/movie_file.h"
#include "document/reason.h"
#include "palettes/builtin_palettes.h"
#include "palettes/palette_records.h"

namespace vexil {

namespace {

// Clears only what follows the info header; a block with no room for colours is left alone.
void Blacken(std::span<std::uint8_t> header) {
  if (header.size() > dib::kInfoHeaderSize)
    std::fill(header.begin() + dib::kInfoHeaderSize, header.end(), 0);
}

// White at entry 0 to black at the last entry of a table of 2^depth.
void GreyRamp(std::span<std::uint8_t> header, std::uint32_t entries) {
  for (std::uint32_t k = 0; k < entries; ++k) {
    // Four entries give 255, 170, 85 and 0. A table of one entry would divide by zero here, so it
    // gets white.
    const auto level =
        static_cast<std::uint8_t>(entries < 2 ? 255 : 255 - (255 * k) / (entries - 1));
    dib::SetColourEntry(header, k, level, level, level);
  }
}

void WriteBuiltIn(std::string_view name, std::int16_t depth, const BuilderTables& tables,
                  std::span<std::uint8_t> header) {
  Blacken(header);
  // "system" is resolved by depth: up to 1 bit uses mono, 2 to 4 bits sixteen, 5 to 8 bits
  // system256. The mono test must stay ahead of the sixteen test, since a depth of 1 satisfies
  // both.
  if (name == "grey")
    GreyRamp(header, dib::ColourEntries(depth));
  else if (name == "mono" || (name == "system" && depth <= 1))
    tables.mono(header);
  else if (name == "16" || (name == "system" && depth <= 4))
    tables.sixteen(header);
  else
    tables.system256(header);
}

void WriteColours(const PaletteColours& colours, bool reversed, std::span<std::uint8_t> header) {
  Blacken(header);
  // With reversed set, record 0 lands in entry 255 and record 255 in entry 0, so entries 0 to 15
  // take records 255 down to 240.
  for (std::size_t k = 0; k < colours.size(); ++k)
    dib::SetColourEntry(header, reversed ? 255 - k : k, colours[k][0], colours[k][1],
                        colours[k][2]);
}

ChosenPalette Failed(ViewerDocument& doc, Outcome why, std::string text) {
  Fail(doc, why, std::move(text));
  return ChosenPalette::Failed;
}

std::string IdText(std::int32_t id) {
  return "palette " + std::to_string(id);
}

// A palette of another movie, or why there is none.
struct OtherPalette {
  // When this is empty, outcome and reason explain it; otherwise they keep their defaults.
  std::optional<PaletteColours> colours;
  Outcome outcome = Outcome::Done;
  std::string reason;
};

OtherPalette ReadOtherPalette(const MovieSource& movie, std::int32_t id) {
  MovieFile other(movie);
  std::string why;
  const std::optional<PaletteIndex> index = ReadPaletteIndex(other, movie, why);
  if (!index) return {{}, Outcome::Refused, "the palette movie cannot be used: " + why};
  const std::optional<std::uint32_t> offset = FindPaletteOffset(index->entries, index->count, id);
  if (!offset) return {{}, Outcome::Refused, "the palette movie has no " + IdText(id)};
  OtherPalette found;
  found.colours = ReadPaletteRecords(other, index->kind, *offset);
  if (!found.colours)
    return {{},
            Outcome::Damaged,
            IdText(id) + " of the palette movie is cut off by the end of its file"};
  return found;
}

}  // namespace

ChosenPalette WriteChosenPalette(ViewerDocument& doc, MovieFile& file, MovieFormat kind,
                                 const BuilderTables& tables, std::span<std::uint8_t> header) {
  const PaletteOverride& choice = doc.Palette;
  // Depth is tested before the choice is examined, so an unknown name or ID is no failure for a
  // picture deeper than 8 bits.
  if (choice.kind == PaletteOverride::Kind::MovieChoice || doc.PicDepth < 0 || doc.PicDepth > 8)
    return ChosenPalette::MovieChoice;
  switch (choice.kind) {
    case PaletteOverride::Kind::MovieChoice:
      break;
    case PaletteOverride::Kind::BuiltIn:
      // WriteBuiltIn cannot report an unknown name, so it is refused here.
      if (!FindBuiltInPalette(choice.builtInName))
        return Failed(doc, Outcome::Refused,
                      "no built-in palette is called \"" + choice.builtInName + "\" (there are " +
                          std::string(BuiltInPaletteNameList()) + ")");
      WriteBuiltIn(choice.builtInName, doc.PicDepth, tables, header);
      return ChosenPalette::Written;
    case PaletteOverride::Kind::MovieClut: {
      const std::optional<std::uint32_t> offset =
          doc.hClutIndex.present()
              ? FindPaletteOffset(doc.hClutIndex, static_cast<std::uint16_t>(doc.ClutCount),
                                  choice.clutId)
              : std::nullopt;
      if (!offset)
        return Failed(doc, Outcome::Refused, "the movie has no " + IdText(choice.clutId));
      const std::optional<PaletteColours> colours = ReadPaletteRecords(file, kind, *offset);
      if (!colours)
        return Failed(doc, Outcome::Damaged,
                      IdText(choice.clutId) + " is cut off by the end of the file");
      WriteColours(*colours, tables.reversed, header);
      return ChosenPalette::Written;
    }
    case PaletteOverride::Kind::OtherMovie: {
      // One memo per thread needs no lock. A refusal is an OtherPalette too, so its reason is at
      // hand as readily as colours would be.
      thread_local FileMemo<OtherPalette> memo;
      const OtherPalette& other = memo.Get(choice.otherMovie, choice.clutId, [&] {
        return ReadOtherPalette(choice.otherMovie, choice.clutId);
      });
      if (!other.colours) return Failed(doc, other.outcome, other.reason);
      WriteColours(*other.colours, tables.reversed, header);
      return ChosenPalette::Written;
    }
  }
  return ChosenPalette::MovieChoice;
}

// Searches the index without reading any records: a palette that is listed but cut off passes here
// and fails later in WriteChosenPalette.
std::string MissingMoviePalette(const ViewerDocument& doc) {
  const PaletteOverride& choice = doc.Palette;
  if (choice.kind != PaletteOverride::Kind::MovieClut) return {};
  const std::size_t count = static_cast<std::size_t>(std::max<int>(doc.ClutCount, 0));
  if (doc.hClutIndex.present() && FindPaletteOffset(doc.hClutIndex, count, choice.clutId))
    return {};
  return "the movie has no " + IdText(choice.clutId);
}

}  // namespace vexil
