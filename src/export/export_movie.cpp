/*
 * Opens one planned movie and writes what was asked for in a fixed order: bitmaps, sounds,
 * palettes, then the other members, all reported in one MovieResult. For bitmaps, control goes
 * from the loop over positions to the building and writing of one picture, and from there to the
 * imported file its member may keep. A false return on that path means that the whole movie stops,
 * while a fault of one picture is noted in its entry and the loop goes on. The steps share the
 * open document, which holds one current picture at a time, and the set of names already taken.
 */
#include "export/export_movie.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "document/index_entry.h"
#include "document/message_sink.h"
#include "document/reason.h"
#include "export/member_export.h"
#include "export/movie_output.h"
#include "export/movie_reasons.h"
#include "export/open_planned.h"
#include "export/output_folder.h"
#include "export/output_names.h"
#include "export/palette_export.h"
#include "export/picture_writer.h"
#include "export/sound_export.h"
#include "palettes/chosen_palette.h"
#include "rifxmovie/rifx_originals.h"
#include "viewer/bitmap_listing.h"
#include "viewer/movie_reader.h"

namespace vexil {

namespace {

// Keeps the viewer's messages of one movie, in order, with its result.
class ResultSink : public MessageSink {
 public:
  explicit ResultSink(MovieResult& result) : result_(result) {}
  // The caption is stored before the text, the reverse of the parameters, and the style is
  // dropped.
  void Show(std::string_view text, std::string_view caption, MessageStyle) override {
    result_.viewerMessages.push_back({std::string(caption), std::string(text)});
  }

 private:
  MovieResult& result_;
};

// Serves one Run: the result is moved out at the end, and the plan, the options and the callback
// are held by reference, so they must outlive the object.
class MovieExport {
 public:
  MovieExport(const PlannedMovie& planned, const ExportOptions& options, std::stop_token stop,
              const std::function<void()>& onPicture)
      : planned_(planned),
        options_(options),
        stop_(std::move(stop)),
        onPicture_(onPicture),
        sink_(result_) {}

  MovieResult Run() {
    result_.label = planned_.label;
    result_.notices = planned_.warnings;
    result_.notices.insert(result_.notices.end(), planned_.notices.begin(), planned_.notices.end());
    const ExportKinds& kinds = options_.kinds;
    std::string reason;
    bool noBitmaps = false;
    if (!OpenPlannedMovie(planned_, options_.palette, doc_, sink_, reason, true)) {
      // A cast whose bitmaps the file lacks entirely: every picture missing.
      if (doc_.Result == Outcome::Partial) {
        // Filled in here because this return skips the lines below that set them for a movie that
        // opened.
        result_.kind = std::string(FormatName(doc_.Format));
        result_.castBitmaps = doc_.CastBitmapCount;
        result_.notices.push_back(std::move(reason));
        result_.picturesMissing = true;
        return std::move(result_);
      }
      // A sound movie without bitmaps is reported, not failed; so is one whose
      // other members are asked for and can be read.
      const bool membersOnly = kinds.anyMembers() && MembersReadable(doc_);
      // Any other failure ends the movie unless member kinds are wanted and can be read. In that
      // case the reason is kept as a notice and noBitmaps turns the bitmap step into a no-op.
      if (doc_.Result != Outcome::NoBitmaps && !membersOnly) return NotLoaded(reason);
      if (doc_.Result != Outcome::NoBitmaps) result_.notices.push_back(reason);
      noBitmaps = true;
    }
    result_.kind = std::string(FormatName(doc_.Format));
    for (std::string& notice : DescribeMovie(doc_).notices)
      result_.notices.push_back(std::move(notice));
    // Made only once the movie has opened or has members or sounds to offer; the steps below
    // dereference output_ without a test.
    output_.emplace(planned_.folder, options_, result_);
    if (kinds.bitmaps && !ExportBitmaps(noBitmaps)) return std::move(result_);
    if (kinds.sounds &&
        !ExportSounds(doc_, planned_.stem, options_, *output_, result_, stop_, onPicture_))
      return std::move(result_);
    if (kinds.palettes &&
        !ExportPalettes(doc_, sink_, planned_.stem, *output_, result_, stop_, onPicture_))
      return std::move(result_);
    // The last step, so no result is needed to decide whether to go on.
    if (kinds.anyMembers())
      ExportMembers(doc_, planned_.stem, options_, *output_, result_, stop_, onPicture_);
    // Nothing of what was asked is there: not a failure.
    if (result_.outcome == MovieOutcome::Exported && result_.pictures.empty() &&
        !result_.picturesMissing && (noBitmaps || doc_.BitmapCount <= 0))
      result_.outcome = MovieOutcome::NoBitmaps;
    return std::move(result_);
  }

 private:
  MovieResult NotLoaded(std::string reason) {
    result_.outcome = MovieOutcome::NotLoaded;
    result_.reason = std::move(reason);
    return std::move(result_);
  }

