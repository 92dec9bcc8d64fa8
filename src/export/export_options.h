// What one export run is asked to do: where the pictures go, in which file
// format, how many movies at once, and the person's palette and
// transparency choices.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "document/palette_override.h"
#include "export/whole_file.h"
#include "text/text_encoding.h"

namespace vexil {

enum class PictureFormat { Bmp, Png };

constexpr const char* ExtensionFor(PictureFormat format) {
  return format == PictureFormat::Png ? ".png" : ".bmp";
}

// A colour of PNG output that is to be transparent.
struct Transparency {
  enum class Kind { Colour, Index };
  Kind kind = Kind::Colour;
  // Colour: 0xRRGGBB, matched against the picture's colours (every palette
  // entry of that colour, or every RGB pixel). Index: one palette entry,
  // for pictures of 8 bits or fewer only.
  std::uint32_t rgb = 0;
  int index = 0;
  bool operator==(const Transparency&) const = default;
};

// The kinds of file a run writes (--kinds): bitmaps alone unless asked.
struct ExportKinds {
  bool bitmaps = true;
  bool sounds = false;
  bool palettes = false;
  // The other members (members/member_kind.h): fields, buttons and texts;
  // scripts; media kept as stored; shapes; film loops.
  bool text = false;
  bool scripts = false;
  bool media = false;
  bool shapes = false;
  bool filmLoops = false;
  bool operator==(const ExportKinds&) const = default;

  static constexpr ExportKinds All() { return {true, true, true, true, true, true, true, true}; }
  bool anyMembers() const { return text || scripts || media || shapes || filmLoops; }
};

struct ExportOptions {
  std::filesystem::path outputDir;
  PictureFormat format = PictureFormat::Bmp;
  // Movies exported at the same time; 0 means one per hardware thread.
  unsigned jobs = 0;
  // Leave a picture file that already exists as it is (and count it as
  // kept) instead of replacing it.
  bool keepExisting = false;
  // Search folders given as inputs, and their subfolders, for movies.
  bool recursive = false;
  // Only this movie of each container input, by its path inside (empty:
  // every movie).
  std::string innerMovie;
  PaletteOverride palette;
  std::optional<Transparency> transparency;
  // Only these bitmap positions of each movie, in increasing order (the
  // viewer's Export Selected); empty means every position. Positions a movie
  // does not have are passed over.
  std::vector<int> positions;
  // How picture files are named (output_names.h); empty: "<movie>-NNNN".
  std::string names;
  ExportKinds kinds;
  // The character set of member texts, over the movie's own rules.
  std::optional<text::TextEncoding> encoding;
  // Also write media kept in the movie as it is stored: an MP3 beside its
  // decoded WAV, and the PNG, GIF or JPEG file a bitmap member was imported
  // from beside its picture, under the picture's name with its own
  // extension.
  bool originals = false;
  // A caller that turns SIGINT and SIGTERM into a stop between pictures may
  // let each new file be written under its name at once, which is cheaper.
  FileNaming naming = FileNaming::WhenWhole;
};

}  // namespace vexil
