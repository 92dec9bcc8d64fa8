/*
 * Puts failures and shortfalls of a movie into words. Most functions take the reader's own reason
 * first and fall back on what the document's format, facts or counts show. MissingPicturesReason
 * and PaletteMembersMissingNotice may return an empty string, meaning there is nothing to say, so
 * callers should test for that before printing.
 */
#include "export/movie_reasons.h"

#include "document/reason.h"

namespace vexil {

std::string LoadFailureReason(const ViewerDocument& doc) {
  // Bytes that are no movie at all went to a reader only by their name; what
  // that reader found wrong says less than this.
  if (!doc.Reason.empty() && doc.Format != MovieFormat::None) return doc.Reason;
  switch (doc.Format) {
    case MovieFormat::None:
      return std::string(kNotAMovieReason);
    case MovieFormat::ResourceFork:
      return "the resource-fork movie cannot be loaded: its map or cast data is damaged, or it "
             "holds "
             "no bitmaps";
    case MovieFormat::Riff:
      return "the RIFF movie cannot be loaded: its chunks or cast data are damaged, or it holds no "
             "bitmaps";
    case MovieFormat::Rifx:
      return "the Director 4 or later movie cannot be loaded";
  }
  // Each listed format returns above; this covers a value outside them.
  return "cannot be loaded";
}

std::string BuildFailureReason(const ViewerDocument& doc, const BitmapFacts& facts) {
  // The document's reason outranks the bitmap's own problem, and the general sentence is used only
  // when both are empty.
  if (!doc.Reason.empty()) return doc.Reason;
  if (!facts.problem.empty()) return facts.problem;
  return "the picture cannot be built from the movie's data";
}

std::string CountDisagreement(const ViewerDocument& doc) {
  if (doc.CastBitmapCount == doc.BitmapCount) return {};
  return "the cast lists " + CountOf(static_cast<std::uint64_t>(doc.CastBitmapCount), "bitmap") +
         ", the file holds " + std::to_string(doc.BitmapCount);
}

std::string MissingPicturesReason(const ViewerDocument& doc) {
  // A reason left with any other result is not used here; the counts decide instead.
  if (doc.Result == Outcome::Partial && !doc.Reason.empty()) return doc.Reason;
  return CountDisagreement(doc);
}

std::string PaletteMembersMissingNotice(const std::vector<int>& positions) {
  if (positions.empty()) return {};
  // Runs of positions as "4-9": a cast of thousands stays one line.
  std::string list;
  // Each pass takes one run, from i to j, and then jumps past it. Positions 0, 1, 2, 5 give j = 2,
  // then a run of one, so the list reads "0-2, 5". Runs are found only between neighbours, which
  // is why the positions must be ascending.
  for (std::size_t i = 0; i < positions.size();) {
    std::size_t j = i;
    while (j + 1 < positions.size() && positions[j + 1] == positions[j] + 1) ++j;
    list += (list.empty() ? "" : ", ") + std::to_string(positions[i]);
    // A run of one is left as a single number, without a dash.
    if (j > i) list += "-" + std::to_string(positions[j]);
    i = j + 1;
  }
  return CountOf(positions.size(), "picture") + " not written (position" +
         (positions.size() == 1 ? " " : "s ") + list +
         "): the palette member each names is not in the cast; --palette writes them with a "
         "palette of your choice";
}

}  // namespace vexil