  // The name the run's template gives the position; a clash with an earlier
  // picture of the movie gets a suffix and a notice.
  std::string FileNameOf(int position, std::uint32_t id) {
    std::string asked;
    std::string taken = ClaimPictureName(doc_, planned_.stem, options_.names, options_.format,
                                         position, static_cast<std::int32_t>(id), names_, asked);
    if (taken != asked)
      result_.notices.push_back("position " + std::to_string(position) + " is written as " + taken +
                                ": an earlier picture of the movie has the name " + asked);
    return taken;
  }

  // False when the movie stops.
  bool ExportBitmaps(bool noBitmaps) {
    // True, not false: the kinds after the bitmaps must still get their turn.
    if (noBitmaps) return true;
    result_.castBitmaps = doc_.CastBitmapCount;
    result_.bitmaps = doc_.BitmapCount;
    // Bitmaps that the cast lists and the file does not hold are pictures
    // missing, even when the file holds none at all.
    if (const std::string missing = MissingPicturesReason(doc_); !missing.empty()) {
      // Done before the count is tested, so that a cast listing 12 bitmaps in a file that holds
      // none still reports them as missing.
      result_.notices.push_back(missing);
      result_.picturesMissing =
          doc_.Result == Outcome::Partial || doc_.CastBitmapCount > doc_.BitmapCount;
    }
    if (doc_.BitmapCount <= 0) return true;
    // Must be set before the loop, since ExportPosition compares each failure with it to avoid
    // wording the same missing palette in several ways.
    result_.sharedReason = MissingMoviePalette(doc_);
    if (!result_.sharedReason.empty()) result_.notices.push_back(result_.sharedReason);
    folderPath_ = output_->folder();
    for (int position = 0; position < doc_.BitmapCount; ++position) {
      // binary_search relies on the positions being in increasing order. A position passed over
      // gets no result entry and no onPicture call.
      if (!options_.positions.empty() && !std::ranges::binary_search(options_.positions, position))
        continue;
      // Tested before a picture is begun, so a cancelled movie keeps its finished entries and has
      // no half-filled one.
      if (stop_.stop_requested()) {
        result_.outcome = MovieOutcome::Cancelled;
        return false;
      }
      // The result is held back so that onPicture also counts the position at which the movie
      // stops.
      const bool go_on = ExportPosition(position);
      if (onPicture_) onPicture_();
      if (!go_on) return false;
    }
    // Gathered after the loop so that one notice names all the positions concerned; a movie that
    // stops early returns before this.
    std::vector<int> noPalette;
    for (const PictureResult& picture : result_.pictures)
      if (picture.paletteMissing) noPalette.push_back(picture.position);
    if (!noPalette.empty()) result_.notices.push_back(PaletteMembersMissingNotice(noPalette));
    return true;
  }

  // False when the movie stops here.
  bool ExportPosition(int position) {
    // Added before anything can fail, so each position tried has an entry. The reference points
    // into result_.pictures, so do not append to that list while it is in use.
    PictureResult& picture = result_.pictures.emplace_back();
    picture.position = position;
    if (const std::optional<IndexEntry> entry =
            GetIndexEntry(doc_.hBitmapIndex, static_cast<std::size_t>(position)))
      picture.id = entry->id();
    // The name is claimed before the picture is kept, built or refused, so the suffixes given to
    // later clashes do not depend on how this one turns out.
    picture.file = folderPath_ / FileNameOf(position, picture.id);
    // A link in the picture's place is there too: it is kept, not looked
    // through.
    if (output_->KeepExisting(picture)) return true;
    doc_.CurIndex = static_cast<std::int16_t>(position);
    // The document is reused for each position; without this, an earlier picture's reason could be
    // reported for this one.
    doc_.Reason.clear();
    if (!BuildPicture(doc_, sink_)) {
      // An empty member is an outcome of its own, with no message and no reason.
      if (doc_.Result == Outcome::Empty) {
        picture.outcome = PictureOutcome::Empty;
        return true;
      }
      picture.paletteMissing = doc_.Result == Outcome::PaletteMissing;
      sink_.Show("Cannot Display bitmap", kAppCaption, MessageStyle::IconHand);
      const BitmapFacts facts = DescribeBitmap(doc_, position);
      // Replaces the ID read from the index, but the file name was made from the earlier one and
      // stays.
      picture.id = static_cast<std::uint32_t>(facts.id);
      picture.outcome = PictureOutcome::NotBuilt;
      // Each reader words a missing palette its own way; the movie's one
      // notice stands for them all.
      picture.reason = !result_.sharedReason.empty() && facts.problem == result_.sharedReason
                           ? result_.sharedReason
                           : BuildFailureReason(doc_, facts);
      return true;
    }
    if (!doc_.PicturePresent()) {
      picture.outcome = PictureOutcome::NotAttempted;
      return true;
    }
    const int fd = output_->FolderFor(picture);
    if (fd < 0) return false;
    const WriteResult written = WritePictureIn(doc_, fd, picture.file, options_);
    if (written.written) {
      picture.outcome = PictureOutcome::Written;
      // Without originals the picture is finished here; otherwise the kept file decides whether
      // the movie goes on.
      return !options_.originals || WriteKeptFile(picture);
    }
    picture.reason = written.reason;
    // The picture is at fault, not the output, so the movie goes on and no save message is shown.
    if (written.pictureRefused) {
      picture.outcome = PictureOutcome::NotBuilt;
      return true;
    }
    sink_.Show("Cannot save bitmap", kAppCaption, MessageStyle::IconHand);
    picture.outcome = PictureOutcome::NotWritten;
    // An error that would meet the next files too ends the movie at once, instead of failing again
    // at each remaining position; other errors cost this picture alone.
    if (FaultRepeats(written.error))
      return output_->Stop("stopped: " + folderPath_.string() + " takes no more files (" +
                           written.reason + ")");
    return true;
  }

