// Sound members as every reader finds them, by position apart from the
// bitmaps, and as vexil-export writes them with the palettes.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <tuple>

#include "export/choice_arguments.h"
#include "export/export_run.h"
#include "fixtures/afterburner_builder.h"
#include "fixtures/recording_sink.h"
#include "fixtures/riff_builder.h"
#include "fixtures/rifx_builder.h"
#include "fixtures/sndfile_codec.h"
#include "fixtures/sound_builder.h"
#include "fixtures/temp_file.h"
#include "macmovie/mac_sounds.h"
#include "riffmovie/mmm_sounds.h"
#include "viewer/movie_reader.h"
#include "viewer/movie_sounds.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;
using fixtures::SndHeaderKind;

// The stream is a temporary, so it is flushed and closed at the end of the statement, and the
// bytes are on disk before a test opens the path. The folder must exist already, since ofstream
// creates none, and a failed write goes unreported here.
void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that can't be opened reads as no bytes, so callers check the size, or the text itself,
// before they rely on the content.
Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

const Bytes kRamp8 = fixtures::RampSamples(64, 1);
const Bytes kRamp16 = fixtures::RampSamples(64, 2);

// Members out of number order, one of each stored form, beside a bitmap.
fixtures::RifxMovieContents SoundMovie(bool littleEndian, bool d5) {
  // The stored order is 6, 3, 8, so a reader that sorts by member number must give "later",
  // "plain", "linked" at positions 0, 1 and 2. The tests index by these positions, and changing a
  // number here moves them.
  fixtures::RifxLibrary lib;
  lib.bitmaps = {{.member = 1, .width = 2, .height = 2, .depth = 8, .bitd = Bytes(4, 3)}};
  lib.palettes = {{.member = 2, .colours = {0xFF0000, 0x00FF00}}};
  // "plain" keeps header and samples in one chunk. "later" has an empty "snd " chunk, so its
  // header and samples must come from the "sndH" and "sndS" pair. "linked" has no chunks, just the
  // path of an outside file.
  lib.sounds = {
      {.member = 6,
       .name = "plain",
       .chunks = {{"snd ", fixtures::SndRecord(
                               {.frames = 64, .loopStart = 1, .loopEnd = 60, .samples = kRamp8})}}},
      {.member = 3,
       .name = "later",
       .infoFlags = 0x10,
       .chunks = {{"snd ", {}},
                  {"sndH", fixtures::SndHHeader(32, 44100, 16, 1, 0, 31)},
                  {"sndS", kRamp16},
                  {"cupt", fixtures::CuptChunk({{250, "half"}})}}},
      {.member = 8, .name = "linked", .linkedFolder = "C:\\DIRECTOR", .linkedFile = "MUSIC2.WAV"},
  };
  return {.littleEndian = littleEndian, .directorFive = d5, .libraries = {lib}};
}

// Opens a movie the way the viewer does: the names are set first, then the movie is loaded, then
// the sounds are read from the same document. The sounds are read whatever LoadMovie returned,
// because a movie without bitmaps can still hold sounds. The reason for an absent list is dropped,
// so tests just see an empty optional.
struct Loaded {
  explicit Loaded(const fs::path& path) {
    SetFileNamesAndFirstMovie(doc, path.string());
    loaded = LoadMovie(doc, sink);
    std::string reason;
    sounds = ReadMovieSounds(doc, reason);
  }
  ViewerDocument doc;
  fixtures::RecordingSink sink;
  std::int16_t loaded = 0;
  std::optional<MovieSounds> sounds;
};

// The first parameter is little-endian byte order, the second the Director 5 layout, in the order
// SoundMovie takes them.
class RifxSounds : public testing::TestWithParam<std::tuple<bool, bool>> {};

