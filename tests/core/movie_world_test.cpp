// A movie inside a disc image, an archive or a projector looks for what it
// names beside itself (external casts, linked pictures and sounds) inside
// that container, in its own folder there, and never on the disk around the
// container, whose files of the same names belong to something else.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "container/find_movies.h"
#include "export/export_plan.h"
#include "export/open_planned.h"
#include "fixtures/archive_builder.h"
#include "fixtures/bmp_builder.h"
#include "fixtures/hfs_volume_builder.h"
#include "fixtures/projector_builder.h"
#include "fixtures/recording_sink.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/sndfile_codec.h"
#include "fixtures/temp_file.h"
#include "fixtures/tool_checks.h"
#include "sound/sound_member.h"
#include "viewer/movie_reader.h"
#include "viewer/movie_sounds.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;
using fixtures::WriteBytes;

// A movie whose member 2 is linked to "C:\ART\SUNSET.BMP", whose member 3 is
// a sound linked to "C:\SOUNDS\THEME.WAV", and whose second library is the
// external cast "C:\GAME\SHARED.CST" of one picture.
struct Title {
  Bytes movie;
  Bytes cast;
  Bytes picture = fixtures::MakeBmp({.width = 5, .height = 3, .bitCount = 24, .tableEntries = 0});
  Bytes sound;

  Title() {
    fixtures::RifxBitmap own{.member = 1, .width = 2, .height = 1, .depth = 8, .palette = -1};
    own.bitd = Bytes{1, 2};
    fixtures::RifxBitmap linked{.member = 2,
                                .width = 5,
                                .height = 3,
                                .depth = 24,
                                .name = "Sunset",
                                .linkedFolder = "C:\\ART",
                                .linkedFile = "SUNSET.BMP"};
    linked.bitd = Bytes{};
    fixtures::RifxLibrary internal{.bitmaps = {own, linked}};
    internal.sounds = {
        {.member = 3, .name = "theme", .linkedFolder = "C:\\SOUNDS", .linkedFile = "THEME.WAV"}};
    fixtures::RifxBitmap shared{.member = 1, .width = 4, .height = 1, .depth = 8, .palette = -1};
    shared.bitd = Bytes{5, 6, 7, 8};
    const fixtures::RifxLibrary external{
        .name = "Shared", .path = "C:\\GAME\\SHARED.CST", .bitmaps = {shared}};
    const fixtures::BuiltRifx built = fixtures::BuildRifxMovie(
        {.littleEndian = true, .directorFive = true, .libraries = {internal, external}});
    movie = built.bytes;
    // A cast file's own codec.
    cast = built.castFiles.at(0).second;
    std::copy_n("59CM", 4, cast.begin() + 8);
    sound = fixtures::SndfileEncode(SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 11025,
                                    fixtures::TestTone(200, 1))
                .value_or(Bytes{});
  }
};

// Files of the same names beside the container on the disk: none of them may
// be taken for the title's.
void WriteDecoys(const fs::path& folder, const Title& title) {
  WriteBytes(folder / "SHARED.CST", title.cast);
  WriteBytes(folder / "SUNSET.BMP", title.picture);
  WriteBytes(folder / "ART" / "SUNSET.BMP", title.picture);
  WriteBytes(folder / "THEME.WAV", title.sound);
}

struct Opened {
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  std::int16_t loaded = 0;
  std::vector<bool> built;
  std::vector<std::int32_t> widths;
  std::string linkedReason;
  std::optional<MovieSounds> sounds;
};

// Opens the movie at innerPath as the viewer does, and builds every picture.
std::unique_ptr<Opened> Open(const FoundMovies& found, const std::string& innerPath) {
  auto out = std::make_unique<Opened>();
  const auto movie = std::find_if(found.movies.begin(), found.movies.end(),
                                  [&](const FoundMovie& m) { return m.innerPath == innerPath; });
  EXPECT_NE(movie, found.movies.end()) << innerPath;
  if (movie == found.movies.end()) return out;
  SelectFoundMovie(out->doc, *movie);
  out->loaded = LoadMovie(out->doc, out->sink);
  for (std::int16_t i = 0; i < out->doc.BitmapCount; ++i) {
    out->doc.CurIndex = i;
    const bool built = BuildPicture(out->doc, out->sink) == 1;
    out->built.push_back(built);
    out->widths.push_back(built ? out->doc.PicWidth : 0);
    if (i == 1 && !built) out->linkedReason = out->doc.Reason;
  }
  std::string reason;
  out->sounds = ReadMovieSounds(out->doc, reason);
  return out;
}

