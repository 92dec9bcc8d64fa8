// Names of exported pictures: paths from archives kept inside the output
// folder, case-blind clashes, and the places a plan gives each movie.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "export/export_plan.h"
#include "export/export_run.h"
#include "export/output_names.h"
#include "export/planned_files.h"
#include "fixtures/large_riff_movie.h"
#include "fixtures/member_builder.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/sound_builder.h"
#include "fixtures/temp_file.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;

// Every row goes through ContainedPath and is compared in generic form, so the expected column
// uses '/' throughout. Backslashes separate parts too: "..\\..\\win\\x.mmm" loses both climbing
// parts and leaves "win/x.mmm". Input made up only of dropped parts gives an empty path.
TEST(ContainedPath, NeverLeadsOutsideTheFolder) {
  const struct {
    const char* given;
    const char* contained;
  } cases[] = {
      {"Game/Intro.MMM", "Game/Intro.MMM"},
      {"../../etc/passwd", "etc/passwd"},
      {"/abs/olute", "abs/olute"},
      {"a/./b/../c", "a/b/c"},  // '..' dropped, not resolved: it cannot climb
      {"..\\..\\win\\x.mmm", "win/x.mmm"},
      {"a//b/", "a/b"},
      {"..", ""},
      {"", ""},
      // Control characters would forge lines wherever the name is listed.
      {"Game\nvexil-export: x/Intro", "Game_vexil-export: x/Intro"},
      {"tab\there/bell\a\x7F", "tab_here/bell__"},
  };
  for (const auto& c : cases) {
    const fs::path path = ContainedPath(c.given);
    EXPECT_EQ(path.generic_string(), c.contained) << c.given;
    EXPECT_FALSE(path.is_absolute()) << c.given;
    // This holds the rule apart from the expected column: a row whose expected text itself held a
    // ".." part would still fail here.
    for (const fs::path& part : path) EXPECT_NE(part, "..") << c.given;
  }
  // The length is given because a plain literal would end at the NUL; for the same reason the case
  // cannot stand in the table of C strings.
  EXPECT_EQ(ContainedPath(std::string("a\0b", 3)).generic_string(), "a_b");
}

// The registry remembers each claim, so the order of these calls matters. Folder and stem are
// compared without case, while the answer keeps the spelling asked for: the second claim becomes
// "INTRO~2" and the third "intro~3". The same stem in another folder is free.
TEST(NameRegistry, ClashesAreFoundWithoutRegardToCase) {
  NameRegistry names;
  EXPECT_EQ(names.Claim("Disc/Game", "Intro"), "Intro");
  EXPECT_EQ(names.Claim("disc/game", "INTRO"), "INTRO~2");
  EXPECT_EQ(names.Claim("Disc/Game", "intro"), "intro~3");
  EXPECT_EQ(names.Claim("Disc/Other", "Intro"), "Intro");
  // A movie that is really called "Intro~2" does not take the place given above.
  EXPECT_EQ(names.Claim("Disc/Game", "Intro~2"), "Intro~2~2");
}

// Four digits are a minimum width, not a limit: 7 is padded to 0007, and 12345 is kept whole so
// that no two positions share a name.
TEST(PictureFileName, KeepsFourDigitsAndGrowsBeyond) {
  EXPECT_EQ(PictureFileName("movie", 7, ".bmp"), "movie-0007.bmp");
  EXPECT_EQ(PictureFileName("movie", 12345, ".png"), "movie-12345.png");
}

