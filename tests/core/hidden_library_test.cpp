// Without the runtime package of a library loaded at need (libmpg123,
// libsndfile, libjpeg-turbo, libpng, libarchive), only what needs it is
// refused, with a reason naming the package. Run by ctest with those
// libraries hidden from dlopen; skipped otherwise.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "container/find_movies.h"
#include "export/choice_arguments.h"
#include "export/export_run.h"
#include "export/png_encode.h"
#include "fixtures/archive_builder.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/six_on_movie.h"
#include "fixtures/sndfile_codec.h"
#include "fixtures/sound_builder.h"
#include "fixtures/temp_file.h"
#include "rifxmovie/jpeg_decode.h"
#include "sound/linked_sound.h"
#include "sound/mpeg_audio.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;

// Checks how decoders and the exporter behave when libraries loaded with dlopen can't be found.
// One test calls each decoder or reader directly and looks for the package name in its reason; the
// other exports whole movies and compares the outcome of each file with an expected list. Both
// skip unless the environment variable VEXIL_HIDDEN_LIBRARIES is set, so they depend on the runner
// to hide the libraries first. Input movies and archives are written to temporary folders, which
// must outlive the calls that read them.
void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Every file of one movie exported, the results by file.
std::vector<PictureResult> Export(const fs::path& movie, const fs::path& out,
                                  std::string_view kinds) {
  ExportOptions options;
  std::string error;
  // ASSERT_TRUE can't be used here, since it returns void from a function that returns a value.
  // Kinds that fail to parse are recorded as a failure and the export still runs.
  EXPECT_TRUE(ParseKinds(kinds, options.kinds, error)) << error;
  options.outputDir = out;
  std::vector<PictureResult> files;
  ExportCallbacks callbacks;
  // Results reach the caller through this callback, not through what RunExport returns. It holds a
  // reference to the local vector, so it must not be called after this function ends.
  callbacks.onMovie = [&](const MovieResult& r) {
    files.insert(files.end(), r.pictures.begin(), r.pictures.end());
  };
  RunExport(PlanExport({movie.string()}, options), options, callbacks);
  return files;
}

// One way to need a hidden library. The attempt gives false when refused and puts the text to be
// checked in its argument, whichever way the called code reports problems.
struct Refusal {
  const char* what;
  std::function<bool(std::string&)> attempt;  // false with the reason
  const char* package;
};

TEST(HiddenLibraries, EachRefusalNamesThePackageToInstall) {
  // The variable's presence is what counts: even an empty value runs the test. With the libraries
  // loadable, the refusals expected below would not come.
  if (!std::getenv("VEXIL_HIDDEN_LIBRARIES")) GTEST_SKIP() << "run with the libraries hidden";
  // Bytes each library would read well enough to start: the refusal must come
  // before they are looked at.
  const std::vector<std::uint8_t> mp3 = {0xFF, 0xFB, 0x90, 0x64, 0, 0, 0, 0};
  const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'};
  const Refusal cases[] = {
      {"MPEG audio",
       [&](std::string& reason) {
         MpegPcm pcm;
         return DecodeMpegAudio(mp3, 1 << 20, pcm, reason);
       },
       "libmpg123-0"},
      {"a linked sound file",
       [](std::string& reason) {
         DecodedSound sound;
         // This reader takes no reason argument, so its refusal is copied from the sound's facts.
         // /dev/null opens and reads as empty, which keeps a missing file from being the cause.
         const bool read = ReadLinkedSoundFile(MovieSource("/dev/null"), "/dev/null", sound);
         reason = sound.facts.problem;
         return read;
       },
       "libsndfile1"},
      {"a JPEG's size",
       [&](std::string& reason) {
         int width = 0, height = 0;
         return rifx::JpegSize(jpeg, width, height, reason);
       },
       "libturbojpeg0"},
      {"a JPEG",
       [&](std::string& reason) {
         rifx::DecodedJpeg out;
         return rifx::DecodeJpeg(jpeg, out, reason);
       },
       "libturbojpeg0"},
      {"a PNG",
       [](std::string& reason) {
         DibPixels pixels;
         pixels.width = pixels.height = 1;
         pixels.rows = {1, 2, 3};
         pixels.rowBytes = 3;
         std::vector<std::uint8_t> file;
         return EncodePng(pixels, std::nullopt, file, reason);
       },
       "libpng16-16"},
      {"a zip archive",
       [](std::string& reason) {
         const fixtures::TempDir dir;
         // The archive holds a text file and no movie, so an empty movie list would prove nothing.
         // Success is judged by whether any problem was reported.
         WriteFile(dir.path() / "MOVIES.ZIP", fixtures::BuildZip({{"A.TXT", Bytes(8, 'a')}}));
         const FoundMovies found = FindMovies((dir.path() / "MOVIES.ZIP").string());
         for (const std::string& problem : found.problems) reason += problem;
         return found.problems.empty();
       },
       "libarchive13"},
  };
  // The checks in this loop are not fatal, so one library with a wrong message does not hide the
  // results of those after it.
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    std::string reason;
    EXPECT_FALSE(c.attempt(reason));
    EXPECT_NE(reason.find("is not available"), std::string::npos) << reason;
    EXPECT_NE(reason.find(std::string("install ") + c.package), std::string::npos) << reason;
  }
}