TEST_P(RifxSounds, ByMemberNumberApartFromTheBitmaps) {
  const auto [littleEndian, d5] = GetParam();
  const fixtures::TempDir dir;
  WriteFile(dir.path() / "MOVIE.DIR", fixtures::BuildRifxMovie(SoundMovie(littleEndian, d5)).bytes);
  Loaded m(dir.path() / "MOVIE.DIR");
  ASSERT_EQ(m.loaded, 1) << m.doc.Reason;
  // The three sounds and the palette must not raise the count of bitmaps.
  EXPECT_EQ(m.doc.BitmapCount, 1);
  ASSERT_TRUE(m.sounds);
  ASSERT_EQ(m.sounds->sounds.size(), 3u);
  // Positions follow the member numbers 3, 6, 8 and not the stored order 6, 3, 8.
  const DecodedSound later = DecodeMember(m.sounds->sounds[0]);
  const DecodedSound plain = DecodeMember(m.sounds->sounds[1]);
  const DecodedSound linked = DecodeMember(m.sounds->sounds[2]);
  EXPECT_EQ(m.sounds->sounds[0].member, 3);
  EXPECT_EQ(m.sounds->sounds[0].name, "later");

  ASSERT_EQ(later.facts.problem, "");
  EXPECT_EQ(later.facts.storage, "sndH+sndS");
  EXPECT_EQ(later.facts.frames, 32u);
  // The loop points are still reported for a sound that does not loop; whether it loops is a
  // separate fact, checked next.
  EXPECT_EQ(later.facts.loopEnd, 31u);
  EXPECT_FALSE(later.facts.loops);  // the member's flag says no
  ASSERT_EQ(later.facts.cues.size(), 1u);
  EXPECT_EQ(later.facts.cues[0].name, "half");
  // Decoded 16-bit samples have the low byte first, as a WAV file needs, so the first byte out is
  // the second one stored.
  EXPECT_EQ(later.samples[0], kRamp16[1]);  // big-endian in both byte orders of the file

  ASSERT_EQ(plain.facts.problem, "");
  EXPECT_EQ(plain.facts.storage, "snd");
  EXPECT_TRUE(plain.facts.loops);
  EXPECT_EQ(plain.samples, kRamp8);

  EXPECT_EQ(linked.facts.storage, "linked");
  // The folder and file name are stored apart and joined with a backslash.
  EXPECT_EQ(linked.facts.linkedPath, "C:\\DIRECTOR\\MUSIC2.WAV");
  // No such file lies in the temporary folder, so the member stays in the list and carries a
  // reason in place of samples.
  EXPECT_NE(linked.facts.problem.find("not beside the movie"), std::string::npos);
}

// Two values for each flag give four runs of every TEST_P in the suite.
INSTANTIATE_TEST_SUITE_P(ByteOrdersAndVersions, RifxSounds,
                         testing::Combine(testing::Bool(), testing::Bool()));

// A plain TEST can share the name RifxSounds because the parameterised tests are registered under
// the prefix "ByteOrdersAndVersions/". The movie names C:\DIRECTOR\MUSIC2.WAV while the file
// written is music2.wav beside the movie, so the lookup has to drop the folder and ignore case.
TEST(RifxSounds, LinkedFileBesideTheMovieIsRead) {
  const fixtures::TempDir dir;
  WriteFile(dir.path() / "MOVIE.DIR", fixtures::BuildRifxMovie(SoundMovie(false, false)).bytes);
  const std::optional<Bytes> wav = fixtures::SndfileEncode(SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1,
                                                           11025, fixtures::TestTone(300, 1));
  ASSERT_TRUE(wav);
  WriteFile(dir.path() / "music2.wav", *wav);
  Loaded m(dir.path() / "MOVIE.DIR");
  ASSERT_TRUE(m.sounds);
  const DecodedSound linked = DecodeMember(m.sounds->sounds[2]);
  ASSERT_EQ(linked.facts.problem, "");
  EXPECT_EQ(linked.facts.bits, 8);
  EXPECT_EQ(linked.facts.frames, 300u);
  EXPECT_EQ(linked.facts.writtenRate, 11025u);
  // At one byte per mono frame the 300 frames are the last 300 bytes of the WAV. This holds as
  // long as the encoder writes nothing after the data chunk; 300 is even, so no pad byte follows.
  EXPECT_EQ(Bytes(linked.samples.begin(), linked.samples.end()),
            Bytes(wav->end() - 300, wav->end()));
}

