/*
 * Gathers a movie's colour tables and writes each one in every format of kPaletteFiles.
 * PalettesOfMovie starts from the palettes the movie holds and, for some movies, builds sample
 * pictures to find further tables; ExportPalettes numbers the combined list from 0 and records a
 * result for each file. A palette's number is its place in that list, so changing the order of the
 * search renames files.
 */
#include "export/palette_export.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "export/output_names.h"
#include "export/palette_files.h"
#include "macmovie/cast_records.h"
#include "rifxmovie/rifx_state.h"
#include "viewer/movie_reader.h"

namespace vexil {

std::vector<MoviePalette> PalettesOfMovie(ViewerDocument& doc, MessageSink& sink) {
  std::vector<MoviePalette> palettes = ReadMoviePalettes(doc);
  // Director 4/5 movies name their built-in tables; the others are asked.
  if (rifx::StateOf(doc) || !doc.MovieLoaded()) return palettes;
  std::set<std::pair<int, int>> tried;
  const std::int16_t keep = doc.CurIndex;
  for (std::int16_t n = 0; n < doc.BitmapCount; ++n) {
    if (!GetCastInfo(doc, n) || doc.PicDepth < 2 || doc.PicDepth > 8) continue;
    // The pair is marked before the build, so a picture that fails to build still uses up its
    // depth and palette ID.
    if (!tried.insert({doc.PicDepth, doc.ClutId}).second) continue;
    const int depth = doc.PicDepth, clutId = doc.ClutId;
    doc.CurIndex = n;
    if (!BuildPicture(doc, sink) || !doc.PicturePresent()) continue;
    std::vector<std::uint32_t> colours = DibColourTable(doc.hDibHeader.bytes());
    // Compares with the tables added by this loop too, so two palette IDs that lead to the same
    // colours give one entry.
    const bool known = std::any_of(palettes.begin(), palettes.end(),
                                   [&](const MoviePalette& p) { return p.colours == colours; });
    if (colours.empty() || known) continue;
    MoviePalette& p = palettes.emplace_back();
    p.source = "built-in table of the " + std::to_string(depth) + "-bit pictures of palette ID " +
               std::to_string(clutId);
    p.name = doc.FileTitle + " built-in " + std::to_string(depth) + "-bit table";
    p.colours = std::move(colours);
  }
  // Only the index is put back; the last picture built stays in doc.
  doc.CurIndex = keep;
  return palettes;
}

std::string PaletteFileName(std::string_view stem, int position, std::string_view extension) {
  return PictureFileName(std::string(stem) + "-palette", position, extension);
}

bool ExportPalettes(ViewerDocument& doc, MessageSink& sink, const std::string& stem,
                    MovieOutput& output, MovieResult& result, std::stop_token stop,
                    const std::function<void()>& onFile) {
  const std::vector<MoviePalette> palettes = PalettesOfMovie(doc, sink);
  for (std::size_t i = 0; i < palettes.size(); ++i) {
    // Checked between palettes, so a cancel does not come between the .act and the .gpl of one
    // palette.
    if (stop.stop_requested()) {
      result.outcome = MovieOutcome::Cancelled;
      return false;
    }
    const MoviePalette& p = palettes[i];
    for (const auto& [format, extension] : kPaletteFiles) {
      PictureResult& file = result.pictures.emplace_back();
      file.kind = FileKind::Palette;
      file.position = static_cast<int>(i);
      file.member = p.source;
      file.file = output.folder() / PaletteFileName(stem, static_cast<int>(i), extension);
      if (output.KeepExisting(file)) continue;
      // A palette with a problem gets a NotBuilt result for each format, and the export goes on
      // with the next.
      if (!p.problem.empty()) {
        file.outcome = PictureOutcome::NotBuilt;
        file.reason = p.problem;
        continue;
      }
      const std::vector<std::uint8_t> bytes = PaletteFileBytes(format, p.colours, p.name);
      if (!output.Write(file, bytes)) return false;
    }
    // Called once for each palette finished, not once for each file.
    if (onFile) onFile();
  }
  return true;
}

}  // namespace vexil
