/*
 * Works out the paths a run would write for one movie, without writing them. It loads the movie
 * with a quiet sink and asks the same naming helpers for pictures, sounds, palettes and members in
 * turn, adding to one list. The names are only right while these steps match the run in their
 * choice of items, numbering and order of claims.
 */
#include "export/planned_files.h"

#include <algorithm>
#include <optional>

#include "document/index_entry.h"
#include "document/message_sink.h"
#include "export/export_movie.h"
#include "export/member_export.h"
#include "export/open_planned.h"
#include "export/output_names.h"
#include "export/palette_export.h"
#include "export/sound_export.h"
#include "members/movie_members.h"
#include "viewer/movie_sounds.h"

namespace vexil {

namespace {

void AddPictures(ViewerDocument& doc, const std::filesystem::path& folder, const std::string& stem,
                 const ExportOptions& options, std::vector<std::filesystem::path>& files) {
  // The same names, in the same order, as the run claims them.
  PictureNameSet taken;
  for (int position = 0; position < doc.BitmapCount; ++position) {
    // The binary search needs options.positions in ascending order; an empty list means every
    // position. A position left out claims no name, so it causes no "~2" for those after it.
    if (!options.positions.empty() && !std::ranges::binary_search(options.positions, position))
      continue;
    // Stays 0 when the index has no entry for the position, and the picture is still listed.
    std::int32_t id = 0;
    if (const std::optional<IndexEntry> entry =
            GetIndexEntry(doc.hBitmapIndex, static_cast<std::size_t>(position)))
      id = static_cast<std::int32_t>(entry->id());
    std::string asked;
    files.push_back(folder / ClaimPictureName(doc, stem, options.names, options.format, position,
                                              id, taken, asked));
  }
}

}  // namespace

std::vector<std::filesystem::path> PlanMovieFiles(const PlannedMovie& planned,
                                                  const ExportOptions& options) {
  std::vector<std::filesystem::path> files;
  const ExportKinds& kinds = options.kinds;
  ViewerDocument doc;
  QuietSink sink;
  std::string reason;
  // What the run writes of a movie that does not load (ExportMovie): nothing
  // of a cast whose bitmaps are all missing; the rest of one without
  // bitmaps, or whose members alone can be read.
  const bool loaded = OpenPlannedMovie(planned, options.palette, doc, sink, reason);
  if (!loaded &&
      (doc.Result == Outcome::Partial ||
       (doc.Result != Outcome::NoBitmaps && !(kinds.anyMembers() && MembersReadable(doc)))))
    return files;
  // Joining an empty folder would leave a trailing separator on the output path, so that case is
  // kept apart.
  const std::filesystem::path folder =
      planned.folder.empty() ? options.outputDir : options.outputDir / planned.folder;
  const std::string& stem = planned.stem;
  // A movie without bitmaps gets this far unloaded, hence the second test.
  if (kinds.bitmaps && loaded) AddPictures(doc, folder, stem, options, files);
  if (kinds.sounds)
    if (const std::optional<MovieSounds> sounds = ReadMovieSounds(doc, reason))
      for (std::size_t i = 0; i < sounds->sounds.size(); ++i)
        files.push_back(folder / SoundFileName(stem, static_cast<int>(i), ".wav"));
  if (kinds.palettes) {
    // The count cannot be read off the movie alone: built-in tables show up only when pictures are
    // built, so planning does that work too and changes doc's picture.
    const std::size_t palettes = PalettesOfMovie(doc, sink).size();
    for (std::size_t i = 0; i < palettes; ++i)
      for (const PaletteFileKind& file : kPaletteFiles)
        files.push_back(folder / PaletteFileName(stem, static_cast<int>(i), file.extension));
  }
  if (kinds.anyMembers())
    if (const std::optional<members::MovieMembers> list =
            members::ReadMovieMembers(doc, options.encoding, reason))
      for (const std::vector<std::string>& names :
           PlanMemberFiles(*list, kinds, stem, options.names))
        for (const std::string& name : names) files.push_back(folder / name);
  return files;
}

}  // namespace vexil