// A compressed movie keeps one sound deflated (Shockwave's compression off)
// and one through the sound compressor: a 'snd ' header, the frames to drop,
// MPEG audio.
TEST(CompressedSounds, DeflatedAndShockwaveAudioChunks) {
  // The tone is 6000 frames long, which leaves room for the 300 frames to drop and the 5000 the
  // header states.
  const std::optional<Bytes> mp3 = fixtures::SndfileEncode(
      SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1, 22050, fixtures::TestTone(6000, 1));
  ASSERT_TRUE(mp3);
  Bytes swa;
  // The count of frames to drop goes in front of the MPEG stream as four big-endian bytes. It has
  // to come back as facts.skip and must not be part of the original stream.
  fixtures::PutBE32(swa, 300);
  swa.insert(swa.end(), mp3->begin(), mp3->end());
  fixtures::RifxLibrary lib;
  lib.bitmaps = {{.member = 1, .width = 2, .height = 2, .depth = 8, .bitd = Bytes(4, 3)}};
  lib.sounds = {{.member = 2,
                 .name = "plain",
                 .chunks = {{"snd ", fixtures::SndRecord({.frames = 64, .samples = kRamp8})}}},
                {.member = 3,
                 .name = "swa",
                 .chunks = {{"snd ", fixtures::SndRecord({.header = SndHeaderKind::Extended,
                                                          .fixedRate = 0x56220000,
                                                          .sampleSize = 16,
                                                          .frames = 5000,
                                                          .samples = swa})}}}};
  const Bytes plain = fixtures::BuildRifxMovie({.directorFive = true, .libraries = {lib}}).bytes;
  // The compressed movie is planned from a finished uncompressed one, so both sounds start out
  // with the plan's default compressor and one is switched below.
  fixtures::AfterburnerPlan plan = fixtures::PlanAfterburner(
      plain, {.outside = {"BITD", "CLUT", "snd "}, .soundAndFontMap = false});
  int compressed = 0;
  // The size tells the two sound records apart: the plain one is a header and its few samples,
  // well under 200 bytes, while the other carries the whole MPEG stream.
  for (fixtures::AfterburnerResource& r : plan.resources)
    if (r.tag == "snd " && r.data.size() > 200) {
      r.compressor = fixtures::AfterburnerCompressor::Sound;
      ++compressed;
    }
  // If the sizes ever shifted so that both records or neither passed the test above, the checks
  // below would be about the wrong storage, so stop here.
  ASSERT_EQ(compressed, 1);
  const fixtures::TempDir dir;
  WriteFile(dir.path() / "MOVIE.DCR", fixtures::WriteAfterburner(plan));
  Loaded m(dir.path() / "MOVIE.DCR");
  ASSERT_EQ(m.loaded, 1) << m.doc.Reason;
  ASSERT_TRUE(m.sounds);
  ASSERT_EQ(m.sounds->sounds.size(), 2u);
  EXPECT_EQ(DecodeMember(m.sounds->sounds[0]).samples, kRamp8);
  EXPECT_FALSE(m.sounds->sounds[0].parts.shockwaveAudio);
  EXPECT_TRUE(m.sounds->sounds[1].parts.shockwaveAudio);
  const DecodedSound s = DecodeMember(m.sounds->sounds[1]);
  ASSERT_EQ(s.facts.problem, "");
  EXPECT_EQ(s.facts.encoding, "SWA");
  EXPECT_EQ(s.facts.skip, 300u);
  // This is the count the sound's header states, not the 6000 frames that were encoded.
  EXPECT_EQ(s.facts.frames, 5000u);
  // The MPEG bytes are kept exactly as stored, without the four-byte count before them.
  EXPECT_EQ(s.original, *mp3);
}

// An RMMP "snd " chunk: u32 resource ID, Pascal name padded to even, record.
fixtures::RiffChunk MmmSound(std::uint32_t id, const std::string& name, const Bytes& record) {
  // The ID goes in low byte first: 1024 + 247 is 0x4F7, stored as F7 04 00 00. The name's length
  // takes one byte, so names must stay within 255 characters.
  Bytes data;
  for (int shift = 0; shift < 32; shift += 8) data.push_back(std::uint8_t(id >> shift));
  data.push_back(std::uint8_t(name.size()));
  for (const char c : name) data.push_back(std::uint8_t(c));
  // The four ID bytes are even, so testing the whole size is the same as testing the Pascal name.
  // "loop" gives 4 + 1 + 4 = 9 bytes and gets a pad byte; "one" gives 8 and gets none.
  if (data.size() % 2) data.push_back(0);
  for (const std::uint8_t b : record) data.push_back(b);
  return fixtures::RawChunk("snd ", data);
}

