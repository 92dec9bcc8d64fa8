// The real movies as published (MacBinary, some without an extension) and
// rewrapped in every Macintosh form: each gives the pictures of its bare
// resource fork.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "container/find_movies.h"
#include "document/movie_file.h"
#include "fixtures/mac_wrapper_builder.h"
#include "fixtures/movie_pictures.h"
#include "fixtures/temp_file.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;

struct Published {
  fs::path file;
  std::string name;  // the folder of its reference pictures
};

// A ".bin" file loses its last four characters, so "autohilite-d3.bin" is named "autohilite-d3".
// The one movie without an extension is matched by its full name; other entries, such as bare
// forks, are passed over.
std::vector<Published> PublishedMovies(const fs::path& realdata) {
  std::vector<Published> movies;
  for (const auto& entry : fs::directory_iterator(realdata)) {
    const std::string file = entry.path().filename().string();
    if (entry.path().extension() == ".bin")
      movies.push_back({entry.path(), file.substr(0, file.size() - 4)});
    else if (file == "Transitions S-Z")
      movies.push_back({entry.path(), file});
  }
  std::sort(movies.begin(), movies.end(),
            [](const Published& a, const Published& b) { return a.name < b.name; });
  return movies;
}

// The buffer is sized from the file and then cut to the count Read returned, so a short read
// leaves no zero tail.
Bytes ReadSource(const MovieSource& source) {
  MovieFile file(source);
  Bytes bytes(static_cast<std::size_t>(file.Size()));
  bytes.resize(file.Read(bytes));
  return bytes;
}

// Makes the missing parent folders first. Empty bytes give an empty file, which the sidecar forms
// rely on.
void Write(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::size_t ReferenceCount(const fs::path& expected) {
  std::size_t count = 0;
  for (const auto& entry : fs::directory_iterator(expected))
    if (entry.path().extension() == ".png") ++count;
  return count;
}

TEST(WrappedRealMovies, OpenAsPublishedAndRewrapped) {
  const fs::path realdata = fs::path(VEXIL_SHARED_DIR) / "realdata";
  // The movies are not part of the checkout, so their absence skips the test rather than failing
  // it.
  if (!fs::exists(realdata / "expected"))
    GTEST_SKIP() << "no shared real movies beside the checkout";
  const std::vector<Published> movies = PublishedMovies(realdata);
  ASSERT_FALSE(movies.empty());
  // These flags guard the selection itself: if either movie dropped out of the list, the loop
  // would pass without having tried it.
  bool sawTransitions = false, sawAutohilite = false;
  for (const Published& movie : movies) {
    SCOPED_TRACE(movie.file.string());
    sawTransitions |= movie.name == "Transitions S-Z";
    sawAutohilite |= movie.name == "autohilite-d3";
    const FoundMovies found = FindMovies(movie.file.string());
    EXPECT_TRUE(found.problems.empty());
    ASSERT_EQ(found.movies.size(), 1u);
    EXPECT_EQ(found.movies[0].wrappers, std::vector<std::string>{"MacBinary"});
    const std::vector<Bytes> pictures = fixtures::PicturesOf(found.movies[0]);
    EXPECT_EQ(pictures.size(), ReferenceCount(realdata / "expected" / movie.name));
    // The count alone would accept pictures without any bytes.
    for (const Bytes& picture : pictures) EXPECT_FALSE(picture.empty());
    const fs::path bare = realdata / (movie.name + ".rsrc");
    // Compared only for the movies that have a bare fork beside them.
    if (fs::exists(bare)) {
      EXPECT_EQ(pictures, fixtures::PicturesOfFile(bare.string()));
    }

    // The same fork in each other form.
    fixtures::MacFile file;
    file.name = movie.name;
    // The fork is read back through the source that the search found, so every form below carries
    // exactly the bytes that gave the pictures above.
    file.resource = ReadSource(found.movies[0].source);
    const fixtures::TempDir dir;
    const struct {
      const char* form;
      const char* open;  // the file opened
      Bytes bytes;
      // For a sidecar form the bytes go into this file, while the one in open is created empty.
      const char* written;  // the file written, when not the one opened
    } forms[] = {
        {"AppleSingle", "movie.as", fixtures::AppleSingle(file), nullptr},
        {"AppleDouble pair", "movie", fixtures::AppleDouble(file), "._movie"},
        {"raw fork sidecar", "movie", file.resource, "movie.rsrc"},
        {"BinHex", "movie.hqx", fixtures::BinHex(file), nullptr},
        {"MacBinary II, unpadded", "movie.bin",
         fixtures::MacBinary(file,
                             {.version = fixtures::MacBinaryVersion::II, .padLastFork = false}),
         nullptr},
    };
    for (const auto& form : forms) {
      SCOPED_TRACE(form.form);
      // Each form gets a folder of its own. Two of them open a file called "movie", and in a
      // shared folder one could pick up the sidecar of the other.
      const fs::path folder = dir.path() / form.form;
      Write(folder / (form.written ? form.written : form.open), form.bytes);
      // The opened file holds nothing, so matching pictures can only have come from the sidecar.
      if (form.written) Write(folder / form.open, {});
      EXPECT_EQ(fixtures::PicturesOfFile((folder / form.open).string()), pictures);
    }
  }
  EXPECT_TRUE(sawTransitions && sawAutohilite);
}

}  // namespace
}  // namespace vexil
