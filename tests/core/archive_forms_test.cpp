// Zip archives and ISO 9660 images: what they list, the names they give, and
// that a movie inside shows the same pictures as the bare movie.
#include "container/archive_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "container/archive_names.h"
#include "container/iso9660_form.h"
#include "core/viewer_movies.h"
#include "document/movie_file.h"
#include "fixtures/archive_builder.h"
#include "fixtures/movie_pictures.h"
#include "fixtures/temp_file.h"
#include "fixtures/tool_checks.h"

namespace vexil {
namespace {

using fixtures::AppleDoubleOf;
using fixtures::ArchiveFile;
using fixtures::Bytes;
using fixtures::InnerPaths;
using fixtures::MovieBytes;
using fixtures::MovieKind;
using fixtures::PicturesOf;
using fixtures::TempFile;

// The bytes are copied into a shared block that the source holds, so a temporary may be passed.
MovieSource InMemory(const Bytes& bytes) {
  return MovieSource::Memory(std::make_shared<const std::vector<std::uint8_t>>(bytes));
}

// Cut to the count Read returns, so a short read gives fewer bytes and fails the comparison
// instead of ending in zeros.
Bytes BytesOf(const MovieSource& source) {
  MovieFile file(source);
  Bytes out(static_cast<std::size_t>(file.Size()));
  out.resize(file.Read(out));
  return out;
}

// Works on its own copy. Containers may list their files in another order than they were added, so
// paths are compared sorted.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

bool HasFormNamed(std::string_view name) {
  for (const ContainerForm& form : ContainerForms())
    if (form.name == name) return true;
  return false;
}

// These two must stay above kFolders, which copies them: variables in one source file are
// initialised from top to bottom.
const Bytes kRiff = MovieBytes(MovieKind::Riff, 3);
const Bytes kFork = MovieBytes(MovieKind::ResourceFork, 2);

// Only the first two are movies. The text and the empty file must be passed over without a problem
// being reported.
const std::vector<ArchiveFile> kFolders = {
    {"Movies/Intro.MMM", kRiff},
    {"Mac/Fork", kFork},
    {"Notes/readme.txt", Bytes{'h', 'i', '\n'}},
    {"Empty", {}},
};

// Each form lists the movies in their folders under the names it stores,
// and each opens to the bare movie's pictures.
TEST(ArchiveForms, MoviesInFoldersOpenAsTheBareMovie) {
  // Each row wraps the same four files. Names, wrappers and formats are checked first, then the
  // pictures against those of the bare movies, which are read once before the loop.
  struct Row {
    const char* what;
    // Without a value when genisoimage is missing; that row is skipped while the zip rows still
    // run.
    std::optional<Bytes> container;
    const char* wrapper;
    std::vector<std::string> paths;  // sorted: intro, then fork
  };
  const std::vector<std::string> longNames = {"Movies/Intro.MMM", "Mac/Fork"};
  const Row rows[] = {
      {"stored zip", fixtures::BuildZip(kFolders, fixtures::ZipMethod::Stored), "zip", longNames},
      {"deflated zip", fixtures::BuildZip(kFolders), "zip", longNames},
      {"ISO with Rock Ridge", fixtures::BuildIso(kFolders, "-r"), "ISO 9660", longNames},
      {"ISO with Joliet", fixtures::BuildIso(kFolders, "-J"), "ISO 9660", longNames},
      {"ISO with 8.3 names",
       fixtures::BuildIso(kFolders, ""),
       "ISO 9660",
       {"MOVIES/INTRO.MMM", "MAC/FORK"}},
      // A hybrid's files come from its HFS side, each once.
      {"hybrid ISO/HFS", fixtures::BuildIso(kFolders, "-r -hfs"), "HFS volume", longNames},
  };
  const std::vector<Bytes> riffPictures = PicturesOf(InMemory(kRiff), MovieFormat::Riff);
  const std::vector<Bytes> forkPictures = PicturesOf(InMemory(kFork), MovieFormat::ResourceFork);
  // Known counts, so that an empty list cannot stand for a good result on both sides below.
  ASSERT_EQ(riffPictures.size(), 3u);
  ASSERT_EQ(forkPictures.size(), 2u);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (!row.container) {
      std::printf("skipped %s: genisoimage is not installed\n", row.what);
      continue;
    }
    // The file's name has no extension, so the form has to be recognised by its bytes.
    const TempFile file(*row.container, "image");
    const FoundMovies found = FindMovies(file.path());
    EXPECT_TRUE(found.container);
    EXPECT_EQ(found.problems, std::vector<std::string>{});
    ASSERT_EQ(Sorted(InnerPaths(found)), Sorted(row.paths));
    for (const FoundMovie& movie : found.movies) {
      SCOPED_TRACE(movie.innerPath);
      EXPECT_EQ(movie.wrappers, std::vector<std::string>{row.wrapper});
      // Relies on the RIFF movie being first in each row's paths; a row in the other order would
      // be compared with the wrong pictures.
      const bool riff = movie.innerPath == row.paths[0];
      EXPECT_EQ(movie.format, riff ? MovieFormat::Riff : MovieFormat::ResourceFork);
      EXPECT_EQ(PicturesOf(movie.source, movie.format), riff ? riffPictures : forkPictures);
    }
  }
}

// A member's bytes are decoded when opened and dropped when nobody holds
// them; an open movie decodes its member once.
TEST(ArchiveForms, MembersDecodeOnDemandAndStayWhileHeld) {
  // Uses the zip form directly to reach the members themselves. All four files are listed, as
  // picking out the movies is the search's work and not the form's.
  const TempFile zip(fixtures::BuildZip(kFolders), "movies.zip");
  const Unwrapped listed = ZipForm().unwrap(MovieSource(zip.path()));
  ASSERT_EQ(listed.files.size(), 4u);
  const MovieSource& intro = listed.files[0].data;
  ASSERT_TRUE(intro.lazy);
  // The size comes from the member without this test having loaded it.
  EXPECT_EQ(SourceSize(intro), kRiff.size());
  SharedBytes held = intro.lazy->Load();
  ASSERT_TRUE(held);
  EXPECT_EQ(*held, kRiff);
  // While one holder keeps the bytes, a second Load must give the very same block and not decode
  // again.
  EXPECT_EQ(intro.lazy->Load().get(), held.get());
  // Dropped, then decoded afresh.
  const std::weak_ptr<const std::vector<std::uint8_t>> watch = held;
  held.reset();
  EXPECT_TRUE(watch.expired());
  ASSERT_TRUE(intro.lazy->Load());
  EXPECT_EQ(*intro.lazy->Load(), kRiff);
}

// An archive held anywhere reads the same: a zip in memory, an ISO inside a
// zip, a zip inside an ISO.
TEST(ArchiveForms, ArchivesInsideOtherContainers) {
  // The zip in memory is checked before genisoimage is needed, so that part runs without the tool.
  const Bytes inner = fixtures::BuildZip({{"Deep/Intro.MMM", kRiff}});
  const FoundMovies fromMemory = FindMovies(InMemory(inner), ContainerForms());
  EXPECT_EQ(InnerPaths(fromMemory), std::vector<std::string>{"Deep/Intro.MMM"});

  const std::optional<Bytes> iso = fixtures::BuildIso({{"INNER.ZIP", inner}}, "");
  VEXIL_REQUIRE_TOOL(iso, "genisoimage is not installed");
  const Bytes outer = fixtures::BuildZip({{"disc/cd.iso", *iso}});
  const FoundMovies found = FindMovies(InMemory(outer), ContainerForms());
  EXPECT_EQ(found.problems, std::vector<std::string>{});
  // The path joins the names of all the layers, with a nested archive standing where a folder
  // would, and the wrappers list has one name for each layer.
  ASSERT_EQ(InnerPaths(found), std::vector<std::string>{"disc/cd.iso/INNER.ZIP/Deep/Intro.MMM"});
  EXPECT_EQ(found.movies[0].wrappers, (std::vector<std::string>{"zip", "ISO 9660", "zip"}));
  EXPECT_EQ(PicturesOf(found.movies[0].source, found.movies[0].format),
            PicturesOf(InMemory(kRiff), MovieFormat::Riff));
}

TEST(ArchiveNames, StoredNamesBecomeSafeRelativePaths) {
  struct Row {
    const char* stored;
    const char* safe;
  };
  // A .. is replaced by __ and not resolved, so a/./b/../c becomes a/b/__/c and keeps b.
  // Backslashes separate folders as slashes do. The version goes only when it is a number, and
  // before the trailing dot: README.;1 becomes README. and then README. A name of slashes alone
  // ends up empty.
  const Row rows[] = {
      {"Movies/Intro.MMM", "Movies/Intro.MMM"},
      {"/abs/movie", "abs/movie"},
      {"../../etc/evil", "__/__/etc/evil"},
      {"a/./b/../c", "a/b/__/c"},
      {"dos\\style\\..\\name", "dos/style/__/name"},
      {"a//b/", "a/b"},
      {"INTRO.MMM;1", "INTRO.MMM"},
      {"README.;1", "README"},
      {"ver;x", "ver;x"},
      {"...", "__"},  // the trailing dot goes, and what is left may not climb
      {"/", ""},
      {"..", "__"},
  };
  for (const Row& row : rows) EXPECT_EQ(SafeInnerPath(row.stored), row.safe) << row.stored;
}

TEST(ArchiveNames, StoredNamesBecomeUtf8) {
  struct Row {
    std::string stored;
    ArchiveKind kind;
    std::string shown;
  };
  // Valid UTF-8 is kept whatever the archive; anything else is read in the character set of its
  // kind. Byte 0x82 in a zip is é by code page 437, and byte 0xE9 in an ISO image is é by Latin-1.
  // Overlong and cut sequences count as invalid, so each of their bytes becomes a character of its
  // own.
  const Row rows[] = {
      {"caf\xC3\xA9", ArchiveKind::Zip, "caf\xC3\xA9"},  // already UTF-8
      {"caf\x82", ArchiveKind::Zip, "caf\xC3\xA9"},      // code page 437
      {"\xE1\xFE", ArchiveKind::Zip, "\xC3\x9F\xE2\x96\xA0"},
      {"caf\xE9", ArchiveKind::Iso9660, "caf\xC3\xA9"},        // Latin-1
      {"\xC0\xAF", ArchiveKind::Iso9660, "\xC3\x80\xC2\xAF"},  // an overlong '/' is not UTF-8
      {"\xE2\x82", ArchiveKind::Iso9660, "\xC3\xA2\xC2\x82"},  // cut short
  };
  for (const Row& row : rows) EXPECT_EQ(NameAsUtf8(row.stored, row.kind), row.shown) << row.stored;

  // Through libarchive: a name marked UTF-8, and one in code page 437.
  Bytes zip = fixtures::BuildZip({{"Fr\xC3\xA9"
                                   "d/Intro.MMM",
                                   kRiff},
                                  {"cafe/Intro.MMM", kRiff}});
  // The name is patched in the finished zip because one byte replaces another there, and no length
  // or offset changes. A zip keeps a name both beside the member and in its central directory, so
  // the loop changes every copy.
  const std::string_view plain = "cafe/Intro.MMM";
  for (auto at = std::search(zip.begin(), zip.end(), plain.begin(), plain.end()); at != zip.end();
       at = std::search(at + 1, zip.end(), plain.begin(), plain.end()))
    at[3] = 0x82;
  const FoundMovies found = FindMovies(InMemory(zip), ContainerForms());
  // The literal is split because a hex escape takes in all the hex digits that follow, and the d
  // would be read as part of it.
  EXPECT_EQ(InnerPaths(found), (std::vector<std::string>{"Fr\xC3\xA9"
                                                         "d/Intro.MMM",
                                                         "caf\xC3\xA9/Intro.MMM"}));
}

// A Macintosh archiver's AppleDouble halves join their files: under
// __MACOSX, beside the file, or standing alone for a file not stored.
TEST(ArchiveForms, AppleDoubleHalvesJoinTheirFiles) {
  // Seven members have to become four files. The forks here are still in their AppleDouble
  // wrapping, and the zip form hands them on that way; taking the wrapping off is left to the
  // AppleDouble form.
  const Bytes fork = AppleDoubleOf(kFork);
  const TempFile zip(fixtures::BuildZip({
                         {"Movies/Fork", {}},
                         {"__MACOSX/Movies/._Fork", fork},
                         {"Other/Side", {}},
                         {"Other/._Side", fork},
                         {"__MACOSX/Lonely/._Orphan", fork},
                         {"__MACOSX/._Top", fork},
                         {"Top", {}},
                     }),
                     "mac.zip");
  const Unwrapped listed = ZipForm().unwrap(MovieSource(zip.path()));
  EXPECT_EQ(listed.problem, "");
  std::vector<std::string> paths;
  for (const WrappedFile& file : listed.files) {
    paths.push_back(file.path);
    SCOPED_TRACE(file.path);
    // The lone halves have no data member, yet must still give an empty data fork beside their
    // resource.
    EXPECT_EQ(SourceSize(file.data), 0u);
    ASSERT_TRUE(file.resource);
    EXPECT_EQ(BytesOf(*file.resource), fork);
  }
  EXPECT_EQ(Sorted(paths),
            (std::vector<std::string>{"Lonely/Orphan", "Movies/Fork", "Other/Side", "Top"}));
}

// genisoimage with Apple extensions takes a file's fork from its AppleDouble
// half and stores it as an associated file: one file with both forks.
TEST(ArchiveForms, IsoAssociatedFileIsTheResourceFork) {
  const std::optional<Bytes> iso = fixtures::BuildIso(
      {{"Mac/Fork", {}}, {"Mac/._Fork", AppleDoubleOf(kFork)}}, "-r -hfs --osx-double");
  VEXIL_REQUIRE_TOOL(iso, "genisoimage is not installed");
  // Asks the ISO form directly, since a search of a hybrid image takes the files from its HFS
  // side.
  const Unwrapped listed = Iso9660Form().unwrap(InMemory(*iso));
  ASSERT_EQ(listed.files.size(), 1u);
  EXPECT_EQ(listed.files[0].path, "Mac/Fork");
  EXPECT_EQ(SourceSize(listed.files[0].data), 0u);
  ASSERT_TRUE(listed.files[0].resource);
  // Unlike the zip's halves, this is the bare fork: genisoimage has already taken it out of the
  // AppleDouble file.
  EXPECT_EQ(BytesOf(*listed.files[0].resource), kFork);
}

// Each real movie zipped as a Macintosh archiver stores it: an empty file
// and its fork in __MACOSX/._NAME. It opens through the AppleDouble form.
TEST(ArchiveForms, RealMoviesZippedWithMacOsxFolder) {
  const std::filesystem::path realdata = std::filesystem::path(VEXIL_SHARED_DIR) / "realdata";
  if (!std::filesystem::is_directory(realdata)) GTEST_SKIP() << "no " << realdata;
  // The zip form only pairs the halves, so without the AppleDouble form no movie would be found
  // and the test could not pass.
  if (!HasFormNamed("AppleDouble")) GTEST_SKIP() << "no AppleDouble form is registered";
  int movies = 0;
  for (const auto& entry : std::filesystem::directory_iterator(realdata)) {
    if (entry.path().extension() != ".rsrc") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const Bytes fork{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The part before .rsrc serves as the movie's name in the zip.
    const std::string name = entry.path().stem().string();
    const TempFile zip(
        fixtures::BuildZip({{name, {}}, {"__MACOSX/._" + name, AppleDoubleOf(fork)}}), "mac.zip");
    const FoundMovies found = FindMovies(zip.path());
    // The path is the movie's own name: neither the __MACOSX folder nor the ._ before the name may
    // show.
    ASSERT_EQ(InnerPaths(found), std::vector<std::string>{name});
    EXPECT_EQ(found.movies[0].format, MovieFormat::ResourceFork);
    const std::vector<Bytes> bare = PicturesOf(InMemory(fork), MovieFormat::ResourceFork);
    EXPECT_FALSE(bare.empty());
    EXPECT_EQ(PicturesOf(found.movies[0].source, found.movies[0].format), bare);
    ++movies;
  }
  // A folder without .rsrc files would otherwise pass with nothing tested.
  EXPECT_GT(movies, 0);
}

// The real movies on a hybrid CD made from their AppleDouble pairs: each is
// found once (from the HFS side where an HFS reader is registered, else
// from the ISO side's associated files) and gives the bare fork's pictures.
TEST(ArchiveForms, RealMoviesOnAHybridCd) {
  const std::filesystem::path realdata = std::filesystem::path(VEXIL_SHARED_DIR) / "realdata";
  if (!std::filesystem::is_directory(realdata)) GTEST_SKIP() << "no " << realdata;
  std::vector<ArchiveFile> files;
  std::map<std::string, Bytes> forks;
  for (const auto& entry : std::filesystem::directory_iterator(realdata)) {
    if (entry.path().extension() != ".rsrc") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string name = entry.path().stem().string();
    // Kept by name because the search may give the movies back in another order.
    forks[name] = Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Two entries for each movie, an empty data file and the AppleDouble half beside it, for
    // --osx-double to join.
    files.push_back({"Movies/" + name, {}});
    files.push_back({"Movies/._" + name, AppleDoubleOf(forks[name])});
  }
  ASSERT_FALSE(forks.empty());
  const std::optional<Bytes> iso = fixtures::BuildIso(files, "-r -hfs --osx-double");
  VEXIL_REQUIRE_TOOL(iso, "genisoimage is not installed");
  const TempFile disc(*iso, "movies.iso");
  const FoundMovies found = FindMovies(disc.path());
  EXPECT_EQ(found.problems, std::vector<std::string>{});
  std::map<std::string, int> seen;
  for (const FoundMovie& movie : found.movies) {
    SCOPED_TRACE(movie.innerPath);
    // The part after the last slash. With no slash, rfind gives npos, and adding 1 wraps to 0,
    // which keeps the whole path.
    const std::string name = movie.innerPath.substr(movie.innerPath.rfind('/') + 1);
    // Must come before forks[name], which would quietly add an empty fork for an unknown name.
    ASSERT_TRUE(forks.contains(name));
    ++seen[name];
    EXPECT_EQ(movie.format, MovieFormat::ResourceFork);
    EXPECT_EQ(PicturesOf(movie.source, movie.format),
              PicturesOf(InMemory(forks[name]), MovieFormat::ResourceFork));
  }
  // Indexing seen gives 0 for a movie that was not found, and one found on both sides of the disc
  // gives 2, so both mistakes fail here.
  for (const auto& [name, fork] : forks) EXPECT_EQ(seen[name], 1) << name;
}

// The corpus's RIFF movies on a CD image with 8.3 names, as Windows discs
// carried them.
TEST(ArchiveForms, CorpusRiffMoviesOnAnIsoImage) {
  const std::filesystem::path corpus = std::filesystem::path(VEXIL_SHARED_DIR) / "corpus";
  if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no " << corpus;
  std::vector<ArchiveFile> files;
  std::vector<std::string> expected;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const auto movie = entry.path() / "MOVIE.MMM";
    if (!std::filesystem::is_regular_file(movie)) continue;
    std::ifstream in(movie, std::ios::binary);
    // Short names of our own, D0, D1 and so on, that stay unique and fit in 8.3. The number comes
    // from the movies taken so far, so folders without one leave no gap.
    const std::string folder = "D" + std::to_string(files.size());
    files.push_back({folder + "/MOVIE.MMM",
                     Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    expected.push_back(folder + "/MOVIE.MMM");
  }
  ASSERT_FALSE(files.empty());
  const std::optional<Bytes> iso = fixtures::BuildIso(files, "");
  VEXIL_REQUIRE_TOOL(iso, "genisoimage is not installed");
  const TempFile image(*iso, "CDROM.ISO");
  const FoundMovies found = FindMovies(image.path());
  // Both sides are sorted as text, which puts D10 before D2; that does no harm as long as both are
  // sorted alike.
  EXPECT_EQ(Sorted(InnerPaths(found)), Sorted(expected));
  for (const FoundMovie& movie : found.movies) {
    SCOPED_TRACE(movie.innerPath);
    // The stored path leads back to the bytes the movie was made from, whatever the order of the
    // search.
    const auto file = std::find_if(files.begin(), files.end(),
                                   [&](const ArchiveFile& f) { return f.path == movie.innerPath; });
    ASSERT_NE(file, files.end());
    EXPECT_EQ(movie.format, MovieFormat::Riff);
    EXPECT_EQ(PicturesOf(movie.source, movie.format),
              PicturesOf(InMemory(file->bytes), movie.format));
  }
}

}  // namespace
}  // namespace vexil

namespace vexil {
namespace {

// Members are judged by their first bytes while the archive is listed:
// only movies and containers are ever decoded, whatever the others' sizes.
TEST(ArchiveForms, MembersAreJudgedByTheirFirstBytes) {
  // Three megabytes in a pattern that starts 0, 7, 14 and shifts by one every 4096 bytes, so the
  // member is large and its first bytes are no movie's or container's.
  Bytes video(3 * 1024 * 1024);
  for (std::size_t k = 0; k < video.size(); ++k)
    video[k] = static_cast<std::uint8_t>(k * 7 + k / 4096);
  const std::vector<ArchiveFile> files = {{"Movies/Intro.MMM", kRiff},
                                          {"Video/intro.mov", video},
                                          {"readme.txt", Bytes{'h', 'i', '\n'}},
                                          {"inner.zip", fixtures::BuildZip({{"Fork", kFork}})},
                                          {"Mac/Fork", {}},
                                          {"Mac/._Fork", AppleDoubleOf(kFork)}};
  const TempFile zip(fixtures::BuildZip(files), "disc.zip");
  const Unwrapped listed = ZipForm().unwrap(MovieSource(zip.path()));
  std::map<std::string, bool> worth;
  for (const WrappedFile& file : listed.files) {
    ASSERT_TRUE(file.data.lazy) << file.path;
    // No answer counts as worth making: a member may be passed over only when its first bytes
    // clearly rule it out.
    worth[file.path] = file.data.lazy->worthMaking().value_or(true);
    if (file.resource)
      worth[file.path + " (fork)"] = file.resource->lazy->worthMaking().value_or(true);
  }
  // Mac/Fork appears twice because its two forks are judged apart: the empty data fork is not
  // worth making, but the resource fork is, and through it the file is still found.
  const std::map<std::string, bool> expected = {
      {"Movies/Intro.MMM", true}, {"Video/intro.mov", false}, {"readme.txt", false},
      {"inner.zip", true},        {"Mac/Fork", false},        {"Mac/Fork (fork)", true}};
  EXPECT_EQ(worth, expected);
  const FoundMovies found = FindMovies(zip.path());
  EXPECT_EQ(found.problems, std::vector<std::string>{});
  EXPECT_EQ(Sorted(InnerPaths(found)),
            (std::vector<std::string>{"Mac/Fork", "Movies/Intro.MMM", "inner.zip/Fork"}));
}

// The search never makes a member its first bytes rule out.
class CountedBytes : public LazyBytes {
 public:
  // Keeps a reference to the caller's counter, which must therefore outlive this object.
  CountedBytes(bool worth, int& loads) : worth_(worth), loads_(loads) {}
  // Makes a new copy at each call, so the counter shows how often the bytes were really asked for.
  SharedBytes Load() const override {
    ++loads_;
    return std::make_shared<const Bytes>(kRiff);
  }
  // Answers without Load, so asking for the size is not counted.
  std::uint64_t size() const override { return kRiff.size(); }
  std::optional<bool> worthMaking() const override { return worth_; }

