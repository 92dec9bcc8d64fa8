// The real movies with sound members of the shared folder against their
// references: every PCM sound sample for sample with its rate, channels and
// frame count, the MPEG sounds decoding with their stated shape, and the two
// kinds of looping of one sound telling apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "document/byte_order.h"
#include "fixtures/recording_sink.h"
#include "fixtures/tool_checks.h"
#include "viewer/movie_reader.h"
#include "viewer/movie_sounds.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;

fs::path Shared() {
  return fs::path(VEXIL_SHARED_DIR);
}

// A file that can't be opened gives an empty vector and no error, so a missing reference shows up
// later as a mismatch in the comparison that uses it.
std::vector<std::uint8_t> ReadAll(const fs::path& path) {
  // Binary mode matters on Windows, where text mode would rewrite line ends and stop at a 0x1A
  // byte.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A reference WAV's rate, channels, bits and data chunk.
struct Wav {
  std::uint32_t rate = 0;
  std::uint16_t channels = 0, bits = 0;
  std::vector<std::uint8_t> data;
};

Wav ReadWav(const fs::path& path) {
  const std::vector<std::uint8_t> b = ReadAll(path);
  Wav w;
  // The walk starts after the 12 bytes of RIFF tag, size and WAVE tag, and goes on while a whole
  // 8-byte chunk head is left. Chunks with other ids are stepped over, so their order and number
  // don't matter.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = ReadLE32(b, at + 4);
    const std::string id(b.begin() + long(at), b.begin() + long(at) + 4);
    if (id == "fmt ") {
      // Offsets count from the chunk head, whose 8 bytes come before the body: channels lie 2
      // bytes into the body, the rate 4 and the bits 14.
      w.channels = ReadLE16(b, at + 10);
      w.rate = ReadLE32(b, at + 12);
      w.bits = ReadLE16(b, at + 22);
    } else if (id == "data") {
      // The end is clamped to the file, so a data size larger than what follows keeps the bytes
      // present instead of running past the buffer.
      w.data.assign(b.begin() + long(at) + 8,
                    b.begin() + long(std::min<std::size_t>(b.size(), at + 8 + size)));
    }
    // Chunks start on even offsets: a 3-byte body takes 4 bytes, so the next head is 12 bytes
    // further on.
    at += 8 + size + (size & 1);
  }
  return w;
}

struct RealMovie {
  const char* name;
  const char* expected;  // folder of the references under the shared folder
  const char* movie;     // path under the shared folder
};

class RealSounds : public testing::TestWithParam<RealMovie> {};

