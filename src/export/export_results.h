// What an export run did, movie by movie and picture by picture, with the
// reasons, in a form that the command line prints and a dialog shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vexil {

enum class PictureOutcome {
  Written,
  Kept,          // the file existed and was left as it was (keep existing)
  NotBuilt,      // the movie's data cannot make this picture
  NotWritten,    // the picture was built, its file could not be written
  NotAttempted,  // after an output fault that would repeat, or a cancel
  Empty          // an empty member (no size, no data): nothing to write, no fault
};

// What a written file holds: the pictures, and with --kinds the sound
// members, palettes and the other members (texts, scripts, media, shapes),
// each numbered by its own positions.
enum class FileKind { Bitmap, Sound, Palette, Member };

struct PictureResult {
  FileKind kind = FileKind::Bitmap;
  int position = 0;
  std::uint32_t id = 0;
  PictureOutcome outcome = PictureOutcome::NotAttempted;
  std::filesystem::path file;  // the file written or meant
  std::string reason;          // for NotBuilt and NotWritten
  // Sounds and palettes: the member as messages name it ("member 1:5").
  std::string member;
  // The kept imported file written beside the picture (--originals); empty
  // when none was.
  std::filesystem::path original;
  // Not built because the palette member it names is missing: said once
  // for the movie, with the others.
  bool paletteMissing = false;
};

enum class MovieOutcome {
  Exported,     // every position was tried (see the pictures)
  NoBitmaps,    // a movie without bitmaps: nothing to do, not a failure
  NotLoaded,    // the input or movie cannot be read
  OutputFault,  // the output folder cannot take the pictures; the movie stopped
  Cancelled
};

// A line the viewer would have shown as a message box ("caption: text").
struct ViewerMessage {
  std::string caption;
  std::string text;
};

struct MovieResult {
  // The movie as messages name it: the input's path, and for a movie inside
  // a container that path, '/', and the path inside.
  std::string label;
  MovieOutcome outcome = MovieOutcome::Exported;
  std::string reason;  // for NotLoaded and OutputFault: why, for people
  std::string kind;    // "resource fork", "RIFF", ... once loaded
  // Bitmap records of the cast and bitmaps held in the file.
  int castBitmaps = 0;
  int bitmaps = 0;
  // Other things worth saying: counts that disagree, a renamed output.
  std::vector<std::string> notices;
  std::vector<PictureResult> pictures;
  std::vector<ViewerMessage> viewerMessages;
  // True when the cast lists bitmaps that the file does not hold, or the
  // movie's sounds were asked for and their list cannot all be read.
  bool picturesMissing = false;
  // A reason that many pictures share (the chosen palette is not in the
  // movie), said once among the notices instead of once per picture.
  std::string sharedReason;
};

// True when the picture failed for the movie's shared reason, which its
// notices already give.
bool SaidForTheMovie(const MovieResult& movie, const PictureResult& picture);

// The totals of a run.
struct ExportSummary {
  int movies = 0;
  int moviesNotLoaded = 0;
  int picturesWritten = 0;  // bitmaps
  int soundsWritten = 0;
  int palettesWritten = 0;
  int membersWritten = 0;
  int picturesKept = 0;
  int picturesFailed = 0;  // not built or not written
  int emptyMembers = 0;
  bool outputFault = false;
  bool cancelled = false;
  bool picturesMissing = false;
};

void AddToSummary(ExportSummary& summary, const MovieResult& movie);

// The process status that tells the story: 3 when output could not be
// written, else 2 when an input could not be loaded, else 1 when pictures
// are missing or damaged (or the run was cancelled), else 0.
int ExitStatusOf(const ExportSummary& summary);

// The statuses that ExitStatusOf gives, which vexil-thumbnail shares.
inline constexpr int kExitPicturesMissing = 1;
inline constexpr int kExitNotLoaded = 2;
inline constexpr int kExitOutputFault = 3;
inline constexpr int kExitUsage = 64;

}  // namespace vexil
