#include "export/palette_export.h"

#include <vector>

#include "export/output_names.h"
#include "export/palette_files.h"
#include "viewer/movie_palettes.h"

namespace vexil {

bool ExportPalettes(const ViewerDocument& doc, const std::string& stem, MovieOutput& output,
                    MovieResult& result, std::stop_token stop,
                    const std::function<void()>& onFile) {
  const std::vector<MoviePalette> palettes = ReadMoviePalettes(doc);
  for (std::size_t i = 0; i < palettes.size(); ++i) {
    if (stop.stop_requested()) {
      result.outcome = MovieOutcome::Cancelled;
      return false;
    }
    const MoviePalette& p = palettes[i];
    for (const char* extension : {".act", ".gpl"}) {
      PictureResult& file = result.pictures.emplace_back();
      file.kind = FileKind::Palette;
      file.position = static_cast<int>(i);
      file.member = p.source;
      file.file =
          output.folder() / PictureFileName(stem + "-palette", static_cast<int>(i), extension);
      if (output.KeepExisting(file)) continue;
      if (!p.problem.empty()) {
        file.outcome = PictureOutcome::NotBuilt;
        file.reason = p.problem;
        continue;
      }
      std::vector<std::uint8_t> bytes;
      if (extension[1] == 'a') {
        bytes = ActFileBytes(p.colours);
      } else {
        const std::string text = GplFileText(p.colours, p.name);
        bytes.assign(text.begin(), text.end());
      }
      if (!output.Write(file, bytes)) return false;
    }
    if (onFile) onFile();
  }
  return true;
}

}  // namespace vexil