// The position is padded to four digits and the id is not. A separator inside a member name
// becomes '_', so "../../etc/passwd" stays one file name, ".._.._etc_passwd". When the filled
// template leaves nothing usable, the name falls back to movie and position.
TEST(NameTemplate, FieldsAreFilledAndMemberNamesCannotLeaveTheFolder) {
  const struct {
    const char* nameTemplate;
    const char* memberName;
    const char* expected;
  } cases[] = {
      {"", "Sky", "Intro-0007.bmp"},  // the default names, as before
      {"{movie}-{pos}", "Sky", "Intro-0007.bmp"},
      {"{name}", "Sky", "Sky.bmp"},
      {"{movie}_{id}_{name}", "Sky", "Intro_1030_Sky.bmp"},
      {"{pos}{pos}", "", "00070007.bmp"},
      {"{name}", "../../etc/passwd", ".._.._etc_passwd.bmp"},
      {"{name}", "a\\b:c", "a_b_c.bmp"},
      {"{name}", "..", "_.bmp"},
      {"{name}", "line\nbreak", "line_break.bmp"},
      {"{name}", "", "Intro-0007.bmp"},    // nothing to name it by
      {"..{name}", "", "Intro-0007.bmp"},  // nor only dots
      {"{name}.x", "Sky", "Sky.x.bmp"},
      // An empty name takes its separator with it, wherever it stands.
      {"{movie}-{pos}-{name}", "", "Intro-0007.bmp"},
      {"{name}_{id}", "", "1030.bmp"},
      {"{pos} {name} - {id}", "", "0007 - 1030.bmp"},
      {"ü{name}", "Ä", "üÄ.bmp"},
  };
  for (const auto& c : cases) {
    const PictureNameFields fields{"Intro", 7, 1030, c.memberName};
    EXPECT_EQ(TemplatePictureName(c.nameTemplate, fields, ".bmp"), c.expected) << c.nameTemplate;
  }
  // A long name is cut between whole characters, leaving room for a suffix.
  std::string longName;
  // This makes 300 bytes, well over the limit checked below. The single-byte "x" in the template
  // puts each two-byte character at an odd offset, so a cut at an even length would fall inside
  // one.
  for (int k = 0; k < 150; ++k) longName += "é";  // two bytes each
  const std::string cut = TemplatePictureName("x{name}", {"m", 0, 0, longName}, ".png");
  EXPECT_LE(cut.size(), 210u);
  // A character cut in half would leave a lone first byte before the extension, and this check
  // would fail.
  EXPECT_TRUE(cut.ends_with("é.png")) << cut;
}

// Slashes written in the template make folders; slashes that come from a member name do not. With
// the name "../..", "{name}/x" gives the single folder ".._..". An empty member name falls back
// only in the file part, so the folders before it stay.
TEST(NameTemplate, ASlashMakesFoldersThatStayInsideTheMoviesFolder) {
  const struct {
    const char* nameTemplate;
    const char* memberName;
    const char* expected;
  } cases[] = {
      {"{movie}/{library}/{kind}/{name}", "Sky", "Intro/Art/field/Sky.txt"},
      {"{kind}/{pos}", "Sky", "field/0007.txt"},
      {"../{name}", "Sky", "Sky.txt"},                // no way up
      {"/abs/./{name}", "Sky", "abs/Sky.txt"},        // no root
      {"a//b/{name}", "Sky", "a/b/Sky.txt"},          // no empty part
      {"{name}/x", "../..", ".._../x.txt"},           // a name is one part
      {"{kind}/{name}", "", "field/Intro-0007.txt"},  // the file part falls back
      {"{library}/{name}", "", "Art/Intro-0007.txt"},
  };
  for (const auto& c : cases) {
    // The last two fields are the kind and then the library, the reverse of their order in the
    // first template: "field" fills {kind} and "Art" fills {library}.
    const PictureNameFields fields{"Intro", 7, 1030, c.memberName, "field", "Art"};
    EXPECT_EQ(TemplatePictureName(c.nameTemplate, fields, ".txt"), c.expected) << c.nameTemplate;
  }
}

