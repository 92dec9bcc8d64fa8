// The real movies on the disk images people made of them: each published
// MacBinary file and each bare fork put on an HFS volume (also laid in pieces
// on a fragmented one), a DiskCopy image of that volume and a hybrid CD gives
// the pictures of the bare fork.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "container/find_movies.h"
#include "core/disk_image_checks.h"
#include "document/byte_order.h"
#include "fixtures/disk_image_builder.h"
#include "fixtures/hfs_tools.h"
#include "fixtures/temp_file.h"
#include "fixtures/tool_checks.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;
using fixtures::FindByPath;
using fixtures::PicturesOf;
using fixtures::ReadFileBytes;
using fixtures::WriteFileBytes;

struct RealMovie {
  std::string name;        // the file's name without .bin or .rsrc
  std::string headerName;  // the name its MacBinary header gives
  fs::path published;      // the MacBinary file as published
  Bytes fork;              // the bare resource fork
  // Decoded once from fork alone by RealMovies, so each image is compared with pictures that never
  // passed through a disk reader.
  std::vector<Bytes> pictures;
};

// The resource fork of a MacBinary file: after the 128-byte header and the
// data fork padded to 128 bytes.
Bytes ForkOfMacBinary(const Bytes& file) {
  const std::size_t dataLength = ReadBE32(file, 83);
  const std::size_t forkLength = ReadBE32(file, 87);
  // Integer division rounds the data fork up to whole 128-byte blocks: a length of 300 gives 427 /
  // 128 = 3, so 384 bytes, and the resource fork starts at 512. A length of 0 gives 128.
  const std::size_t at = 128 + (dataLength + 127) / 128 * 128;
  if (at + forkLength > file.size()) return {};
  return Bytes(file.begin() + static_cast<long>(at),
               file.begin() + static_cast<long>(at + forkLength));
}

std::vector<RealMovie> RealMovies(const fs::path& dir) {
  std::vector<RealMovie> movies;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const fs::path path = entry.path();
    // A .rsrc file is not a movie of its own: it is read below, together with the published file
    // whose name it shares.
    if (!entry.is_regular_file() || path.extension() == ".rsrc" || path.extension() == ".md")
      continue;
    RealMovie movie;
    // Only .bin is cut off. A published name with some other dot in it stays whole, and the .rsrc
    // file is looked up under that whole name.
    movie.name = path.extension() == ".bin" ? path.stem().string() : path.filename().string();
    movie.published = path;
    const Bytes published = ReadFileBytes(path);
    // The header's name is a counted string: its length is at byte 1 and its characters start at
    // byte 2, so a length of 5 takes bytes 2 to 6.
    movie.headerName.assign(published.begin() + 2, published.begin() + 2 + published[1]);
    const fs::path bare = dir / (movie.name + ".rsrc");
    movie.fork = fs::exists(bare) ? ReadFileBytes(bare) : ForkOfMacBinary(published);
    const fixtures::TempFile forkFile(movie.fork, "fork");
    movie.pictures = PicturesOf(MovieSource(forkFile.path()));
    movies.push_back(std::move(movie));
  }
  return movies;
}

void ExpectPictures(const FoundMovies& found, const std::string& innerPath,
                    const RealMovie& movie) {
  SCOPED_TRACE(innerPath);
  const FoundMovie* onImage = FindByPath(found, innerPath);
  // This leaves only the helper, so a missing movie is reported and the caller still goes on to
  // the next one.
  ASSERT_NE(onImage, nullptr);
  EXPECT_EQ(onImage->format, MovieFormat::ResourceFork);
  EXPECT_EQ(PicturesOf(onImage->source, onImage->format), movie.pictures);
}