// The members around the refused one are written as ever.
TEST(HiddenLibraries, OnlyTheMemberThatNeedsOneIsRefused) {
  if (!std::getenv("VEXIL_HIDDEN_LIBRARIES")) GTEST_SKIP() << "run with the libraries hidden";
  // Made by the test's own libsndfile, which is linked in, not loaded.
  const std::optional<Bytes> mp3 = fixtures::SndfileEncode(
      SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1, 8000, fixtures::TestTone(1200, 1));
  // Fatal, because the optional is dereferenced when member 3 is built below.
  ASSERT_TRUE(mp3);
  fixtures::RifxLibrary lib;
  lib.bitmaps = {{.member = 1, .width = 2, .height = 2, .depth = 8, .bitd = Bytes(4, 3)}};
  lib.sounds = {
      {.member = 2,
       .name = "plain",
       .chunks = {{"snd ",
                   fixtures::SndRecord({.frames = 64, .samples = fixtures::RampSamples(64, 1)})}}},
      {.member = 3, .name = "mp3", .chunks = {{"snd ", {}}, {"ediM", *mp3}}},
  };
  const fixtures::TempDir in, out;
  WriteFile(in.path() / "SOUNDS.DIR", fixtures::BuildRifxMovie({.libraries = {lib}}).bytes);
  WriteFile(in.path() / "ALPHA.DIR", fixtures::BuildSixOnMovie());

  struct Expected {
    PictureOutcome outcome;
    // Empty for a written file; the loop below tests the first character to decide whether to look
    // for a package.
    const char* package;  // named in the reason of a refused file
  };
  const struct {
    const char* movie;
    const char* kinds;
    std::vector<Expected> files;
  } cases[] = {
      {"SOUNDS.DIR",
       "all",
       {{PictureOutcome::Written, ""},
        {PictureOutcome::Written, ""},
        {PictureOutcome::NotBuilt, "libmpg123-0"}}},
      {"ALPHA.DIR",
       "bitmaps",
       {{PictureOutcome::Written, ""},
        {PictureOutcome::Written, ""},
        {PictureOutcome::NotBuilt, "libturbojpeg0"},
        {PictureOutcome::Written, ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.movie);
    // Each movie gets an output folder of its own, named after it.
    std::vector<PictureResult> files = Export(in.path() / c.movie, out.path() / c.movie, c.kinds);
    // Palettes written with "all" are not what this is about.
    std::erase_if(files, [](const PictureResult& f) { return f.kind == FileKind::Palette; });
    // Fatal, because the loop indexes both lists with the same k. Palettes have to be gone by now,
    // or they would shift the results against the expected rows.
    ASSERT_EQ(files.size(), c.files.size());
    for (std::size_t k = 0; k < files.size(); ++k) {
      SCOPED_TRACE(files[k].file.filename().string());
      EXPECT_EQ(files[k].outcome, c.files[k].outcome) << files[k].reason;
      if (*c.files[k].package) {
        EXPECT_NE(files[k].reason.find(std::string("install ") + c.files[k].package),
                  std::string::npos)
            << files[k].reason;
      }
    }
  }
}

}  // namespace
}  // namespace vexil