TEST(MmmSounds, ChunksByResourceIdWithTheirNames) {
  // The rate is 16.16 fixed point: 0x2B11 in the upper half is 11025, the rate expected back
  // below.
  const Bytes record8 = fixtures::SndRecord({.header = SndHeaderKind::Extended,
                                             .fixedRate = 0x2B110000,
                                             .frames = 64,
                                             .samples = kRamp8});
  const Bytes movie = fixtures::BuildRiffMovie(
      {.chunks = {
           fixtures::CastChunk({fixtures::OtherRecord(1)}),
           MmmSound(1024 + 247, "way cool intro", record8),
           MmmSound(1024 + 94, "loop",
                    fixtures::SndRecord({.frames = 64, .loopEnd = 63, .samples = kRamp8}))}});
  const fixtures::TempFile file(movie, "SOUNDS.MMM");
  std::string reason;
  const std::optional<MovieSounds> sounds = ReadMmmSounds(MovieSource(file.path()), reason);
  ASSERT_TRUE(sounds) << reason;
  ASSERT_EQ(sounds->sounds.size(), 2u);
  // The member number is the resource ID less 1024, and the list is sorted by it: 94 comes first
  // although 247 is stored first.
  EXPECT_EQ(sounds->sounds[0].member, 94);
  EXPECT_EQ(sounds->sounds[0].name, "loop");
  EXPECT_TRUE(DecodeMember(sounds->sounds[0]).facts.loops);
  EXPECT_EQ(sounds->sounds[1].member, 247);
  EXPECT_EQ(sounds->sounds[1].name, "way cool intro");
  const DecodedSound intro = DecodeMember(sounds->sounds[1]);
  EXPECT_EQ(intro.facts.writtenRate, 11025u);
  EXPECT_EQ(intro.samples, kRamp8);

  // A movie of sounds alone loads as one without bitmaps, and keeps its sounds.
  Loaded m(file.path());
  EXPECT_EQ(m.doc.Result, Outcome::NoBitmaps);
  ASSERT_TRUE(m.sounds);
  EXPECT_EQ(m.sounds->sounds.size(), 2u);
}

TEST(MacSounds, SndResourcesFromTheCastNumber) {
  // The IDs 1033 and 1026 are stored in falling order and must come back as members 9 and 2,
  // sorted. The two records also differ in their format, so both header forms are read.
  const Bytes fork = fixtures::BuildResourceFork(
      {{"VWCR", 1024, fixtures::CastData({fixtures::OtherRecord(1)})},
       {"snd ", 1024 + 9, fixtures::SndRecord({.format = 1, .frames = 64, .samples = kRamp8})},
       {"snd ", 1024 + 2, fixtures::SndRecord({.frames = 32, .samples = kRamp8})},
       {"snd ", 100, fixtures::SndRecord({.frames = 1, .samples = kRamp8})}});
  const fixtures::TempFile file(fork, "movie.vwm");
  std::string reason;
  const std::optional<MovieSounds> sounds = ReadMacSounds(MovieSource(file.path()), reason);
  ASSERT_TRUE(sounds) << reason;
  ASSERT_EQ(sounds->sounds.size(), 2u);  // 100 is no cast member's
  EXPECT_EQ(sounds->sounds[0].member, 2);
  // The record carries more sample bytes than its 32 frames need; the header's count decides.
  EXPECT_EQ(DecodeMember(sounds->sounds[0]).facts.frames, 32u);
  EXPECT_EQ(sounds->sounds[1].member, 9);
  EXPECT_EQ(DecodeMember(sounds->sounds[1]).samples, kRamp8);
}

// Damage to sounds and to the list of them, and a sound that inflates far
// beyond its stored bytes: each is reported like a damaged bitmap, with its
// reason and status 1, and the other sounds are still written.
struct SoundDamage {
  // The name becomes part of the test's name, so it may hold just letters, digits and underscores.
  // The movie is a function so that its bytes are built when the case runs, not when the program
  // starts.
  const char* name;
  const char* file;
  std::function<Bytes()> movie;
  std::string reason;  // a part of it, said of a member or of the movie's sounds
  int written;         // sound files still written
};

