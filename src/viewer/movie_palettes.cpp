/*
 * Lists a movie's palettes with their colours. A movie with a RIFX state gives the palette members
 * of each cast library and then the built-in tables its pictures use; any other movie gives the
 * entries of its palette index, read from the source file. A palette whose data cannot be read
 * stays in the list without colours.
 */
#include "viewer/movie_palettes.h"

#include <set>

#include "document/index_entry.h"
#include "document/movie_file.h"
#include "palettes/palette_records.h"
#include "rifxmovie/rifx_palette.h"
#include "rifxmovie/rifx_state.h"

namespace vexil {

namespace {

void RifxPalettes(const rifx::RifxCast& cast, std::vector<MoviePalette>& out) {
  for (std::size_t i = 0; i < cast.libraries.size(); ++i) {
    const rifx::CastLibrary& lib = cast.libraries[i];
    if (lib.palettes.empty() || !lib.table) continue;
    MovieFile file(lib.source);
    for (const auto& [member, chunk] : lib.palettes) {
      MoviePalette& p = out.emplace_back();
      // Libraries are counted from 1 here: member 5 of the first one becomes "member 1:5".
      p.source = "member " + std::to_string(i + 1) + ":" + std::to_string(member);
      const auto name = lib.paletteNames.find(member);
      // A missing or empty name falls back to the source, so the name is not left blank.
      p.name = name != lib.paletteNames.end() && !name->second.empty() ? name->second : p.source;
      std::string reason;
      const auto data = chunk && file.is_open()
                            ? rifx::ReadChunk(file, *lib.table, *chunk, rifx::Tag("CLUT"), reason)
                            : std::nullopt;
      if (!data) {
        p.problem = chunk ? reason : "the palette member holds no colours";
        continue;
      }
      p.colours = rifx::ClutColours(*data);
    }
  }
  // The built-in tables the pictures use.
  std::set<std::string> seen;
  for (const rifx::BitmapMember& m : cast.bitmaps) {
    // Pictures with a problem, and depths outside 2 to 8, add no table.
    if (!m.problem.empty() || m.depth > 8 || m.depth < 2) continue;
    std::string reason;
    const std::optional<rifx::PictureColours> c = rifx::MoviePaletteOf(cast, m, reason);
    // The insert comes last, so only built-in descriptions enter the set, and a table shared by
    // several pictures is listed once.
    if (!c || c->description.rfind("builtin", 0) != 0 || !seen.insert(c->description).second)
      continue;
    MoviePalette& p = out.emplace_back();
    p.source = c->description;
    // Takes the last word of the description. Without a space, rfind gives npos, which wraps to 0
    // when 1 is added, and the whole text is kept.
    p.name = c->description.substr(c->description.rfind(' ') + 1);
    p.colours = c->colours;
  }
}

// CLUT resources and chunks, in the order of the movie's palette index.
void IndexedPalettes(const ViewerDocument& doc, std::vector<MoviePalette>& out) {
  MovieFile file(doc.Source);
  if (!file.is_open()) return;
  std::string why;
  const std::optional<PaletteIndex> index = ReadPaletteIndex(file, doc.Source, why);
  if (!index) return;
  for (std::size_t k = 0; k < index->count; ++k) {
    const std::optional<IndexEntry> entry = GetIndexEntry(index->entries, k);
    // An entry that cannot be read ends the list; the palettes before it stay.
    if (!entry) break;
    MoviePalette& p = out.emplace_back();
    p.source = "CLUT " + std::to_string(entry->id());
    p.name = p.source;
    const std::optional<PaletteColours> records =
        ReadPaletteRecords(file, index->kind, entry->offset());
    if (!records) {
      p.problem = "the palette is cut off by the end of the file";
      continue;
    }
    // RIFF movies keep their palettes last entry first.
    const bool reversed = index->kind == MovieFormat::Riff;
    p.colours.resize(256);
    for (std::size_t i = 0; i < 256; ++i) {
      // For a reversed palette, colour 0 comes from record 255 and colour 255 from record 0.
      const auto& rgb = (*records)[reversed ? 255 - i : i];
      // Packs red, green and blue into one number: 255, 128, 0 becomes 0xFF8000.
      p.colours[i] = (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
    }
  }
}

}  // namespace

std::vector<MoviePalette> ReadMoviePalettes(const ViewerDocument& doc) {
  std::vector<MoviePalette> out;
  if (const rifx::RifxState* state = rifx::StateOf(doc))
    RifxPalettes(state->cast, out);
  else
    IndexedPalettes(doc, out);
  return out;
}

}  // namespace vexil