TEST(RealMoviesOnDiskImages, GiveTheBareForksPictures) {
  const fs::path realdata = fs::path(VEXIL_SHARED_DIR) / "realdata";
  if (!fs::is_directory(realdata)) GTEST_SKIP() << "no shared real movies at " << realdata;
  VEXIL_REQUIRE_TOOL(fixtures::HaveHfsutils(), "hfsutils is not installed");
  const std::vector<RealMovie> movies = RealMovies(realdata);
  ASSERT_FALSE(movies.empty());
  // Two empty picture lists compare equal, so without this check a fork that gives nothing could
  // pass everywhere below.
  for (const RealMovie& movie : movies) ASSERT_FALSE(movie.pictures.empty()) << movie.name;

  const fixtures::TempDir dir;
  const fs::path volume = dir.path() / "movies.dsk";
  {
    fixtures::HfsImageMaker maker(volume, 4096, "Real Movies");
    maker.Folder(":Published").Folder(":Forks");
    for (const RealMovie& movie : movies) {
      maker.MacBinaryFile(movie.published, ":Published:" + movie.name);
      maker.Forks(":Forks:" + movie.name, {}, movie.fork);
    }
    ASSERT_TRUE(maker.Finish());
  }
  // The published files again, each laid in the holes of a full volume.
  const fs::path fragmented = dir.path() / "fragmented.dsk";
  {
    fixtures::HfsImageMaker maker(fragmented, 2800, "Fragments");
    // The holes have to be there before a movie is copied in, or it would have room to lie in one
    // piece.
    maker.FillAndPunchHoles(4096).Folder(":Published");
    for (const RealMovie& movie : movies)
      maker.MacBinaryFile(movie.published, ":Published:" + movie.name);
    ASSERT_TRUE(maker.Finish());
  }
  {
    const FoundMovies found = FindMovies(fragmented.string());
    EXPECT_EQ(found.problems, std::vector<std::string>{});
    std::size_t mostPieces = 0;
    for (const RealMovie& movie : movies) {
      ExpectPictures(found, "Published/" + movie.name, movie);
      // A missing movie was already reported by ExpectPictures, so here it is just passed over.
      if (const FoundMovie* onImage = FindByPath(found, "Published/" + movie.name))
        mostPieces = std::max(mostPieces, onImage->source.extents.size());
    }
    // An HFS catalog record has room for the first three extents of a fork; a fourth has to come
    // from the extents overflow file. One such movie is enough to show that this path was taken.
    EXPECT_GT(mostPieces, 3u) << "no fork needed the extents overflow file";
  }

  const fs::path diskCopy = dir.path() / "movies.image";
  WriteFileBytes(diskCopy, fixtures::DiskCopy42Image(ReadFileBytes(volume), "Real Movies"));

  for (const fs::path& image : {volume, diskCopy}) {
    SCOPED_TRACE(image.filename().string());
    const FoundMovies found = FindMovies(image.string());
    EXPECT_EQ(found.problems, std::vector<std::string>{});
    // Each movie is there under both folders. The count also catches an extra entry, which looking
    // up by path would miss.
    EXPECT_EQ(found.movies.size(), 2 * movies.size());
    for (const RealMovie& movie : movies) {
      ExpectPictures(found, "Published/" + movie.name, movie);
      ExpectPictures(found, "Forks/" + movie.name, movie);
    }
  }

  // By now the volume checks have run, and a failure among them still fails the test despite the
  // skip.
  if (!fixtures::HaveGenisoimage()) GTEST_SKIP() << "genisoimage is not installed";
  const fs::path tree = dir.path() / "cd";
  fs::create_directories(tree / "Published");
  for (const RealMovie& movie : movies)
    fs::copy_file(movie.published, tree / "Published" / (movie.name + ".bin"));
  const fs::path iso = dir.path() / "movies.iso";
  ASSERT_TRUE(fixtures::MakeHybridIso(tree, iso));
  const FoundMovies found = FindMovies(iso.string());
  EXPECT_EQ(found.problems, std::vector<std::string>{});
  EXPECT_EQ(found.movies.size(), movies.size());
  // On the CD the Macintosh side goes by the name in the MacBinary header, so the lookup uses
  // headerName and not the published file's name.
  for (const RealMovie& movie : movies)
    ExpectPictures(found, "Published/" + movie.headerName, movie);
}

}  // namespace
}  // namespace vexil
