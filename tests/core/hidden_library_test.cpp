// Without the runtime package of libmpg123, libsndfile or libjpeg-turbo, only
// the member that needs it is refused, with a reason naming the package. Run
// by ctest with those libraries hidden from dlopen; skipped otherwise.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "rifxmovie/jpeg_decode.h"
#include "sound/linked_sound.h"
#include "sound/mpeg_audio.h"

namespace vexil {
namespace {

struct Refusal {
  const char* what;
  std::function<bool(std::string&)> attempt;  // false with the reason
  const char* package;
};

TEST(HiddenLibraries, EachRefusalNamesThePackageToInstall) {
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
         const bool read = ReadLinkedSoundFile("/dev/null", sound);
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
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    std::string reason;
    EXPECT_FALSE(c.attempt(reason));
    EXPECT_NE(reason.find("is not available"), std::string::npos) << reason;
    EXPECT_NE(reason.find(std::string("install ") + c.package), std::string::npos) << reason;
  }
}

}  // namespace
}  // namespace vexil