// Builds the big-endian Director 5 movie and hands over its layout with a copy of its bytes. The
// layout's offsets fit the copy as long as the damage overwrites bytes and does not insert or
// remove them.
Bytes DamagedRifx(const std::function<void(const fixtures::BuiltRifx&, Bytes&)>& damage) {
  const fixtures::BuiltRifx built = fixtures::BuildRifxMovie(SoundMovie(false, true));
  Bytes bytes = built.bytes;
  damage(built, bytes);
  return bytes;
}

// A compressed movie of a plain sound beside a silent one of two million
// frames, which deflates to a few kilobytes.
Bytes CompressedSilence() {
  fixtures::RifxLibrary lib;
  lib.bitmaps = {{.member = 1, .width = 2, .height = 2, .depth = 8, .bitd = Bytes(4, 3)}};
  // 0x80 is the middle of the unsigned 8-bit range and so silence. A long run of one value
  // deflates to almost nothing, which is what makes the ratio of inflated to stored bytes so
  // extreme.
  lib.sounds = {
      {.member = 2, .chunks = {{"snd ", fixtures::SndRecord({.frames = 64, .samples = kRamp8})}}},
      {.member = 3,
       .chunks = {{"snd ", fixtures::SndRecord(
                               {.frames = 2'000'000, .samples = Bytes(2'000'000, 0x80)})}}}};
  return fixtures::WriteAfterburner(fixtures::PlanAfterburner(
      fixtures::BuildRifxMovie({.directorFive = true, .libraries = {lib}}).bytes,
      {.outside = {"BITD", "CLUT", "snd "}, .soundAndFontMap = false}));
}

// A resource fork whose 'snd ' type points its list of references past the
// end of the map.
Bytes MacForkWithItsSoundListOutside() {
  Bytes fork = fixtures::BuildResourceFork(
      {{"VWCR", 1024, fixtures::CastData({fixtures::OtherRecord(1)})},
       {"snd ", 1024 + 2, fixtures::SndRecord({.frames = 32, .samples = kRamp8})}});
  auto be16 = [&](std::size_t at) { return std::size_t{fork[at]} << 8 | fork[at + 1]; };
  // Bytes 4 to 7 of the fork give the map's offset, and two bytes at 24 in the map give the type
  // list's offset from the map's start.
  const std::size_t map = be16(4) << 16 | be16(6);
  const std::size_t types = map + be16(map + 24);
  // The list stores its count of types less one, hence the + 1. The entries of eight bytes follow
  // the two count bytes.
  for (std::size_t i = 0, n = be16(types) + 1; i < n; ++i) {
    const std::size_t entry = types + 2 + 8 * i;
    if (Bytes(fork.begin() + std::ptrdiff_t(entry), fork.begin() + std::ptrdiff_t(entry + 4)) ==
        Bytes{'s', 'n', 'd', ' '})
      fork[entry + 6] = 0xFF, fork[entry + 7] = 0xF0;
  }
  return fork;
}

// A RIFF movie of two sounds with a chunk between them: `damage` gets the
// file and the offset of that chunk's header.
Bytes DamagedMmm(const std::function<void(Bytes&, std::size_t)>& damage) {
  const Bytes record = fixtures::SndRecord({.frames = 32, .samples = kRamp8});
  const fixtures::RiffMovie movie{
      .chunks = {fixtures::CastChunk({fixtures::OtherRecord(1)}), MmmSound(1024 + 1, "one", record),
                 fixtures::RawChunk("junk", Bytes(16, 0)), MmmSound(1024 + 2, "two", record)}};
  Bytes bytes = fixtures::BuildRiffMovie(movie);
  // Chunk 2 is "junk": the cast is 0, sound "one" is 1 and sound "two" is 3. Damage to its header
  // therefore lies after the first sound and before the second.
  damage(bytes, fixtures::ChunkOffsets(movie).at(2));
  return bytes;
}

class DamagedSounds : public testing::TestWithParam<SoundDamage> {};