 private:
  bool worth_;
  int& loads_;
};

TEST(ArchiveForms, MembersRuledOutAreNeverMade) {
  // Loads of the member ruled out, and of the other.
  static int ruledOut = 0, other = 0;
  // Statics keep their values when the test is repeated in one run, so they are set back each
  // time.
  ruledOut = other = 0;
  // A made-up form that takes data of three bytes or more starting with B. Its two members would
  // give the same movie and differ only in what worthMaking answers, so that answer alone decides
  // which is made.
  const ContainerForm forms[] = {
      {"Box", [](auto head, const MovieSource&) { return head.size() >= 3 && head[0] == 'B'; },
       [](const MovieSource&) {
         Unwrapped out;
         out.files.push_back(
             {"ruled-out", MovieSource::Lazy(std::make_shared<CountedBytes>(false, ruledOut)), {}});
         out.files.push_back(
             {"unknown", MovieSource::Lazy(std::make_shared<CountedBytes>(true, other)), {}});
         return out;
       }}};
  const FoundMovies found = FindMovies(InMemory({'B', 'O', 'X'}), forms);
  EXPECT_EQ(ruledOut, 0);
  // Shows that the search did reach the members, without which the zero above would prove nothing.
  EXPECT_GT(other, 0);
  EXPECT_EQ(InnerPaths(found), std::vector<std::string>{"unknown"});
}

}  // namespace
}  // namespace vexil