TEST_P(RealSounds, EqualTheReferences) {
  const fs::path expected = Shared() / GetParam().expected;
  const fs::path movie = Shared() / GetParam().movie;
  VEXIL_REQUIRE_TOOL(fs::is_directory(expected) && fs::exists(movie), movie << " not found");
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  SetFileNamesAndFirstMovie(doc, movie.string());
  ASSERT_TRUE(LoadMovie(doc, sink) == 1 || doc.Result == Outcome::NoBitmaps) << doc.Reason;
  std::string reason;
  const std::optional<MovieSounds> sounds = ReadMovieSounds(doc, reason);
  ASSERT_TRUE(sounds) << reason;
  std::size_t references = 0;
  for (const auto& entry : fs::directory_iterator(expected))
    references += entry.path().extension() == ".json";
  ASSERT_EQ(sounds->sounds.size(), references);
  for (std::size_t i = 0; i < references; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%04zu", i);
    std::ifstream in(expected / (std::string(name) + ".json"));
    const nlohmann::json ref = nlohmann::json::parse(in);
    const SoundMember& m = sounds->sounds[i];
    SCOPED_TRACE(std::string(name) + " " + m.name);
    EXPECT_EQ(std::to_string(m.library) + ":" + std::to_string(m.member),
              ref["member"].get<std::string>());
    EXPECT_EQ(m.name, ref["name"].get<std::string>());
    const DecodedSound s = DecodeMember(m);
    ASSERT_EQ(s.facts.problem, "");
    EXPECT_NEAR(s.facts.storedRate, ref["rate"].get<double>(), 0.001);
    EXPECT_EQ(s.facts.channels, ref["channels"].get<int>());
    if (ref["kind"] == "pcm") {
      EXPECT_EQ(s.facts.frames, ref["frames"].get<std::uint64_t>());
      EXPECT_EQ(s.facts.bits, ref["bits"].get<int>());
      const Wav wav = ReadWav(expected / (std::string(name) + ".wav"));
      EXPECT_NEAR(double(s.facts.writtenRate), double(wav.rate), 1.0);
      EXPECT_EQ(s.facts.channels, wav.channels);
      EXPECT_EQ(s.facts.bits, wav.bits);
      EXPECT_TRUE(s.samples == wav.data) << "samples differ from the reference";
    } else {
      // MPEG: decoded to 16 bits at the stream's rate; the stated count where
      // the movie states one.
      EXPECT_EQ(s.facts.bits, 16);
      EXPECT_EQ(double(s.facts.writtenRate), ref["rate"].get<double>());
      const std::uint64_t frames = ref["frames"].get<std::uint64_t>();
      if (frames) {
        EXPECT_EQ(s.facts.frames, frames);
      }
      EXPECT_GT(s.facts.frames, 0u);
      EXPECT_EQ(s.samples.size(), s.facts.frames * s.facts.channels * 2);
      EXPECT_FALSE(s.original.empty());
      // Where a reference decode is given, it is the same library's.
      if (const fs::path wav = expected / (std::string(name) + ".wav"); fs::exists(wav)) {
        EXPECT_TRUE(s.samples == ReadWav(wav).data) << "samples differ from the reference";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Movies, RealSounds,
    testing::Values(RealMovie{"nonpuppetloop", "realdata-sound/expected/nonpuppetloop",
                              "realdata-sound/nonpuppetloop.dir"},
                    RealMovie{"DirFileWith_3_Sounds",
                              "realdata-sound/expected/DirFileWith_3_Sounds",
                              "realdata-sound/DirFileWith_3_Sounds.dir"},
                    RealMovie{"Loop", "realdata-sound/expected/Loop", "realdata-d6/d6/Loop.dcr"},
                    RealMovie{"Loop2", "realdata-sound/expected/Loop2", "realdata-d6/d6/Loop2.dcr"},
                    RealMovie{"caveman_director", "realdata-d8/expected/d8_caveman_director/sounds",
                              "realdata-d8/d8/caveman_director.dcr"}),
    [](const auto& info) { return std::string(info.param.name); });

// "Soft loop" and "Soft no loop" hold the same samples; only the member's
// flag tells them apart.
TEST(RealSounds, LoopFlagOfTheMemberDecides) {
  const fs::path movie = Shared() / "realdata-sound" / "nonpuppetloop.dir";
  VEXIL_REQUIRE_TOOL(fs::exists(movie), movie << " not found");
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  SetFileNamesAndFirstMovie(doc, movie.string());
  LoadMovie(doc, sink);
  std::string reason;
  const std::optional<MovieSounds> sounds = ReadMovieSounds(doc, reason);
  ASSERT_TRUE(sounds) << reason;
  const SoundMember *loop = nullptr, *noLoop = nullptr;
  for (const SoundMember& m : sounds->sounds) {
    if (m.name == "Soft loop") loop = &m;
    if (m.name == "Soft no loop") noLoop = &m;
  }
  ASSERT_TRUE(loop && noLoop);
  const DecodedSound a = DecodeMember(*loop), b = DecodeMember(*noLoop);
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_TRUE(a.facts.loops);
  EXPECT_FALSE(b.facts.loops);
}

}  // namespace
}  // namespace vexil
