// Building many pictures from one open movie, with the cast records located
// once at load, gives exactly what the per-picture builds that open the
// movie each time and walk the cast records give.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/recording_sink.h"
#include "fixtures/resource_fork_builder.h"
#include "fixtures/temp_file.h"
#include "macmovie/cast_records.h"
#include "viewer/movie_reader.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;

// Every movie of the shared corpus and real movies, when they are there.
std::vector<fs::path> SharedMovies() {
  std::vector<fs::path> movies;
  for (const char* folder : {"corpus", "realdata"}) {
    const fs::path root = fs::path(VEXIL_SHARED_DIR) / folder;
    // A missing folder adds nothing, so the list can be empty: the cast test then checks its
    // fixture alone, and the picture test skips.
    if (!fs::is_directory(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const std::string name = entry.path().filename().string();
      // Whole names are matched in exact case, while .rsrc is taken by extension under any name.
      if (entry.is_regular_file() &&
          (name == "movie.vwm" || name == "MOVIE.MMM" || entry.path().extension() == ".rsrc"))
        movies.push_back(entry.path());
    }
  }
  return movies;
}

struct CastAnswer {
  std::int16_t result, width, height, rowBytes, depth, clutId;
  bool operator==(const CastAnswer&) const = default;
};

// Asks GetCastInfo for each number from -1 to two past the bitmap count, so numbers outside the
// cast are compared too: 3 bitmaps give seven answers, for -1 to 5. The document keeps the values
// of the last question.
std::vector<CastAnswer> CastAnswers(ViewerDocument& doc) {
  std::vector<CastAnswer> answers;
  for (int n = -1; n <= doc.CastBitmapCount + 2; ++n) {
    // A field that GetCastInfo leaves alone keeps -7, so an answer left over from the previous
    // number can't pass for a new one.
    doc.PicWidth = doc.PicHeight = doc.RowBytes = doc.PicDepth = doc.ClutId = -7;
    const std::int16_t result = GetCastInfo(doc, static_cast<std::int16_t>(n));
    answers.push_back(
        {result, doc.PicWidth, doc.PicHeight, doc.RowBytes, doc.PicDepth, doc.ClutId});
  }
  return answers;
}

// The table's answers against the walk of the records (the table dropped).
void ExpectTableMatchesTheWalk(ViewerDocument& doc, const std::string& what) {
  // Without a table over this document's own cast data, both runs below would walk the records and
  // agree without testing anything.
  ASSERT_EQ(doc.CastRecords.data, doc.hCastData.data()) << what;
  const std::vector<CastAnswer> fromTable = CastAnswers(doc);
  doc.CastRecords = {};
  EXPECT_EQ(CastAnswers(doc), fromTable) << what;
}

TEST(CastRecordTable, AnswersAsTheWalkDoes) {
  // Other records between bitmaps, and a last record cut off.
  Bytes cast = fixtures::CastData({fixtures::OtherRecord(3), fixtures::BitmapRecord(8, 2, 2),
                                   fixtures::OtherRecord(0), fixtures::BitmapRecord(9, 3, 2, 8, 4),
                                   fixtures::OtherRecord(40), fixtures::BitmapRecord(5, 5, 2, 8)});
  // The cut takes three bytes off the last bitmap record, which still counts: three bitmaps are
  // expected below.
  cast.resize(cast.size() - 3);
  fixtures::TempFile file(
      fixtures::BuildResourceFork({{"VWCR", 1024, cast}, {"BITD", 1, Bytes(4, 0)}}));
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  SetFileNames(doc, file.path());
  ASSERT_EQ(LoadMovie(doc, sink), 1);
  EXPECT_EQ(doc.CastBitmapCount, 3);
  ExpectTableMatchesTheWalk(doc, "fixture");
  for (const fs::path& movie : SharedMovies()) {
    ViewerDocument shared;
    SetFileNames(shared, movie.string());
    if (!LoadMovie(shared, sink)) continue;
    ExpectTableMatchesTheWalk(shared, movie.string());
  }
}

struct Picture {
  std::int16_t result;
  Bytes header, bits;
  bool operator==(const Picture&) const = default;
};

// Copies the bytes out, so later builds in the same document can't change them. An absent header
// or absent bits give an empty vector, and two builds that both leave no picture compare equal if
// their results agree.
Picture Current(const ViewerDocument& doc, std::int16_t result) {
  Picture p{result, {}, {}};
  if (doc.hDibHeader.present())
    p.header.assign(doc.hDibHeader.bytes().begin(), doc.hDibHeader.bytes().end());
  if (doc.hDibBits.present())
    p.bits.assign(doc.hDibBits.bytes().begin(), doc.hDibBits.bytes().end());
  return p;
}

TEST(OneOpenMovie, BuildsEveryPictureAsSeparateOpeningsDo) {
  const std::vector<fs::path> movies = SharedMovies();
  if (movies.empty()) GTEST_SKIP() << "no shared movies at " << VEXIL_SHARED_DIR;
  for (const fs::path& movie : movies) {
    fixtures::RecordingSink sink;
    ViewerDocument each, once;
    SetFileNames(each, movie.string());
    SetFileNames(once, movie.string());
    if (!LoadMovie(each, sink) || !LoadMovie(once, sink)) continue;
    once.CastRecords = {};  // the one-file builds also walk no table
    // Opened once, outside the loop, and passed to each build of this document; the other document
    // is built through the overload without a file.
    MovieFile file(once.Source);
    ASSERT_TRUE(file.is_open());
    for (std::int16_t n = 0; n < each.BitmapCount; ++n) {
      // Both indexes are set before each pair of builds, so a position does not depend on what
      // earlier builds did.
      each.CurIndex = once.CurIndex = n;
      const Picture a = Current(each, BuildPicture(each, sink));
      const Picture b = Current(once, BuildPicture(once, file, sink));
      EXPECT_EQ(a, b) << movie << " position " << n;
      EXPECT_EQ(each.Reason, once.Reason) << movie << " position " << n;
    }
  }
}

}  // namespace
}  // namespace vexil