TEST(NameTemplate, OnlyKnownClosedFieldsAndNoSeparatorsAreTaken) {
  const struct {
    const char* nameTemplate;
    const char* errorPart;  // nullptr: accepted
  } cases[] = {
      {"{movie}-{pos}", nullptr},
      {"{name} ({id})", nullptr},
      {"plain", nullptr},
      {"{size}", "{size} is not a field"},
      {"{pos", "not closed"},
      {"pos}", "closes no field"},
      {"{}", "{} is not a field"},
      {"a/{pos}", nullptr},  // a folder
      {"{movie}/{library}/{kind}/{name}", nullptr},
      {"a\\{pos}", "path separator"},
  };
  for (const auto& c : cases) {
    // A fresh string for each row, so that a message left by an earlier row cannot satisfy the
    // search below.
    std::string error;
    // The check returns true for an accepted template, which the table marks with a null
    // errorPart. The message is examined only for rows that must be refused.
    EXPECT_EQ(CheckNameTemplate(c.nameTemplate, error), c.errorPart == nullptr) << c.nameTemplate;
    if (c.errorPart) {
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
  }
}

TEST(PictureNameSet, ClashesGetASuffixBeforeTheExtension) {
  PictureNameSet names;
  // Starts as true so that the first claim has to clear it; a Claim that set the flag only on a
  // clash would fail the next check.
  bool renamed = true;
  EXPECT_EQ(names.Claim("Sky.bmp", renamed), "Sky.bmp");
  EXPECT_FALSE(renamed);
  EXPECT_EQ(names.Claim("SKY.bmp", renamed), "SKY~2.bmp");
  EXPECT_TRUE(renamed);
  EXPECT_EQ(names.Claim("sky.bmp", renamed), "sky~3.bmp");
  // Without an extension there is nothing to put the suffix before, so the clash that follows gets
  // it at the very end.
  EXPECT_EQ(names.Claim("noext", renamed), "noext");
  EXPECT_EQ(names.Claim("NOEXT", renamed), "NOEXT~2");
}

TEST(NameTemplate, AnExportNamesFilesByMemberAndKeepsClashesApart) {
  fixtures::TempDir dir;
  std::vector<fixtures::RifxBitmap> bitmaps;
  // Four members try four outcomes of "{name}": a plain name, a clash in case alone, a name with a
  // separator, and no name at all. The last is at position 3, counted from 0, and so becomes
  // "Scene-0003.bmp".
  for (const char* name : {"Sky", "sky", "../up", ""}) {
    // The size is read before the bitmap is added, so the members are numbered from 1.
    fixtures::RifxBitmap b{.member = static_cast<std::uint16_t>(bitmaps.size() + 1),
                           .width = 2,
                           .height = 1,
                           .depth = 8,
                           .palette = -1,
                           .name = name};
    b.bitd = fixtures::Bytes{1, 2};
    bitmaps.push_back(b);
  }
  const fixtures::BuiltRifx built =
      fixtures::BuildRifxMovie({.libraries = {fixtures::RifxLibrary{.bitmaps = bitmaps}}});
  const fs::path moviePath = dir.path() / "Scene.DIR";
  // The stream is a temporary that closes at the end of this statement, so the whole movie is on
  // disk before the plan opens it.
  std::ofstream(moviePath, std::ios::binary)
      .write(reinterpret_cast<const char*>(built.bytes.data()),
             static_cast<std::streamsize>(built.bytes.size()));
  ExportOptions options;
  options.outputDir = dir.path() / "out";
  options.names = "{name}";
  std::vector<MovieResult> results;
  ExportCallbacks callbacks;
  callbacks.onMovie = [&](const MovieResult& movie) { results.push_back(movie); };
  RunExport(PlanExport({moviePath.string()}, options), options, callbacks);
  for (const char* file : {"Sky.bmp", "sky~2.bmp", ".._up.bmp", "Scene-0003.bmp"})
    EXPECT_TRUE(fs::exists(options.outputDir / file)) << file;
  ASSERT_EQ(results.size(), 1u);
  // Only the clash is worth a notice: replacing the separator in "../up" and naming the unnamed
  // member by its position add none.
  ASSERT_EQ(results[0].notices.size(), 1u);
  EXPECT_NE(results[0].notices[0].find("sky~2.bmp"), std::string::npos) << results[0].notices[0];
  // The count shows that nothing was written beyond the four files named above.
  EXPECT_EQ(std::distance(fs::directory_iterator(options.outputDir), fs::directory_iterator()), 4);
}

// Every file a run writes is in its plan, and nothing else is, for each
// kind, a template that makes folders, and a choice of positions: the
// viewer asks about the planned files before a run replaces or keeps them.
TEST(PlannedFiles, AreTheFilesTheRunWrites) {
  using fixtures::Bytes;
  // One library holds bitmaps, a text, a script, a shape, a sound and a palette under distinct
  // member numbers, so the rows that choose kinds have something to write.
  fixtures::RifxLibrary lib;
  lib.bitmaps = {
      {.member = 1, .width = 2, .height = 1, .depth = 8, .bitd = Bytes{1, 2}, .name = "Sky"},
      {.member = 2, .width = 2, .height = 1, .depth = 8, .bitd = Bytes{3, 4}, .name = "Sea"}};
  lib.others = {
      fixtures::RifxOther{3, 3, {}, {"", "Note"}, {{"STXT", fixtures::StxtBytes("hello")}}},
      fixtures::RifxOther{4, 11, {0, 3}, {"on startMovie\rend", "Main"}},
      fixtures::RifxOther{
          5, 8, fixtures::ShapeRecordBytes(1, 0, 0, 10, 10, 255, 0, 1), {"", "Box"}}};
  lib.sounds = {{.member = 6,
                 .name = "click",
                 .chunks = {{"snd ", fixtures::SndRecord(
                                         {.frames = 8, .samples = fixtures::RampSamples(8, 1)})}}}};
  lib.palettes = {{.member = 7, .colours = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000}}};
  const fixtures::TempFile movie(fixtures::BuildRifxMovie({.libraries = {lib}}).bytes, "All.DIR");
  const struct {
    ExportKinds kinds;
    const char* names;
    std::vector<int> positions;
  } cases[] = {
      {ExportKinds::All(), "", {}},
      {ExportKinds::All(), "{kind}/{name}", {}},
      {{.text = true}, "", {1}},
      {{.bitmaps = false, .sounds = true, .palettes = true}, "", {}},
      {{.bitmaps = false, .scripts = true, .shapes = true}, "{library}/{name}", {}},
  };
  for (const auto& c : cases) {
    // A new folder for each case; files left by an earlier one would otherwise count as written by
    // this run.
    const fixtures::TempDir out;
    ExportOptions options;
    options.outputDir = out.path();
    options.kinds = c.kinds;
    options.names = c.names;
    options.positions = c.positions;
    const ExportPlan plan = PlanExport({movie.path()}, options);
    ASSERT_EQ(plan.movies.size(), 1u);
    std::vector<std::string> planned;
    // The files are listed before the run starts, so the list comes from the plan and not from
    // what the run left on disk.
    for (const fs::path& file : PlanMovieFiles(plan.movies[0], options))
      planned.push_back(file.lexically_relative(out.path()).generic_string());
    std::ranges::sort(planned);
    RunExport(plan, options, {});
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(out.path()))
      if (entry.is_regular_file())
        written.push_back(entry.path().lexically_relative(out.path()).generic_string());
    // Directory iteration has no set order, so both lists are sorted. They are compared as lists,
    // not sets: a file planned twice would fail as well.
    std::ranges::sort(written);
    // Two empty lists would compare equal, so a run that wrote nothing must fail here.
    EXPECT_FALSE(written.empty()) << c.names;
    EXPECT_EQ(planned, written) << c.names;
  }
}