std::string LinkedSoundProblem(const Opened& opened) {
  if (!opened.sounds || opened.sounds->sounds.empty()) return "no sounds";
  return DecodeMember(opened.sounds->sounds[0]).facts.problem;
}

// The same files on a Macintosh volume, their folders as written.
Bytes HfsOf(const std::vector<fixtures::ArchiveFile>& files) {
  std::vector<fixtures::HfsBuildFile> onVolume;
  for (const fixtures::ArchiveFile& file : files) {
    fixtures::HfsBuildFile& f = onVolume.emplace_back();
    std::string path = file.path;
    for (auto cut = path.find('/'); cut != std::string::npos; cut = path.find('/')) {
      f.folders.push_back(path.substr(0, cut));
      path.erase(0, cut + 1);
    }
    f.name = path;
    f.data = file.bytes;
  }
  return fixtures::BuildHfsVolume(onVolume);
}

class MovieWorld : public testing::Test {
 protected:
  Title title_;
  fixtures::TempDir dir_;

  // The title laid out inside a container, with or without the files it
  // names; the decoys beside the container.
  std::vector<fixtures::ArchiveFile> Files(bool withNamed) const {
    std::vector<fixtures::ArchiveFile> files = {{"GAME/START.DIR", title_.movie}};
    if (withNamed) {
      files.push_back({"GAME/SHARED.CST", title_.cast});
      files.push_back({"GAME/ART/SUNSET.BMP", title_.picture});
      files.push_back({"GAME/THEME.WAV", title_.sound});
    }
    // The same names in another folder of the container are not the
    // movie's either.
    files.push_back({"OTHER/SUNSET.BMP", fixtures::MakeBmp({.width = 9})});
    return files;
  }
};

TEST_F(MovieWorld, WhatAMovieNamesIsFoundInsideItsContainerOnly) {
  ASSERT_FALSE(title_.sound.empty());
  WriteDecoys(dir_.path(), title_);
  struct Container {
    const char* name;
    std::function<std::optional<Bytes>(const std::vector<fixtures::ArchiveFile>&)> make;
  };
  const Container containers[] = {
      {"disc.zip",
       [](const std::vector<fixtures::ArchiveFile>& files) {
         return std::optional<Bytes>(fixtures::BuildZip(files));
       }},
      {"disk.img",
       [](const std::vector<fixtures::ArchiveFile>& files) {
         return std::optional<Bytes>(HfsOf(files));
       }},
      {"disc.iso",
       [](const std::vector<fixtures::ArchiveFile>& files) {
         return fixtures::BuildIso(files, "-r");
       }},
  };
  for (const Container& container : containers) {
    for (const bool withNamed : {true, false}) {
      SCOPED_TRACE(std::string(container.name) + (withNamed ? " with" : " without"));
      const std::optional<Bytes> bytes = container.make(Files(withNamed));
      VEXIL_REQUIRE_TOOL(bytes, "genisoimage is not installed");
      const fs::path path = dir_.path() / container.name;
      WriteBytes(path, *bytes);
      const std::unique_ptr<Opened> opened = Open(FindMovies(path.string()), "GAME/START.DIR");
      ASSERT_EQ(opened->loaded, 1) << opened->doc.Reason;
      ASSERT_EQ(opened->doc.BitmapCount, withNamed ? 3 : 2);
      if (withNamed) {
        EXPECT_EQ(opened->built, (std::vector<bool>{true, true, true}));
        EXPECT_EQ(opened->widths, (std::vector<std::int32_t>{2, 5, 4}));
        EXPECT_EQ(LinkedSoundProblem(*opened), "");
        continue;
      }
      EXPECT_EQ(opened->built, (std::vector<bool>{true, false}));
      EXPECT_EQ(opened->linkedReason,
                "linked to the external file C:\\ART\\SUNSET.BMP; no file of that name is beside "
                "the movie (looked for SUNSET.BMP in " +
                    path.string() + "/GAME and its subfolders)");
      ASSERT_EQ(opened->sink.messages.size(), 1u);
      EXPECT_NE(opened->sink.messages[0].text.find(
                    "external cast library C:\\GAME\\SHARED.CST is not beside the movie"),
                std::string::npos)
          << opened->sink.messages[0].text;
      EXPECT_NE(LinkedSoundProblem(*opened).find("not beside the movie"), std::string::npos);
    }
  }
}

