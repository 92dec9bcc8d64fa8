// What a listing, the JSON report and the viewer's facts panel say about one
// bitmap position, whatever kind of movie holds it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexil {

struct BitmapFacts {
  int position = 0;
  // Resource ID (resource fork), chunk ID (RIFF) or member number (RIFX).
  std::int32_t id = 0;
  // Where the stored bitmap starts in the movie, and how many bytes it has.
  std::uint64_t offset = 0;
  std::uint64_t storedBytes = 0;
  // From the cast record; absent when the position has none.
  bool hasCastRecord = false;
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::int16_t rowBytes = 0;
  std::int16_t depth = 0;
  std::int16_t clutId = 0;
  // The colour table the picture gets ("system", "grey ramp", "CLUT 1028",
  // "none" for 16 and 32 bits) and the decoder or encoding ("packed 8-bit",
  // "raw 32-bit", "stored DIB", ...).
  std::string palette;
  std::string decoder;
  // Why the position cannot be built, when the facts already show it.
  std::string problem;

  // Director 4 and 5 only.
  std::optional<int> castLibrary;
  std::string castLibraryName;
  std::string memberName;
  std::int16_t regX = 0;
  std::int16_t regY = 0;
  std::string linkedPath;  // a linked member: its file, no data in the movie
  std::string linkedFile;  // the file found beside the movie that shows it
  // The chunk number of the stored picture.
  std::optional<std::uint32_t> chunk;

  // Director 6 and later (empty for older movies).
  // The palette by built-in name or as "library:member"; empty for pictures
  // that need none, "unknown N" for a built-in code nobody has identified.
  std::string paletteRef;
  // "none", "alfa" (the member's ALFA chunk) or "plane" (the A plane of its
  // 32-bit rows).
  std::string alpha;
  // Where the pixels come from: "bitd-raw", "bitd-packed", "jpeg" (a media
  // member) or "none".
  std::string pixels;
  // The imported file the member keeps beside its picture ("png", "gif",
  // "jpeg"), which --originals writes; empty when it keeps none.
  std::string original;
};

// What a listing and the JSON report say about a movie as a whole.
struct MovieFacts {
  // "Director 4" ... "Director 8.5", "Director 10"; empty when the kind of
  // movie does not say.
  std::string version;
  bool compressed = false;
  // What loading found that loses nothing of the cast (picture chunks no
  // member owns), for people.
  std::vector<std::string> notices;
};

}  // namespace vexil