  // The imported file the member keeps, beside its picture; false when the
  // movie stops here.
  bool WriteKeptFile(PictureResult& picture) {
    std::string reason;
    const std::optional<KeptFile> kept = KeptFileOf(doc_, picture.position, reason);
    if (!kept) {
      // No file and no reason means that the member simply keeps none. With a reason, the entry's
      // Written outcome is replaced, although the picture itself is on disk.
      if (reason.empty()) return true;
      picture.outcome = PictureOutcome::NotBuilt;
      picture.reason = "its kept imported file cannot be read: " + reason;
      return true;
    }
    // Kept names go through the movie's names too, so that no picture
    // named from a template takes one.
    bool renamed = false;
    // Beside its picture, in the folder a name template may have made.
    const std::filesystem::path below = picture.file.lexically_relative(folderPath_).parent_path();
    // For a picture "set/a.png" below the output folder, below is "set", so the kept file is
    // claimed as a name in "set" too.
    const std::string asked =
        (below / KeptFileName(picture.file.filename().string(), rifx::MediaExtension(kept->kind)))
            .generic_string();
    const std::filesystem::path file = folderPath_ / names_.Claim(asked, renamed);
    if (renamed)
      result_.notices.push_back("the file kept by position " + std::to_string(picture.position) +
                                " is written as " + file.filename().string() +
                                ": a picture of the movie has the name " + asked);
    // A copy takes the outcome of the kept file, so that the picture's own entry changes only
    // where the lines below say so.
    PictureResult keptFile = picture;
    keptFile.file = file;
    if (output_->KeepExisting(keptFile)) return true;
    const bool goOn = output_->Write(keptFile, kept->bytes);
    if (keptFile.outcome == PictureOutcome::Written) {
      picture.original = file;
    } else {
      picture.outcome = PictureOutcome::NotWritten;
      picture.reason = file.filename().string() + ": " + keptFile.reason;
    }
    // Separate from the outcome: a kept file that failed to write need not stop the movie.
    return goOn;
  }

  const PlannedMovie& planned_;
  const ExportOptions& options_;
  std::stop_token stop_;
  const std::function<void()>& onPicture_;
  // Declared before sink_, which refers to it and so is destroyed first.
  MovieResult result_;
  ResultSink sink_;
  ViewerDocument doc_;
  std::filesystem::path folderPath_;
  // Names taken by pictures and by kept files alike, for this movie only.
  PictureNameSet names_;
  // Empty until Run has got past opening the movie.
  std::optional<MovieOutput> output_;
};

}  // namespace

MovieResult ExportMovie(const PlannedMovie& planned, const ExportOptions& options,
                        std::stop_token stop, const std::function<void()>& onPicture) {
  return MovieExport(planned, options, std::move(stop), onPicture).Run();
}

// Fills the template's fields, makes the name and claims it. The flag from Claim is dropped
// because a caller can compare the returned name with asked to see a clash.
std::string ClaimPictureName(ViewerDocument& doc, std::string_view stem, std::string_view names,
                             PictureFormat format, int position, std::int32_t id,
                             PictureNameSet& taken, std::string& asked) {
  PictureNameFields fields;
  fields.movie = stem;
  fields.position = position;
  fields.id = id;
  fields.kind = "bitmap";
  // Declared outside the block so that the texts live until the template has been filled in.
  std::string memberName, libraryName;
  if (NameTemplateUsesName(names) || names.find("{library}") != std::string_view::npos) {
    const BitmapFacts facts = DescribeBitmap(doc, position);
    memberName = facts.memberName;
    libraryName = facts.castLibraryName;
    fields.name = memberName;
    fields.library = libraryName;
  }
  asked = TemplatePictureName(names, fields, ExtensionFor(format));
  bool renamed = false;
  return taken.Claim(asked, renamed);
}

}  // namespace vexil