// Each case goes through two paths: the viewer's reading of the sounds, then a whole export run.
// Both must give the same reason.
TEST_P(DamagedSounds, AreReportedAndTheRunEndsWithStatusOne) {
  const SoundDamage& c = GetParam();
  const fixtures::TempDir in, out;
  WriteFile(in.path() / c.file, c.movie());
  Loaded m(in.path() / c.file);
  // Even a damaged list must give a MovieSounds with its problem set, not an empty optional, or
  // there would be nothing to report.
  ASSERT_TRUE(m.sounds);
  // The reason may concern the whole movie or one member, so both are gathered into one string and
  // searched together.
  std::string said = m.sounds->problem;
  for (const SoundMember& s : m.sounds->sounds) said += "|" + DecodeMember(s).facts.problem;
  EXPECT_NE(said.find(c.reason), std::string::npos) << said;

  ExportOptions options;
  std::string error;
  ASSERT_TRUE(ParseKinds("sounds", options.kinds, error)) << error;
  options.outputDir = out.path();
  std::vector<MovieResult> results;
  ExportCallbacks callbacks;
  callbacks.onMovie = [&](const MovieResult& r) { results.push_back(r); };
  const ExportSummary summary =
      RunExport(PlanExport({(in.path() / c.file).string()}, options), options, callbacks);
  EXPECT_EQ(summary.soundsWritten, c.written);
  EXPECT_EQ(ExitStatusOf(summary), 1);
  ASSERT_EQ(results.size(), 1u);
  // Trouble with the movie arrives as a notice, and trouble with a member as the reason of its
  // result. The results of sounds are in the pictures list too.
  std::string reported;
  for (const std::string& notice : results[0].notices) reported += notice + "|";
  for (const PictureResult& p : results[0].pictures) reported += p.reason + "|";
  EXPECT_NE(reported.find(c.reason), std::string::npos) << reported;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSounds,
    testing::Values(SoundDamage{"SoundRecord", "MOVIE.DIR",
                                [] {
                                  return DamagedRifx(
                                      [](const fixtures::BuiltRifx& b, Bytes& bytes) {
                                        // The record's info length runs past its chunk.
                                        const std::size_t at = b.Find("CASt", 6)->offset + 8 + 4;
                                        // Skips the chunk's eight bytes of tag and size, then the
                                        // record's first length, to reach the second. Four 0xFF
                                        // bytes make it 4294967295. Member 6 is lost and the
                                        // linked member 8 has no file, so one sound, member 3, is
                                        // still written.
                                        std::fill_n(bytes.begin() + std::ptrdiff_t(at), 4, 0xFF);
                                      });
                                },
                                "its cast record: cast record lengths run past its chunk", 1},
                    SoundDamage{"MemberList", "MOVIE.DIR",
                                [] {
                                  return DamagedRifx(
                                      [](const fixtures::BuiltRifx& b, Bytes& bytes) {
                                        // With its tag changed the chunk is no longer found as the
                                        // library's member list, so no member can be reached and
                                        // no sound is written.
                                        bytes[b.Find("CAS*")->offset] = 'X';
                                      });
                                },
                                "cast library 1 (Internal): ", 0},
                    SoundDamage{"MacSoundList", "movie.vwm", MacForkWithItsSoundListOutside,
                                "the resource map's list of 'snd ' resources runs past its end", 0},
                    SoundDamage{"MmmChunkRunsPastTheEnd", "MOVIE.MMM",
                                [] {
                                  return DamagedMmm([](Bytes& bytes, std::size_t junk) {
                                    // The size is little-endian, so this is its highest byte: 16
                                    // becomes 0x7F000010. The walk can't step over the chunk, so
                                    // sound "one" is written and "two" is not reached.
                                    bytes[junk + 7] = 0x7F;  // its size, 2 GiB on
                                  });
                                },
                                "the walk through its chunks stopped: the chunk at byte ", 1},
                    SoundDamage{"InflatedFarBeyondItsStoredBytes", "MOVIE.DCR", CompressedSilence,
                                "stored, more than a sound's stored bytes can make", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Exports the same movie from one folder to another. The options and the output folder outlast a
// call to Run, so a second run meets the files of the first; just the results are cleared.
class SoundExport : public testing::Test {
 protected:
  ExportSummary Run(const std::string& kinds) {
    std::string error;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this method
    // returns a summary.
    EXPECT_TRUE(ParseKinds(kinds, options_.kinds, error)) << error;
    options_.outputDir = out_.path();
    const ExportPlan plan = PlanExport({(in_.path() / "MOVIE.DIR").string()}, options_);
    results_.clear();
    ExportCallbacks callbacks;
    callbacks.onMovie = [&](const MovieResult& r) { results_.push_back(r); };
    return RunExport(plan, options_, callbacks);
  }
  void SetUp() override {
    WriteFile(in_.path() / "MOVIE.DIR", fixtures::BuildRifxMovie(SoundMovie(true, true)).bytes);
  }
  fixtures::TempDir in_, out_;
  ExportOptions options_;
  std::vector<MovieResult> results_;
};

TEST_F(SoundExport, WavFilesByPositionAndTheLinkedOneFailsWithItsReason) {
  const ExportSummary summary = Run("sounds");
  EXPECT_EQ(summary.soundsWritten, 2);
  EXPECT_EQ(summary.picturesWritten, 0);
  // A sound that can't be written counts among the failed pictures, and that one failure is enough
  // for status 1.
  EXPECT_EQ(summary.picturesFailed, 1);
  EXPECT_EQ(ExitStatusOf(summary), 1);
  const Bytes wav = ReadFile(out_.path() / "MOVIE-sound-0001.wav");
  // The header is 44 bytes: 12 for RIFF, 24 for the format chunk and 8 before the data. The exact
  // size shows that nothing follows the samples, although this sound loops, and it guards the
  // slice below.
  ASSERT_EQ(wav.size(), 44u + kRamp8.size());
  EXPECT_EQ(Bytes(wav.begin() + 44, wav.end()), kRamp8);
  EXPECT_TRUE(fs::exists(out_.path() / "MOVIE-sound-0000.wav"));
  EXPECT_FALSE(fs::exists(out_.path() / "MOVIE-sound-0002.wav"));
  EXPECT_FALSE(fs::exists(out_.path() / "MOVIE-0000.bmp"));
  ASSERT_EQ(results_.size(), 1u);
  // The linked sound comes last by position; its label gives the library and the member number,
  // not the position 2.
  EXPECT_EQ(results_[0].pictures.back().member, "member 1:8");

  // -n keeps them.
  options_.keepExisting = true;
  // The two WAV files of the first run are kept; the linked sound left no file, so it isn't
  // counted.
  EXPECT_EQ(Run("sounds").picturesKept, 2);
}

TEST_F(SoundExport, PalettesAsActAndGplBesideThePictures) {
  const ExportSummary summary = Run("bitmaps,palettes");
  EXPECT_EQ(summary.picturesWritten, 1);
  // The palette member, then the built-in table the picture uses.
  EXPECT_EQ(summary.palettesWritten, 4);
  const Bytes act = ReadFile(out_.path() / "MOVIE-palette-0000.act");
  // 256 colours of three bytes each. The member defines just two colours, yet the table has its
  // full length.
  ASSERT_EQ(act.size(), 768u);
  // The colours 0xFF0000 and 0x00FF00 come out as red, green and blue bytes in that order.
  EXPECT_EQ(Bytes(act.begin(), act.begin() + 6), (Bytes{0xFF, 0, 0, 0, 0xFF, 0}));
  const Bytes gpl = ReadFile(out_.path() / "MOVIE-palette-0001.gpl");
  const std::string text(gpl.begin(), gpl.end());
  EXPECT_EQ(text.rfind("GIMP Palette\nName: ", 0), 0u);
  EXPECT_NE(text.find("255 255 255\tIndex 0\n"), std::string::npos);  // systemMac starts white
}

TEST(ExportKinds, ParsedFromAList) {
  ExportKinds kinds;
  std::string error;
  ASSERT_TRUE(ParseKinds("all", kinds, error));
  EXPECT_EQ(kinds, ExportKinds::All());
  ASSERT_TRUE(ParseKinds("sounds,palettes", kinds, error));
  // The fields are bitmaps, sounds, palettes. Bitmaps are off again after "all", so a parse
  // replaces the earlier choice and does not add to it.
  EXPECT_EQ(kinds, (ExportKinds{false, true, true}));
  // The viewer's word for bitmaps is the same kind.
  ASSERT_TRUE(ParseKinds("pictures,sounds", kinds, error));
  EXPECT_EQ(kinds, (ExportKinds{true, true, false}));
  // A word must match in full, and an empty item is refused, be it the whole list or what follows
  // a trailing comma.
  EXPECT_FALSE(ParseKinds("sound", kinds, error));
  EXPECT_FALSE(ParseKinds("", kinds, error));
  EXPECT_FALSE(ParseKinds("bitmaps,", kinds, error));
}

}  // namespace
}  // namespace vexil
