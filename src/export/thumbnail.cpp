/*
 * Makes a PNG thumbnail from the first picture in a file that can be built. MakeThumbnail plans
 * the file as an export does, opens the first movie in the plan and tries its positions in order.
 * For each one built, Encode widens the pixels to RGBA, scales them, splits colour from alpha and
 * passes both to EncodePng. The outcome Encode returns steers the search: NoPicture moves on to
 * the next position, anything else is the answer.
 */
#include "export/thumbnail.h"

#include "document/message_sink.h"
#include "document/viewer_document.h"
#include "export/dib_pixels.h"
#include "export/export_plan.h"
#include "export/open_planned.h"
#include "export/picture_fit.h"
#include "export/png_encode.h"
#include "viewer/movie_reader.h"

namespace vexil {

namespace {

Thumbnail Failed(ThumbnailOutcome outcome, std::string reason) {
  Thumbnail thumbnail;
  thumbnail.outcome = outcome;
  thumbnail.reason = std::move(reason);
  return thumbnail;
}

// The picture at hand as opaque RGB rows and, where any pixel is not fully
// opaque, its alpha, ready for EncodePng.
void SplitAlpha(const RgbaPicture& picture, DibPixels& rgb, std::vector<std::uint8_t>& alpha) {
  rgb = {};
  rgb.width = picture.width;
  rgb.height = picture.height;
  rgb.rowBytes = std::size_t{picture.width} * 3;
  rgb.rows.reserve(rgb.rowBytes * picture.height);
  alpha.clear();
  bool opaque = true;
  // The bound skips a last pixel of fewer than four bytes.
  for (std::size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
    rgb.rows.insert(rgb.rows.end(), picture.pixels.begin() + static_cast<std::ptrdiff_t>(i),
                    picture.pixels.begin() + static_cast<std::ptrdiff_t>(i + 3));
    alpha.push_back(picture.pixels[i + 3]);
    opaque = opaque && picture.pixels[i + 3] == 255;
  }
  // An empty alpha makes EncodePng write plain RGB, without a fourth channel.
  if (opaque) alpha.clear();
}

Thumbnail Encode(const ViewerDocument& doc, std::uint32_t edge, int position) {
  DibPixels pixels;
  std::string reason;
  if (!ReadDibPixels(doc.hDibHeader.bytes(), doc.hDibBits.bytes(), pixels, reason))
    return Failed(ThumbnailOutcome::NoPicture, reason);
  // No transparent colour is chosen here, so only the picture's own alpha counts.
  const std::vector<std::uint8_t> rgba = RgbaRows(pixels, doc.PictureAlpha(), std::nullopt);
  const RgbaPicture fitted = FitPicture(rgba, pixels.width, pixels.height, edge);
  if (fitted.pixels.empty()) return Failed(ThumbnailOutcome::NoPicture, "the picture is empty");
  DibPixels rgb;
  std::vector<std::uint8_t> alpha;
  SplitAlpha(fitted, rgb, alpha);
  Thumbnail thumbnail;
  if (!EncodePng(rgb, std::nullopt, thumbnail.png, reason, alpha))
    return Failed(ThumbnailOutcome::NotEncoded, reason);
  thumbnail.outcome = ThumbnailOutcome::Made;
  thumbnail.width = fitted.width;
  thumbnail.height = fitted.height;
  thumbnail.position = position;
  return thumbnail;
}

}  // namespace

Thumbnail MakeThumbnail(const std::string& path, std::uint32_t edge) {
  if (edge == 0 || edge > kLargestThumbnailEdge)
    return Failed(ThumbnailOutcome::NotEncoded, "the size asked for is out of range");
  const ExportPlan plan = PlanExport({path}, ExportOptions{});
  // Points into plan.movies, so the plan must stay alive and unchanged while it is used.
  const PlannedMovie* first = nullptr;
  for (const PlannedMovie& planned : plan.movies)
    if (planned.movie) {
      first = &planned;
      break;
    }
  if (!first)
    return Failed(ThumbnailOutcome::NotLoaded,
                  plan.movies.empty() || plan.movies.front().failure.empty()
                      ? "holds no movie"
                      : plan.movies.front().failure);
  ViewerDocument doc;
  QuietSink sink;
  std::string reason;
  if (!OpenPlannedMovie(*first, PaletteOverride{}, doc, sink, reason, true)) {
    // These two results mean the file was recognised as a movie but offers no picture, unlike one
    // that could not be loaded.
    if (doc.Result == Outcome::NoBitmaps || doc.Result == Outcome::Partial)
      return Failed(ThumbnailOutcome::NoPicture, reason);
    return Failed(ThumbnailOutcome::NotLoaded, reason);
  }
  // Each position is built at most once, and each build is bounded by the
  // bytes the movie stores for it, as in an export.
  for (int position = 0; position < doc.BitmapCount; ++position) {
    doc.CurIndex = static_cast<std::int16_t>(position);
    // Cleared so that text from a position that failed earlier does not carry over to this one.
    doc.Reason.clear();
    if (!BuildPicture(doc, sink) || !doc.PicturePresent()) continue;
    Thumbnail thumbnail = Encode(doc, edge, position);
    // NotEncoded ends the search as Made does, so a missing libpng is reported at once instead of
    // after building each remaining picture.
    if (thumbnail.outcome != ThumbnailOutcome::NoPicture) return thumbnail;
  }
  return Failed(ThumbnailOutcome::NoPicture, "holds no picture that can be built");
}

}  // namespace vexil