void ExportRunInputs(const ExportPlan& plan, const ExportOptions& options) {
  RunExport(plan, options, {});
}

// GoogleTest makes a new fixture object for each test, so each has its own folder. Every file
// placed by Put holds the same movie bytes; what differs between planned movies then comes from
// their names and places.
class PlanTest : public ::testing::Test {
 protected:
  void Put(const fs::path& relative) {
    // An output stream does not create missing folders, so the parents are made first.
    fs::create_directories((dir_.path() / relative).parent_path());
    std::ofstream(dir_.path() / relative, std::ios::binary)
        .write(reinterpret_cast<const char*>(movie_.data()),
               static_cast<std::streamsize>(movie_.size()));
  }
  std::string At(const fs::path& relative) const { return (dir_.path() / relative).string(); }

  fixtures::TempDir dir_;
  fixtures::Bytes movie_ = fixtures::BuildStoredFormsMovie();
};

TEST_F(PlanTest, OneInputKeepsItsStemAndSeveralMirrorTheirPaths) {
  Put("a/INTRO.MMM");
  Put("b/intro.mmm");
  ExportOptions options;
  const ExportPlan one = PlanExport({At("a/INTRO.MMM")}, options);
  ASSERT_EQ(one.movies.size(), 1u);
  EXPECT_EQ(one.movies[0].folder, fs::path());
  EXPECT_EQ(one.movies[0].stem, "INTRO");

  const ExportPlan two = PlanExport({At("a/INTRO.MMM"), At("b/intro.mmm")}, options);
  ASSERT_EQ(two.movies.size(), 2u);
  // Each movie has a folder of its own, named as its file, below the folder
  // both inputs share, however they were named.
  EXPECT_EQ(two.movies[0].folder, fs::path("a/INTRO.MMM"));
  EXPECT_EQ(two.movies[1].folder, fs::path("b/intro.mmm"));
  EXPECT_EQ(two.movies[1].stem, "intro");
  // The stems differ only in case, but the folders a and b keep them apart, so there is no suffix
  // and no notice.
  EXPECT_TRUE(two.movies[1].notices.empty());
}

