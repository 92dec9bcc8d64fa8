// Reading a movie through its source: pieces of a file, bytes in memory.
#include "document/movie_source.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "core/viewer_movies.h"
#include "document/movie_file.h"
#include "fixtures/recording_sink.h"
#include "fixtures/resource_fork_builder.h"
#include "fixtures/temp_file.h"
#include "viewer/movie_reader.h"

namespace vexil {
namespace {

using fixtures::Bytes;

Bytes ReadAll(MovieFile& file, std::size_t want) {
  Bytes out(want, 0xEE);
  out.resize(file.Read(out));
  return out;
}

TEST(MovieFile, ReadsOnlyTheSourcesPiecesInOrder) {
  Bytes bytes(100);
  std::iota(bytes.begin(), bytes.end(), 0);
  const fixtures::TempFile temp(bytes, "image");
  MovieSource source(temp.path());
  source.extents = {{50, 10}, {10, 5}, {95, 20}};  // the last piece runs past the file's end

  MovieFile file(source);
  ASSERT_TRUE(file.is_open());
  EXPECT_EQ(file.Size(), 20u);  // 10 + 5 + the 5 bytes the file holds
  Bytes expected;
  for (int i = 50; i < 60; ++i) expected.push_back(static_cast<std::uint8_t>(i));
  for (int i = 10; i < 15; ++i) expected.push_back(static_cast<std::uint8_t>(i));
  for (int i = 95; i < 100; ++i) expected.push_back(static_cast<std::uint8_t>(i));
  EXPECT_EQ(ReadAll(file, 64), expected);

  // Reads that straddle two pieces, and reads past the end.
  ASSERT_TRUE(file.Seek(8));
  EXPECT_EQ(ReadAll(file, 4), (Bytes{58, 59, 10, 11}));
  ASSERT_TRUE(file.Seek(19));
  EXPECT_EQ(ReadAll(file, 4), (Bytes{99}));
  EXPECT_EQ(file.Remaining(), 0u);
  ASSERT_TRUE(file.Seek(500));
  EXPECT_EQ(ReadAll(file, 4), Bytes{});

  // A piece of a piece.
  MovieFile sub(SubSource(source, 8, 6));
  EXPECT_EQ(ReadAll(sub, 10), (Bytes{58, 59, 10, 11, 12, 13}));
  EXPECT_EQ(MovieFile(SubSource(source, 30, 6)).Size(), 0u);  // beyond the file
  EXPECT_EQ(SourceSize(SubSource(source, 40, 6)), 0u);        // beyond the pieces
}

TEST(MovieFile, ReadsBytesHeldInMemory) {
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(Bytes{1, 2, 3, 4, 5, 6});
  MovieFile whole(MovieSource::Memory(bytes));
  EXPECT_EQ(whole.Size(), 6u);
  EXPECT_EQ(ReadAll(whole, 10), (Bytes{1, 2, 3, 4, 5, 6}));
  MovieFile piece(SubSource(MovieSource::Memory(bytes), 2, 10));
  EXPECT_EQ(ReadAll(piece, 10), (Bytes{3, 4, 5, 6}));
}

// Pieces of pieces compose: a fork inside an image inside a wrapper reads
// the right bytes of the outermost file.
TEST(MovieFile, PiecesOfAPieceReadThroughToTheFile) {
  Bytes bytes(100);
  std::iota(bytes.begin(), bytes.end(), 0);
  const fixtures::TempFile temp(bytes, "image");
  const MovieSource outer = MovieSource::Range(temp.path(), 20, 60);  // bytes 20..79
  const ByteExtent pieces[] = {{10, 3}, {0, 2}, {58, 10}};
  MovieFile file(PiecesOf(outer, pieces));
  EXPECT_EQ(ReadAll(file, 20), (Bytes{30, 31, 32, 20, 21, 78, 79}));
}

TEST(MovieFile, LazyBytesAreMadeWhenOpened) {
  struct Counting : LazyBytes {
    mutable int loads = 0;
    SharedBytes Load() const override {
      ++loads;
      return std::make_shared<const std::vector<std::uint8_t>>(Bytes{7, 8, 9});
    }
    std::uint64_t size() const override { return 3; }
  };
  auto lazy = std::make_shared<Counting>();
  const MovieSource source = SubSource(MovieSource::Lazy(lazy), 1, 5);
  EXPECT_EQ(lazy->loads, 0);
  EXPECT_EQ(SourceSize(source), 2u);
  MovieFile file(source);
  EXPECT_EQ(ReadAll(file, 5), (Bytes{8, 9}));
  EXPECT_EQ(lazy->loads, 1);
}

// A movie whose bytes are made on demand (an archive member) is made once
// when it is opened, not again at every step.
TEST(LoadMovie, MakesBytesOnDemandOnceForTheOpenMovie) {
  struct Counting : LazyBytes {
    explicit Counting(Bytes movie) : bytes(std::make_shared<const Bytes>(std::move(movie))) {}
    mutable int loads = 0;
    std::shared_ptr<const Bytes> bytes;
    SharedBytes Load() const override {
      ++loads;
      return std::make_shared<const std::vector<std::uint8_t>>(*bytes);
    }
    std::uint64_t size() const override { return bytes->size(); }
  };
  auto lazy =
      std::make_shared<Counting>(fixtures::MovieBytes(fixtures::MovieKind::ResourceFork, 3));
  ViewerDocument doc;
  doc.Source = MovieSource::Lazy(lazy, "member");
  fixtures::RecordingSink sink;
  ASSERT_EQ(LoadMovie(doc, sink), 1);
  for (std::int16_t n = 0; n < 3; ++n) {
    doc.CurIndex = n;
    ASSERT_EQ(BuildPicture(doc, sink), 1);
    EXPECT_EQ(fixtures::PictureShown(doc), n);
  }
  EXPECT_EQ(lazy->loads, 1);
}

}  // namespace
}  // namespace vexil
