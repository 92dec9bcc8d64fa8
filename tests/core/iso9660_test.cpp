// ISO 9660 images read from their own directory records: hostile records are
// refused with the file they name, and a disc's large other files are never
// read.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "container/container_form.h"
#include "container/find_movies.h"
#include "container/iso9660_form.h"
#include "container/iso9660_volume.h"
#include "document/byte_order.h"
#include "fixtures/archive_builder.h"
#include "fixtures/movie_pictures.h"
#include "fixtures/temp_file.h"
#include "fixtures/tool_checks.h"
#include "viewer_movies.h"

namespace vexil {
namespace {

using namespace fixtures;  // the viewer movies: MovieBytes ...

// The offset of the directory record naming a file in the image: its name
// follows its length byte, unlike in the path tables.
std::size_t RecordOf(const Bytes& image, const std::string& identifier) {
  const std::string named = static_cast<char>(identifier.size()) + identifier;
  const auto at = std::search(image.begin() + 17 * 2048, image.end(), named.begin(), named.end());
  EXPECT_NE(at, image.end());
  return static_cast<std::size_t>(at - image.begin()) - 32;
}

MovieSource InMemory(const Bytes& bytes) {
  return MovieSource::Memory(std::make_shared<const std::vector<std::uint8_t>>(bytes));
}

TEST(Iso9660, HostileRecordsAreRefusedNamingTheFile) {
  const std::optional<Bytes> iso = BuildIso({{"MOVIES/INTRO.MMM", MovieBytes(MovieKind::Riff, 2)},
                                             {"OTHER.MMM", MovieBytes(MovieKind::Riff, 1)}},
                                            "");
  if (!iso) GTEST_SKIP() << "genisoimage is not installed";
  struct Row {
    const char* what;
    std::string identifier;
    std::size_t field;  // in the record
    std::uint32_t value;
    const char* problem;
  };
  const Row rows[] = {
      {"a file at extent 0", "INTRO.MMM;1", 2, 0,
       "\"MOVIES/INTRO.MMM;1\" points at block 0, inside the image's system area, where no file "
       "can be"},
      {"a file past the end", "INTRO.MMM;1", 10, 0x7FFFFFFF,
       "\"MOVIES/INTRO.MMM;1\" runs past the end of the image"},
      {"a folder at extent 0", "MOVIES", 2, 0,
       "\"MOVIES\" points at block 0, inside the image's system area, where no file can be"},
      {"a folder past the end", "MOVIES", 10, 0x7FFFFFF0,
       "\"MOVIES\" runs past the end of the image"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Bytes bad = *iso;
    const std::size_t record = RecordOf(bad, row.identifier);
    WriteLE32(bad, record + row.field, row.value);
    const auto started = std::chrono::steady_clock::now();
    const IsoVolume volume = ReadIsoVolume(InMemory(bad));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(volume.problem, row.problem);
    // The other movie is still there.
    EXPECT_TRUE(std::ranges::any_of(volume.files,
                                    [](const IsoFile& f) { return f.path == "OTHER.MMM;1"; }));
  }
}

// A folder whose record points back at the root makes a loop: read once.
TEST(Iso9660, FolderLoopIsReadOnce) {
  const std::optional<Bytes> iso =
      BuildIso({{"A/B/MOVIE.MMM", MovieBytes(MovieKind::Riff, 1)}}, "");
  if (!iso) GTEST_SKIP() << "genisoimage is not installed";
  Bytes bad = *iso;
  const std::uint32_t root = ReadLE32(bad, 16 * 2048 + 156 + 2);
  WriteLE32(bad, RecordOf(bad, "B") + 2, root);
  const IsoVolume volume = ReadIsoVolume(InMemory(bad));
  EXPECT_NE(volume.problem.find("loop"), std::string::npos) << volume.problem;
}

// A file stored in two extents (the first marked as not the last) is one
// file, its pieces in order wherever they lie.
TEST(Iso9660, FileOfSeveralExtentsIsOneFile) {
  const Bytes movie = MovieBytes(MovieKind::Riff, 40);
  ASSERT_GT(movie.size(), 2048u);
  const std::optional<Bytes> iso = BuildIso({{"BIG.MMM", movie}}, "");
  if (!iso) GTEST_SKIP() << "genisoimage is not installed";
  Bytes image = *iso;
  const std::size_t record = RecordOf(image, "BIG.MMM;1");
  const std::uint32_t extent = ReadLE32(image, record + 2);
  // The rest moves to the image's end; where it was is cleared.
  const std::size_t restAt = image.size();
  const std::size_t restLength = movie.size() - 2048;
  image.insert(image.end(), movie.begin() + 2048, movie.end());
  image.resize((image.size() + 2047) / 2048 * 2048, 0);
  std::fill_n(image.begin() + std::ptrdiff_t{extent} * 2048 + 2048, restLength, 0);
  // The first record covers one block; a copy after it names the rest.
  const std::size_t length = image[record];
  Bytes second(image.begin() + static_cast<std::ptrdiff_t>(record),
               image.begin() + static_cast<std::ptrdiff_t>(record + length));
  WriteLE32(second, 2, static_cast<std::uint32_t>(restAt / 2048));
  WriteLE32(second, 10, static_cast<std::uint32_t>(restLength));
  WriteLE32(image, record + 10, 2048);
  image[record + 25] |= 0x80;
  const std::size_t after = record + length;
  const std::size_t sectorEnd = (record / 2048 + 1) * 2048;
  ASSERT_LE(after + length, sectorEnd);
  std::copy_backward(image.begin() + static_cast<std::ptrdiff_t>(after),
                     image.begin() + static_cast<std::ptrdiff_t>(sectorEnd - length),
                     image.begin() + static_cast<std::ptrdiff_t>(sectorEnd));
  std::copy(second.begin(), second.end(), image.begin() + static_cast<std::ptrdiff_t>(after));

  const FoundMovies found = FindMovies(InMemory(image), ContainerForms());
  EXPECT_EQ(found.problems, std::vector<std::string>{});
  ASSERT_EQ(found.movies.size(), 1u);
  EXPECT_EQ(found.movies[0].innerPath, "BIG.MMM");
  EXPECT_EQ(SourceSize(found.movies[0].source), movie.size());
  EXPECT_EQ(PicturesOf(found.movies[0]), PicturesOf(InMemory(movie), MovieFormat::Riff));
}

// A record with an extended attribute record: the extent starts with that
// many blocks of attributes, and the file's bytes follow them.
TEST(Iso9660, FileAfterItsExtendedAttributes) {
  const Bytes movie = MovieBytes(MovieKind::Riff, 2);
  const std::optional<Bytes> iso = BuildIso({{"INTRO.MMM", movie}}, "");
  VEXIL_REQUIRE_TOOL(iso, "genisoimage is not installed");
  Bytes image = *iso;
  const std::size_t record = RecordOf(image, "INTRO.MMM;1");
  const std::uint32_t extent = ReadLE32(image, record + 2);
  constexpr std::uint8_t kAttributeBlocks = 2;
  ASSERT_GE(extent, 16u + kAttributeBlocks);
  // The extent now starts two blocks earlier, at the attributes; what lies
  // there is no movie.
  image[record + 1] = kAttributeBlocks;
  WriteLE32(image, record + 2, extent - kAttributeBlocks);
  for (int i = 0; i < 4; ++i)  // its big-endian copy
    image[record + 6 + static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>((extent - kAttributeBlocks) >> (24 - 8 * i));
  const FoundMovies found = FindMovies(InMemory(image), ContainerForms());
  EXPECT_EQ(found.problems, std::vector<std::string>{});
  ASSERT_EQ(found.movies.size(), 1u);
  EXPECT_EQ(found.movies[0].innerPath, "INTRO.MMM");
  EXPECT_EQ(PicturesOf(found.movies[0]), PicturesOf(InMemory(movie), MovieFormat::Riff));
}

// A disc with a large video beside its movies: the video is never read, so
// listing and opening take no time or memory for it. The image is sparse.
TEST(Iso9660, LargeVideoBesideMoviesIsPassedOver) {
  const Bytes movie = MovieBytes(MovieKind::Riff, 2);
  const std::optional<Bytes> iso =
      BuildIso({{"INTRO.MMM", movie}, {"VIDEO.MOV", Bytes(2048, 0)}}, "-r");
  if (!iso) GTEST_SKIP() << "genisoimage is not installed";
  Bytes image = *iso;
  const std::size_t record = RecordOf(image, "VIDEO.MOV;1");
  constexpr std::uint64_t kVideo = std::uint64_t{600} * 1024 * 1024;
  const std::uint64_t extent = ReadLE32(image, record + 2);
  WriteLE32(image, record + 10, static_cast<std::uint32_t>(kVideo));
  const TempFile file(image, "DISC.ISO");
  std::filesystem::resize_file(file.path(), extent * 2048 + kVideo);
  const FoundMovies found = FindMovies(file.path());
  EXPECT_EQ(found.problems, std::vector<std::string>{});
  ASSERT_EQ(found.movies.size(), 1u);
  EXPECT_EQ(found.movies[0].innerPath, "INTRO.MMM");
  EXPECT_EQ(PicturesOf(found.movies[0]).size(), 2u);
}

}  // namespace
}  // namespace vexil