TEST_F(PlanTest, AFolderIsMirroredUnderItsNameAndPassesOverOtherFiles) {
  Put("disc/GAME/INTRO.MMM");
  // This differs from the file above only in case, so the test needs a case-sensitive disk:
  // elsewhere it would overwrite the first file and the plan would hold one movie.
  Put("disc/GAME/Intro.mmm");
  std::ofstream(dir_.path() / "disc/readme.txt") << "not a movie";
  ExportOptions options;
  options.recursive = true;
  const ExportPlan plan = PlanExport({At("disc")}, options);
  // The text file adds no entry, not even a failed one. The checks below go by index and so rely
  // on INTRO.MMM being planned before Intro.mmm.
  ASSERT_EQ(plan.movies.size(), 2u);
  EXPECT_EQ(plan.movies[0].folder, fs::path("disc/GAME/INTRO.MMM"));
  EXPECT_EQ(plan.movies[0].stem, "INTRO");
  // The folders are one on a case-blind disk: the stem keeps the files apart.
  EXPECT_EQ(plan.movies[1].folder, fs::path("disc/GAME/Intro.mmm"));
  EXPECT_EQ(plan.movies[1].stem, "Intro~2");
  ASSERT_EQ(plan.movies[1].notices.size(), 1u);

  options.recursive = false;
  const ExportPlan refused = PlanExport({At("disc")}, options);
  // A refused input still takes an entry in the plan, without a movie and with a failure that
  // names the option to use.
  ASSERT_EQ(refused.movies.size(), 1u);
  EXPECT_FALSE(refused.movies[0].movie);
  EXPECT_NE(refused.movies[0].failure.find("-r"), std::string::npos);
}

TEST_F(PlanTest, InputsThatGiveNoMovieSayWhy) {
  ExportOptions options;
  const ExportPlan plan = PlanExport({At("missing.MMM")}, options);
  ASSERT_EQ(plan.movies.size(), 1u);
  EXPECT_FALSE(plan.movies[0].movie);
  EXPECT_EQ(plan.movies[0].failure, "No such file or directory");
}

// A named pipe is refused before it is opened: opening it would wait for a
// writer. Should it be opened all the same, the writer here answers every
// open, so that the test fails instead of hanging.
TEST_F(PlanTest, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
  const std::string pipe = At("movie.vwm");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Shared by both threads, hence atomic; it is what ends the writer's loop.
  std::atomic<bool> planned = false;
  std::thread writer([&] {
    // A reader that closes early gives EPIPE here, not the end of the test.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // The mask applies to this thread alone, so the rest of the test program keeps its usual
    // handling of the signal.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    while (!planned) {
      // Without a reader, a non-blocking open for writing fails at once instead of waiting, so the
      // loop keeps returning to check the flag.
      const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      const auto ignored = ::write(fd, movie_.data(), std::min<std::size_t>(movie_.size(), 4096));
      (void)ignored;
      ::close(fd);
    }
  });
  ExportOptions options;
  const ExportPlan plan = PlanExport({pipe}, options);
  // This must come before the join, or the writer would never end. The checks wait until after it,
  // because an ASSERT that returned early would destroy a thread still joinable, which terminates
  // the program.
  planned = true;
  writer.join();
  ASSERT_EQ(plan.movies.size(), 1u);
  EXPECT_FALSE(plan.movies[0].movie);
  EXPECT_EQ(plan.movies[0].failure, "is a pipe, not a file that can be read in place");
}

