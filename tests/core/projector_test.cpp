// Projectors: movies bound into the player program open in place, as the
// same movies do bare, through whatever holds the projector.
#include <gtest/gtest.h>

#include <filesystem>
#include <stop_token>

#include "container/find_movies.h"
#include "container/identify.h"
#include "document/byte_order.h"
#include "export/export_plan.h"
#include "fixtures/afterburner_builder.h"
#include "fixtures/archive_builder.h"
#include "fixtures/disk_image_builder.h"
#include "fixtures/fake_host.h"
#include "fixtures/hfs_volume_builder.h"
#include "fixtures/mac_wrapper_builder.h"
#include "fixtures/movie_pictures.h"
#include "fixtures/projector_builder.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/temp_file.h"
#include "fixtures/tool_checks.h"
#include "viewer/opening.h"
#include "viewer_movies.h"

namespace vexil {
namespace {

using fixtures::BoundInput;
using fixtures::Bytes;
using fixtures::TempDir;
using fixtures::TempFile;
using fixtures::WindowsProjector;
using namespace fixtures;  // the viewer movies: MovieBytes, ForkMovie, WidthOf ...

// Three 8-bit pictures that differ in both width and pixel value, so a picture missing, repeated
// or out of order shows when lists are compared. The Windows tests ask for little-endian movies,
// the Macintosh ones for big-endian.
Bytes RifxWithPictures(bool littleEndian) {
  fixtures::RifxMovieContents contents;
  contents.littleEndian = littleEndian;
  // The data is 2 rows of 2 * m one-byte pixels, hence 4 * m bytes: member 3 is 6 by 2, 12 bytes
  // of value 3.
  for (std::uint16_t m = 1; m <= 3; ++m)
    contents.libraries[0].bitmaps.push_back({.member = m,
                                             .width = static_cast<std::int16_t>(2 * m),
                                             .height = 2,
                                             .depth = 8,
                                             .palette = -1,
                                             .bitd = Bytes(4u * m, static_cast<std::uint8_t>(m))});
  return fixtures::BuildRifxMovie(contents).bytes;
}

// Reads the movie from memory with nothing around it. The result is the measure for the same movie
// found inside a projector, so the tests compare two readings by the same code, not a list written
// by hand.
std::vector<Bytes> BarePictures(const Bytes& movie, MovieFormat format) {
  return fixtures::PicturesOf(
      MovieSource::Memory(std::make_shared<const std::vector<std::uint8_t>>(movie)), format);
}

// One movie a search should find: its path inside the container, its format, and the pictures it
// gives when read bare.
struct Expected {
  std::string path;
  MovieFormat format;
  std::vector<Bytes> pictures;
};

void ExpectMovies(const FoundMovies& found, const std::vector<Expected>& expected) {
  EXPECT_EQ(found.problems, std::vector<std::string>{});
  EXPECT_EQ(found.warnings, std::vector<std::string>{});
  ASSERT_EQ(found.movies.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(expected[k].path);
    EXPECT_EQ(found.movies[k].innerPath, expected[k].path);
    EXPECT_EQ(found.movies[k].format, expected[k].format);
    EXPECT_EQ(fixtures::PicturesOf(found.movies[k]), expected[k].pictures);
  }
}

TEST(Projectors, EveryWindowsLayoutOpensItsBoundMoviesInPlace) {
  const Bytes riff = MovieBytes(MovieKind::Riff, 3);
  const Bytes rifx = RifxWithPictures(true);
  const std::vector<Bytes> riffPictures = BarePictures(riff, MovieFormat::Riff);
  const std::vector<Bytes> rifxPictures = BarePictures(rifx, MovieFormat::Rifx);
  // An external cast the movies share: a Director 5 cast file's codec.
  Bytes cast = rifx;
  std::copy_n("59CM", 4, cast.begin() + 8);
  // A compressed movie counts its offsets from its own start.
  const Bytes compressed = fixtures::WriteAfterburner(fixtures::PlanAfterburner(rifx));
  ASSERT_EQ(BarePictures(compressed, MovieFormat::Rifx), rifxPictures);
  ASSERT_EQ(riffPictures.size(), 3u);
  ASSERT_EQ(rifxPictures.size(), 3u);
  // Names out of their order of binding: the Dict's keys, sorted by name,
  // are what tie each name to its file.
  const std::vector<BoundInput> laterBound = {{"ZEBRA.X32", fixtures::XtraBytes()},
                                              {"APPLE.X32", fixtures::XtraBytes(301)},
                                              {"START.DIR", rifx}};
  const std::vector<std::string> laterXtras = {"ZEBRA.X32 Xtra", "APPLE.X32 Xtra"};
  struct Row {
    const char* what;
    WindowsProjector version;
    std::vector<BoundInput> bound;
    std::vector<Expected> movies;
    std::vector<std::string> others;
    fixtures::ProjectorLayout layout = {};
  };
  const Row rows[] = {
      {"Director 3",
       WindowsProjector::Director3,
       {{"INTRO.MMM", riff}, {"MAIN.MMM", riff}},
       {{"INTRO.MMM", MovieFormat::Riff, riffPictures},
        {"MAIN.MMM", MovieFormat::Riff, riffPictures}},
       {}},
      {"Director 4",
       WindowsProjector::Director4,
       {{"START.DIR", rifx}},
       {{"START.DIR", MovieFormat::Rifx, rifxPictures}},
       {}},
      {"Director 4, a Director 3 movie bound",
       WindowsProjector::Director4,
       {{"INTRO.MMM", riff}},
       {{"INTRO.MMM", MovieFormat::Riff, riffPictures}},
       {}},
      {"Director 7, a Director 3 movie bound",
       WindowsProjector::Director7,
       {{"INTRO.MMM", riff}, {"START.DIR", rifx}},
       {{"INTRO.MMM", MovieFormat::Riff, riffPictures},
        {"START.DIR", MovieFormat::Rifx, rifxPictures}},
       {},
       {.wholeFileEntries = true}},
      {"Director 5",
       WindowsProjector::Director5,
       {{"START.DIR", rifx}, {"NEXT.DIR", rifx}},
       {{"START.DIR", MovieFormat::Rifx, rifxPictures},
        {"NEXT.DIR", MovieFormat::Rifx, rifxPictures}},
       {}},
      {"Director 6",
       WindowsProjector::Director6,
       {{"FILEIO.X32", fixtures::XtraBytes()}, {"SHARED.CST", cast}, {"START.DIR", rifx}},
       {{"START.DIR", MovieFormat::Rifx, rifxPictures}},
       {"FILEIO.X32 Xtra", "SHARED.CST cast"}},
      {"Director 7",
       WindowsProjector::Director7,
       {{"START.DIR", rifx}},
       {{"START.DIR", MovieFormat::Rifx, rifxPictures}},
       {}},
      {"Director 7, compressed",
       WindowsProjector::Director7,
       {{"START.DCR", compressed}},
       {{"START.DCR", MovieFormat::Rifx, rifxPictures}},
       {}},
      {"Director 8",
       WindowsProjector::Director8,
       laterBound,
       {{"START.DIR", MovieFormat::Rifx, rifxPictures}},
       laterXtras},
      {"Director 10",
       WindowsProjector::Director10,
       laterBound,
       {{"START.DIR", MovieFormat::Rifx, rifxPictures}},
       laterXtras},
      // Which length Director 5 to 7 give is told by the bound files.
      {"Director 5, entries of whole files",
       WindowsProjector::Director5,
       {{"START.DIR", rifx}, {"NEXT.DIR", rifx}},
       {{"START.DIR", MovieFormat::Rifx, rifxPictures},
        {"NEXT.DIR", MovieFormat::Rifx, rifxPictures}},
       {},
       {.wholeFileEntries = true}},
      {"Director 7, entries of whole files",
       WindowsProjector::Director7,
       laterBound,
       {{"START.DIR", MovieFormat::Rifx, rifxPictures}},
       laterXtras,
       {.wholeFileEntries = true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const TempFile exe(fixtures::BuildWindowsProjector(row.version, row.bound, row.layout),
                       "PLAYER.EXE");
    const FoundMovies found = FindMovies(exe.path());
    EXPECT_TRUE(found.container);
    ExpectMovies(found, row.movies);
    for (const FoundMovie& movie : found.movies)
      EXPECT_EQ(movie.wrappers, std::vector<std::string>{"Windows projector"});
    std::vector<std::string> others;
    for (const OtherFile& other : found.others) others.push_back(other.path + " " + other.kind);
    EXPECT_EQ(others, row.others);
  }
}

// A Macintosh projector's data fork, bare and in every wrapper. Each is
// larger than the first bytes an archive's member is judged by, and its map
// lies beyond them.
TEST(Projectors, MacintoshDataForkInEveryWrapper) {
  const Bytes rifx = RifxWithPictures(false);
  const std::vector<Expected> start = {
      {"Start", MovieFormat::Rifx, BarePictures(rifx, MovieFormat::Rifx)}};
  const std::vector<BoundInput> bound = {{"Sound Xtra", fixtures::XtraBytes(48 * 1024)},
                                         {"Start", rifx}};
  // Only the movie's path inside counts: the wrappers add their own.
  auto named = [](FoundMovies found) {
    for (FoundMovie& movie : found.movies)
      movie.innerPath = movie.innerPath.substr(movie.innerPath.find_last_of('/') + 1);
    return found;
  };
  using fixtures::MacProjectorTag;
  for (const auto tag :
       {MacProjectorTag::None, MacProjectorTag::Director4, MacProjectorTag::Director5,
        MacProjectorTag::Director7, MacProjectorTag::Director8}) {
    SCOPED_TRACE(static_cast<int>(tag));
    const Bytes fork = fixtures::BuildMacProjectorDataFork(tag, bound);
    ASSERT_GT(fork.size(), 40u * 1024);
    const fixtures::MacFile app{"Projector", fork, {}, "APPL", "MD93"};
    const TempFile bare(fork, "Projector");
    const TempFile macBinary(fixtures::MacBinary(app), "Projector.bin");
    const TempFile single(fixtures::AppleSingle(app), "Projector.as");
    const TempFile volume(
        fixtures::BuildHfsVolume(
            {{.folders = {"Game"}, .name = "Projector", .data = fork, .type = "APPL"}}),
        "disk.img");
    const TempFile zip(fixtures::BuildZip({{"Game/Projector", fork}}), "game.zip");
    const TempFile doubleZip(
        fixtures::BuildZip(
            {{"Game/Projector", fork}, {"__MACOSX/Game/._Projector", fixtures::AppleDouble(app)}}),
        "mac.zip");
    for (const TempFile* file : {&bare, &macBinary, &single, &volume, &zip, &doubleZip}) {
      SCOPED_TRACE(file->path());
      ExpectMovies(named(FindMovies(file->path())), start);
    }
    const std::optional<Bytes> iso = fixtures::BuildIso({{"GAME/PROJECTOR", fork}}, "-r");
    VEXIL_REQUIRE_TOOL(iso, "genisoimage is not installed");
    const TempFile image(*iso, "disc.iso");
    ExpectMovies(named(FindMovies(image.path())), start);
  }
}

// The movie bound last may end before its stated size, at the end of the
// data fork: it is read as far as it goes, and every picture whose chunks lie
// whole is there, as in the same movie cut short on its own.
TEST(Projectors, AMovieShortAtTheEndIsReadAsFarAsItGoes) {
  const Bytes rifx = RifxWithPictures(false);
  // Bound alone, the movie's entry agrees with no reading of its length:
  // the tag tells it.
  const std::vector<BoundInput> alone = {{"Start", rifx}};
  const std::vector<BoundInput> afterAnXtra = {{"Xtra", fixtures::XtraBytes()}, {"Start", rifx}};
  for (const auto& [bound, cut] :
       {std::pair{afterAnXtra, 1u}, std::pair{afterAnXtra, 7u}, std::pair{alone, 1u}}) {
    SCOPED_TRACE(std::to_string(bound.size()) + " bound, cut " + std::to_string(cut));
    const Bytes fork =
        fixtures::BuildMacProjectorDataFork(fixtures::MacProjectorTag::Director8, bound, cut);
    const TempFile file(fork, "Projector");
    const FoundMovies found = FindMovies(file.path());
    EXPECT_EQ(found.problems, std::vector<std::string>{});
    EXPECT_EQ(found.warnings,
              std::vector<std::string>{"Macintosh projector: bound file " +
                                       std::to_string(bound.size()) + " (Start) ends " +
                                       std::to_string(cut) + (cut == 1 ? " byte" : " bytes") +
                                       " before its stated size, at the end of the projector: it "
                                       "is read as far as it goes"});
    ASSERT_EQ(found.movies.size(), 1u);
    const std::vector<Bytes> pictures = fixtures::PicturesOf(found.movies[0]);
    EXPECT_EQ(pictures, BarePictures(Bytes(rifx.begin(), rifx.end() - cut), MovieFormat::Rifx));
    // Only the picture whose chunk the cut reaches is lost.
    const auto built = [](const std::vector<Bytes>& all) {
      return std::count_if(all.begin(), all.end(), [](const Bytes& p) { return !p.empty(); });
    };
    EXPECT_EQ(built(pictures), built(BarePictures(rifx, MovieFormat::Rifx)) - 1);
  }
}

// A Director 2/3 projector keeps its movie in the application's fork, among
// the player's own resources: the fork opens as the movie.
TEST(Projectors, OldMacintoshProjectorForkIsTheMovie) {
  // The player's code and dialogs come first in the type list.
  std::vector<fixtures::Resource> resources = {
      {"CODE", 0, Bytes(64, 0x4E)},
      {"CODE", 1, Bytes(128, 0x4E)},
      {"DLOG", 128, Bytes(20, 0)},
      {"VWCR", 1024, fixtures::CastData(BitmapRecords(2))}};
  // The two pictures get BITD ids 1025 and 1026, each filled with a single pixel value and sized
  // by its own width.
  for (int n = 0; n < 2; ++n)
    resources.push_back({"BITD", static_cast<std::int16_t>(1025 + n),
                         Bytes(static_cast<std::size_t>(WidthOf(n) * kMovieHeight), PixelOf(n))});
  const Bytes fork = fixtures::BuildResourceFork(resources);
  // The measure is a movie fork built without the player's CODE and DLOG resources; equal pictures
  // show that those do not disturb the reading.
  const std::vector<Bytes> pictures = BarePictures(ForkMovie(2, 2), MovieFormat::ResourceFork);
  ASSERT_EQ(pictures.size(), 2u);
  const fixtures::MacFile app{"Projector", {}, fork, "APPL", "MMDR"};
  const TempFile macBinary(fixtures::MacBinary(app), "Projector.bin");
  const FoundMovies found = FindMovies(macBinary.path());
  ASSERT_EQ(found.movies.size(), 1u);
  EXPECT_EQ(found.movies[0].format, MovieFormat::ResourceFork);
  EXPECT_EQ(fixtures::PicturesOf(found.movies[0]), pictures);
  // The same fork once more, now as the resource fork of a file on an HFS volume, with no data
  // fork given.
  const TempFile volume(
      fixtures::BuildHfsVolume({{.name = "Projector", .resource = fork, .type = "APPL"}}),
      "disk.img");
  const FoundMovies onDisk = FindMovies(volume.path());
  ASSERT_EQ(onDisk.movies.size(), 1u);
  EXPECT_EQ(fixtures::PicturesOf(onDisk.movies[0]), pictures);
}

// Larger than the first bytes an archive's member is judged by: an
// executable is looked into for the trailer at its end.
TEST(Projectors, WindowsProjectorInsideADiscOrZip) {
  const Bytes rifx = RifxWithPictures(true);
  for (const WindowsProjector version :
       {WindowsProjector::Director5, WindowsProjector::Director8}) {
    SCOPED_TRACE(static_cast<int>(version));
    const Bytes exe = fixtures::BuildWindowsProjector(
        version, {{"BIG.X32", fixtures::XtraBytes(48 * 1024)}, {"START.DIR", rifx}});
    ASSERT_GT(exe.size(), 40u * 1024);
    const std::vector<Expected> start = {
        {"GAME/PLAYER.EXE/START.DIR", MovieFormat::Rifx, BarePictures(rifx, MovieFormat::Rifx)}};
    const TempFile zip(fixtures::BuildZip({{"GAME/PLAYER.EXE", exe}}), "disc.zip");
    ExpectMovies(FindMovies(zip.path()), start);
    const std::optional<Bytes> iso = fixtures::BuildIso({{"GAME/PLAYER.EXE", exe}}, "-r");
    if (!iso) GTEST_SKIP() << "genisoimage is not installed";
    const TempFile image(*iso, "disc.iso");
    ExpectMovies(FindMovies(image.path()), start);
  }
}

// A stub binds nothing: it names the movie it plays, and opens it where it
// is beside it.
TEST(Projectors, StubNamesTheMovieItPlays) {
  const Bytes rifx = RifxWithPictures(true);
  const TempDir dir;
  fixtures::WriteBytes(dir.path() / "PLAY.EXE", fixtures::BuildStubProjector());
  const std::string ini = "[Movies]\r\nMovie01=C:\\GAME\\START.DIR\r\n";
  fixtures::WriteBytes(dir.path() / "PROJECTOR.INI", Bytes(ini.begin(), ini.end()));
  FoundMovies found = FindMovies((dir.path() / "PLAY.EXE").string());
  EXPECT_TRUE(found.container);
  EXPECT_TRUE(found.movies.empty());
  EXPECT_EQ(found.problems,
            std::vector<std::string>{"Windows projector: a projector that binds no movie: it plays "
                                     "\"C:\\GAME\\START.DIR\", which is not beside it"});
  fixtures::WriteBytes(dir.path() / "start.dir", rifx);
  found = FindMovies((dir.path() / "PLAY.EXE").string());
  ExpectMovies(found, {{"start.dir", MovieFormat::Rifx, BarePictures(rifx, MovieFormat::Rifx)}});
  // Without an ".ini" it is an executable like any other.
  std::filesystem::remove(dir.path() / "PROJECTOR.INI");
  found = FindMovies((dir.path() / "PLAY.EXE").string());
  EXPECT_FALSE(found.container);
}

// A Windows library: "MZ", the PE header that the DOS header points at, its
// characteristics marking a DLL, and code that ends with four zero bytes,
// as a stub projector's trailer would.
Bytes LibraryBytes() {
  Bytes dll = {'M', 'Z'};
  dll.resize(0x400, 0x90);
  WriteLE32(dll, 0x3C, 0x80);
  std::copy_n("PE\0\0", 4, dll.begin() + 0x80);
  WriteLE16(dll, 0x80 + 22, 0x2102);
  std::fill(dll.end() - 4, dll.end(), 0);
  return dll;
}

// Director's runtime libraries and the Xtras lie beside a projector on a
// disc: executables, but no projectors, whatever its ".ini" names. In a
// searched folder they are passed over without a word.
TEST(Projectors, LibrariesBesideAProjectorAreNoMovies) {
  const TempDir dir;
  fixtures::WriteBytes(dir.path() / "PLAY.EXE", fixtures::BuildStubProjector());
  const std::string ini = "[Movies]\r\nMovie01=START.DIR\r\n";
  fixtures::WriteBytes(dir.path() / "PROJECTOR.INI", Bytes(ini.begin(), ini.end()));
  fixtures::WriteBytes(dir.path() / "START.DIR", RifxWithPictures(true));
  for (const char* name : {"DIRAPI.DLL", "PROJ.DLL", "FILEIO.X32"}) {
    fixtures::WriteBytes(dir.path() / name, LibraryBytes());
    const FoundMovies found = FindMovies((dir.path() / name).string());
    EXPECT_FALSE(found.container) << name;
    EXPECT_EQ(found.problems, std::vector<std::string>{}) << name;
  }
  ExportOptions options;
  options.outputDir = "unused";
  options.recursive = true;
  const ExportPlan plan = PlanExport({dir.path().string()}, options);
  for (const PlannedMovie& planned : plan.movies) {
    EXPECT_EQ(planned.failure, "") << planned.label;
    EXPECT_TRUE(planned.movie.has_value()) << planned.label;
  }
  EXPECT_TRUE(plan.others.empty());
}

// A Director 3 projector whose list names files it does not bind plays
// them from beside it.
TEST(Projectors, Director3ListOfFilesBeside) {
  const Bytes riff = MovieBytes(MovieKind::Riff, 3);
  const TempDir dir;
  fixtures::WriteBytes(
      dir.path() / "PLAY.EXE",
      fixtures::BuildWindowsProjector(WindowsProjector::Director3, {{"INTRO.MMM", {}}}));
  FoundMovies found = FindMovies((dir.path() / "PLAY.EXE").string());
  EXPECT_EQ(found.problems,
            std::vector<std::string>{"Windows projector: a projector that binds no movie: it plays "
                                     "\"INTRO.MMM\", which is not beside it"});
  fixtures::WriteBytes(dir.path() / "INTRO.MMM", riff);
  found = FindMovies((dir.path() / "PLAY.EXE").string());
  ExpectMovies(found, {{"INTRO.MMM", MovieFormat::Riff, BarePictures(riff, MovieFormat::Riff)}});
}

// Damage to the map or a bound file is said, never followed out of the
// file; every cut of the executable ends cleanly.
TEST(Projectors, DamagedMapsAreSaid) {
  const Bytes rifx = RifxWithPictures(true);
  const Bytes exe =
      fixtures::BuildWindowsProjector(WindowsProjector::Director4, {{"START.DIR", rifx}});
  // The builder's layout: the header after 0x200 bytes of player code, the
  // map 40 bytes on, its mmap after the header and imap, the File entry
  // fifth.
  const std::size_t mapAt = ReadLE32(exe, 0x200 + 4);
  const std::size_t mmapAt = mapAt + 12 + 8 + 24;
  const std::size_t fileEntry = mmapAt + 8 + 24 + 4 * 20;
  struct Row {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    std::string problem;
  };
  const Row rows[] = {
      {"entries beyond the mmap", mmapAt + 16, 5000,
       "its map of bound files gives impossible sizes"},
      {"the mmap elsewhere", mapAt + 24, 7,
       "its map of bound files points at offset 7, where no mmap is"},
      {"a bound file past the end", fileEntry + 8, static_cast<std::uint32_t>(exe.size() + 100),
       "1 bound file lies past the end of the projector"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Bytes bad = exe;
    WriteLE32(bad, row.at, row.value);
    const TempFile file(bad, "BAD.EXE");
    const FoundMovies found = FindMovies(file.path());
    EXPECT_TRUE(found.movies.empty());
    EXPECT_EQ(found.problems, std::vector<std::string>{"Windows projector: " + row.problem});
  }
  for (std::size_t keep = exe.size() - 1; keep > exe.size() - rifx.size() - 200; keep -= 7) {
    Bytes cut(exe.begin(), exe.begin() + static_cast<std::ptrdiff_t>(keep));
    const TempFile file(cut, "CUT.EXE");
    const FoundMovies found = FindMovies(file.path());
    EXPECT_LE(found.movies.size(), 1u);
    for (const FoundMovie& movie : found.movies) fixtures::PicturesOf(movie);
  }
}

// The viewer opens a projector as it opens the movie it binds, and steps
// through the same pictures.
TEST(Projectors, TheViewerOpensTheBoundMovie) {
  const Bytes rifx = RifxWithPictures(true);
  const std::vector<Bytes> pictures = BarePictures(rifx, MovieFormat::Rifx);
  for (const WindowsProjector version :
       {WindowsProjector::Director4, WindowsProjector::Director8, WindowsProjector::Director10}) {
    const TempFile exe(fixtures::BuildWindowsProjector(version, {{"START.DIR", rifx}}), "GAME.EXE");
    ViewerDocument doc;
    FakeHost host;
    CMFileOpen(doc, host, OpenChoice{exe.path(), "GAME.EXE"});
    ASSERT_TRUE(doc.MovieLoaded());
    EXPECT_EQ(doc.BitmapCount, static_cast<std::int16_t>(pictures.size()));
  }
}

// The Xtras a projector binds are named in the plan, beside its movies.
TEST(Projectors, TheExportPlanNamesBoundXtras) {
  const TempFile exe(fixtures::BuildWindowsProjector(WindowsProjector::Director10,
                                                     {{"FILEIO.X32", fixtures::XtraBytes()},
                                                      {"START.DIR", RifxWithPictures(true)}}),
                     "GAME.EXE");
  ExportOptions options;
  // Only the plan is made here and no export is run, so nothing is written to this folder.
  options.outputDir = "unused";
  const ExportPlan plan = PlanExport({exe.path()}, options);
  ASSERT_EQ(plan.movies.size(), 1u);
  // A bound movie's label is the projector's path, a slash and the movie's inner path. The Xtra
  // keeps the two apart, as filePath and file.path.
  EXPECT_EQ(plan.movies[0].label, exe.path() + "/START.DIR");
  ASSERT_EQ(plan.others.size(), 1u);
  EXPECT_EQ(plan.others[0].filePath, exe.path());
  EXPECT_EQ(plan.others[0].file.path, "FILEIO.X32");
  EXPECT_EQ(plan.others[0].file.kind, "Xtra");
}

// Each projector binds a movie of its own name: RUNINKS.EXE holds RUNINKS.DIR. The test is skipped
// when the folder is absent, but a folder lacking one of the two files fails.
TEST(Projectors, SharedProjectorsListTheirBoundMovie) {
  const std::filesystem::path folder =
      std::filesystem::path(VEXIL_SHARED_DIR) / "realdata-d6" / "projectors";
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no " << folder;
  for (const char* name : {"RUNINKS", "RUNTESTS"}) {
    SCOPED_TRACE(name);
    const FoundMovies found = FindMovies((folder / (std::string(name) + ".EXE")).string());
    EXPECT_EQ(found.problems, std::vector<std::string>{});
    ASSERT_EQ(found.movies.size(), 1u);
    EXPECT_EQ(found.movies[0].innerPath, std::string(name) + ".DIR");
    EXPECT_EQ(found.movies[0].format, MovieFormat::Rifx);
    EXPECT_EQ(found.movies[0].wrappers, std::vector<std::string>{"Windows projector"});
    // These movies are expected to give no pictures, so the path, format and wrapper above are
    // what identify them.
    EXPECT_EQ(fixtures::PicturesOf(found.movies[0]), std::vector<Bytes>{});
  }
}

// The stop is requested before the search begins, so the outcome does not hang on timing. It is
// reported as a problem, which lets a caller tell a stopped search from a file that holds no
// movie.
TEST(Projectors, AStoppedSearchEndsAtOnce) {
  const Bytes exe = fixtures::BuildWindowsProjector(WindowsProjector::Director4,
                                                    {{"START.DIR", RifxWithPictures(true)}});
  const TempFile file(exe, "PLAYER.EXE");
  std::stop_source stop;
  stop.request_stop();
  const FoundMovies found = FindMovies(file.path(), stop.get_token());
  EXPECT_TRUE(found.movies.empty());
  EXPECT_EQ(found.problems, std::vector<std::string>{"the search was stopped"});
}

}  // namespace
}  // namespace vexil
