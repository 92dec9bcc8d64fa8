// The exporter's BMP bytes are the file SaveBitmap writes, byte for byte,
// for every picture of every fixture movie (both kinds, every depth, stored
// RLE streams, short and odd pictures).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "bmp/bmp_file_bytes.h"
#include "bmp/save_bitmap.h"
#include "fixtures/large_riff_movie.h"
#include "fixtures/recording_sink.h"
#include "fixtures/riff_seed_movies.h"
#include "fixtures/seed_movies.h"
#include "fixtures/temp_file.h"
#include "viewer/movie_reader.h"

namespace vexil {
namespace {

using fixtures::Bytes;

// Two ways of producing a BMP are run on the same built picture, and they must agree both on
// whether it can be done and on the resulting bytes.
TEST(BmpFileBytes, EqualsTheFileSaveBitmapWrites) {
  std::vector<fixtures::SeedMovie> movies = fixtures::MacSeedMovies();
  for (auto& movie : fixtures::RiffSeedMovies()) movies.push_back(std::move(movie));
  movies.push_back({"FORMS.MMM", fixtures::BuildStoredFormsMovie()});
  fixtures::TempDir out;
  int compared = 0;
  for (const fixtures::SeedMovie& movie : movies) {
    const fixtures::TempFile file(movie.bytes, movie.name);
    ViewerDocument doc;
    fixtures::RecordingSink sink;
    SetFileNamesAndFirstMovie(doc, file.path());
    if (!LoadMovie(doc, sink)) continue;
    for (int n = 0; n < doc.BitmapCount; ++n) {
      // The position has to be set before BuildPicture, which is given no index of its own.
      doc.CurIndex = static_cast<std::int16_t>(n);
      if (!BuildPicture(doc, sink) || !doc.PicturePresent()) continue;
      // One file name serves all pictures, so SaveBitmap must replace what the previous round left
      // there.
      const std::string saved = (out.path() / "saved.bmp").string();
      Bytes bytes;
      std::string why;
      const bool made = BmpFileBytes(doc, bytes, why);
      // A refusal counts as agreement if both sides refuse; the comparison below needs both to
      // have succeeded.
      ASSERT_EQ(made, SaveBitmap(doc, saved) == 1) << movie.name << " position " << n;
      if (!made) continue;
      std::ifstream in(saved, std::ios::binary);
      const Bytes written((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(bytes, written) << movie.name << " position " << n;
      ++compared;
    }
  }
  // Movies that do not load and pictures that are not built are skipped silently, so this keeps
  // the test from passing with little or nothing compared.
  EXPECT_GT(compared, 20);
}

}  // namespace
}  // namespace vexil