// A disk image as FindMovies reports one: movies with their paths inside,
// some of them hostile, and a problem with part of it.
FoundMovies Disc(const std::string& moviePath) {
  FoundMovies found;
  found.container = true;
  for (const char* inner : {"Game/Intro.MMM", "../../evil.MMM", "/abs/x.MMM", "game/INTRO.mmm"}) {
    FoundMovie movie;
    movie.innerPath = inner;
    movie.format = MovieFormat::Riff;
    // All four entries read the same real movie on disk, so they can be exported, and only their
    // inner paths tell them apart.
    movie.source = MovieSource(moviePath);
    movie.wrappers = {"HFS volume"};
    found.movies.push_back(movie);
  }
  found.problems.push_back("the catalog ends early: 2 files are not listed");
  return found;
}

TEST_F(PlanTest, AContainersMoviesGoToTheirPathsInsideAndNeverOutside) {
  Put("movie.MMM");
  Put("disc.img");
  // The finder takes the place of the search and ignores its argument, so what disc.img really
  // holds does not matter.
  const auto finder = [&](const std::string&) { return Disc(At("movie.MMM")); };
  ExportOptions options;
  options.outputDir = dir_.path() / "out";
  const ExportPlan plan = PlanExport({At("disc.img")}, options, finder);
  // One entry for the problem and four for the movies.
  ASSERT_EQ(plan.movies.size(), 5u);
  EXPECT_FALSE(plan.movies[0].movie);  // the problem comes first, as a failure
  EXPECT_EQ(plan.movies[0].failure, "the catalog ends early: 2 files are not listed");
  // The label keeps the inner path as the container gave it, joined with a slash, hence the double
  // one before "abs"; only the folder is cleaned. The last movie's folder equals the first's
  // without regard to case, so its stem becomes "INTRO~2".
  const struct {
    const char* label;
    const char* folder;
    const char* stem;
  } expected[] = {{"/Game/Intro.MMM", "Game/Intro.MMM", "Intro"},
                  {"/../../evil.MMM", "evil.MMM", "evil"},
                  {"//abs/x.MMM", "abs/x.MMM", "x"},
                  {"/game/INTRO.mmm", "game/INTRO.mmm", "INTRO~2"}};
  for (std::size_t k = 0; k < 4; ++k) {
    const PlannedMovie& movie = plan.movies[k + 1];
    EXPECT_EQ(movie.label, At("disc.img") + expected[k].label);
    EXPECT_EQ(movie.folder.generic_string(), expected[k].folder);
    EXPECT_EQ(movie.stem, expected[k].stem);
  }

  // Exported, every file lands inside the output folder.
  ExportRunInputs(plan, options);
  // The walk starts one level above the output folder, so a picture written beside that folder is
  // seen too: its relative path would begin with "..".
  for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
    if (!entry.is_regular_file() || entry.path().extension() != ".bmp") continue;
    const std::string relative = fs::relative(entry.path(), options.outputDir).generic_string();
    EXPECT_FALSE(relative.starts_with("..")) << entry.path();
  }
  EXPECT_TRUE(fs::exists(options.outputDir / "Game/Intro.MMM/Intro-0000.bmp"));
  EXPECT_TRUE(fs::exists(options.outputDir / "evil.MMM/evil-0000.bmp"));
}

TEST_F(PlanTest, OneMovieOfAContainerCanBeChosen) {
  Put("movie.MMM");
  Put("disc.img");
  const auto finder = [&](const std::string&) { return Disc(At("movie.MMM")); };
  ExportOptions options;
  // The choice respects case: "Game/Intro.MMM" comes earlier in the container and is not taken for
  // it.
  options.innerMovie = "game/INTRO.mmm";
  ExportPlan plan = PlanExport({At("disc.img")}, options, finder);
  // The container's problem is still reported first, ahead of the one chosen movie.
  ASSERT_EQ(plan.movies.size(), 2u);
  ASSERT_TRUE(plan.movies[1].movie);
  EXPECT_EQ(plan.movies[1].movie->innerPath, "game/INTRO.mmm");
  EXPECT_EQ(plan.movies[1].stem, "INTRO");  // alone, it clashes with nothing

  options.innerMovie = "Game/Missing.MMM";
  plan = PlanExport({At("disc.img")}, options, finder);
  // A path that matches nothing gives a failed entry where the movie would stand, so the plan
  // keeps its two entries.
  ASSERT_EQ(plan.movies.size(), 2u);
  EXPECT_EQ(plan.movies[1].failure, "holds no movie at Game/Missing.MMM");
}

}  // namespace
}  // namespace vexil