// The exporter holds a movie of a disk image in memory while it reads it:
// its world goes with it.
TEST_F(MovieWorld, TheExporterLooksInsideTheContainerToo) {
  WriteDecoys(dir_.path(), title_);
  const fs::path zip = dir_.path() / "disk.img";
  WriteBytes(zip, HfsOf(Files(true)));
  ExportOptions options;
  options.outputDir = "unused";
  options.innerMovie = "GAME/START.DIR";
  const ExportPlan plan = PlanExport({zip.string()}, options);
  ASSERT_EQ(plan.movies.size(), 1u);
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  std::string reason;
  ASSERT_TRUE(OpenPlannedMovie(plan.movies[0], {}, doc, sink, reason, true)) << reason;
  ASSERT_EQ(doc.BitmapCount, 3);
  doc.CurIndex = 1;
  EXPECT_EQ(BuildPicture(doc, sink), 1) << doc.Reason;
  EXPECT_TRUE(sink.messages.empty());
}

// A projector's bound casts are its bound movie's libraries; nothing beside
// the executable is.
TEST_F(MovieWorld, CastsBoundInAProjectorAreItsMoviesLibraries) {
  WriteDecoys(dir_.path(), title_);
  for (const bool withCast : {true, false}) {
    SCOPED_TRACE(withCast ? "cast bound" : "no cast bound");
    std::vector<fixtures::BoundInput> bound = {{"FILEIO.X32", fixtures::XtraBytes()}};
    if (withCast) bound.push_back({"SHARED.CST", title_.cast});
    bound.push_back({"START.DIR", title_.movie});
    const fs::path exe = dir_.path() / "PLAY.EXE";
    WriteBytes(exe, fixtures::BuildWindowsProjector(fixtures::WindowsProjector::Director8, bound));
    const std::unique_ptr<Opened> opened = Open(FindMovies(exe.string()), "START.DIR");
    ASSERT_EQ(opened->loaded, 1) << opened->doc.Reason;
    EXPECT_EQ(opened->doc.BitmapCount, withCast ? 3 : 2);
    EXPECT_EQ(opened->sink.messages.empty(), withCast);
    if (withCast) {
      EXPECT_EQ(opened->widths.back(), 4);
    }
  }
}

// A movie on disk still looks beside itself: bare, or played by a stub
// projector that names it.
TEST_F(MovieWorld, AMovieOnDiskLooksBesideItself) {
  WriteDecoys(dir_.path(), title_);
  WriteBytes(dir_.path() / "START.DIR", title_.movie);
  WriteBytes(dir_.path() / "PLAY.EXE", fixtures::BuildStubProjector());
  const std::string ini = "[Movies]\r\nMovie01=START.DIR\r\n";
  WriteBytes(dir_.path() / "PROJECTOR.INI", Bytes(ini.begin(), ini.end()));
  for (const auto& [file, inner] :
       {std::pair{"START.DIR", ""}, std::pair{"PLAY.EXE", "START.DIR"}}) {
    SCOPED_TRACE(file);
    const std::unique_ptr<Opened> opened = Open(FindMovies((dir_.path() / file).string()), inner);
    ASSERT_EQ(opened->loaded, 1) << opened->doc.Reason;
    EXPECT_EQ(opened->built, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(LinkedSoundProblem(*opened), "");
  }
}

}  // namespace
}  // namespace vexil
