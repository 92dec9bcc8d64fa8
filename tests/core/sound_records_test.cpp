// The sound core: 'snd ' records of every header kind, sndH/sndS, cue
// points, IMA4 against libsndfile, MPEG and Shockwave Audio through
// libmpg123, and the WAV writer.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>
#include <vector>

#include "fixtures/sndfile_codec.h"
#include "fixtures/sound_builder.h"
#include "sound/director_sound.h"
#include "sound/ima4.h"
#include "sound/mac_snd.h"
#include "sound/mpeg_audio.h"
#include "sound/shockwave_audio.h"
#include "sound/sound_parts.h"
#include "sound/wav_file.h"

namespace vexil {
namespace {

using fixtures::Bytes;
using fixtures::SndHeaderKind;
using fixtures::SndRecordFields;

// 16-bit big-endian samples as WAV keeps them.
Bytes Swapped(Bytes b) {
  // The bound i + 1 leaves the last byte of an odd-sized buffer where it is instead of reading
  // past the end.
  for (std::size_t i = 0; i + 1 < b.size(); i += 2) std::swap(b[i], b[i + 1]);
  return b;
}

// The caller must keep n within the size of b; nothing is checked here.
Bytes Cut(const Bytes& b, std::size_t n) {
  return Bytes(b.begin(), b.begin() + long(n));
}

// One row for DecodeSndRecord. When problem is set, the numbers and samples of the row are never
// compared, so refusal rows fill them with zeros and an empty buffer.
struct RecordCase {
  const char* name;
  SndRecordFields fields;
  // Expected on success (problem empty).
  std::uint64_t frames;
  std::uint16_t channels, bits;
  std::uint32_t rate;
  Bytes samples;
  const char* problem;  // a part of the reason, or "" for success
};

class SndRecords : public testing::TestWithParam<RecordCase> {};

TEST_P(SndRecords, DecodeAsStoredOrRefuseWithReason) {
  const RecordCase& c = GetParam();
  const DecodedSound s = DecodeSndRecord(fixtures::SndRecord(c.fields));
  // Looks at the first character only: an empty string means the record must decode, anything else
  // means it must be refused.
  if (*c.problem) {
    EXPECT_NE(s.facts.problem.find(c.problem), std::string::npos) << s.facts.problem;
    // A refusal must not hand out part of the sound along with its reason.
    EXPECT_TRUE(s.samples.empty());
    return;
  }
  ASSERT_EQ(s.facts.problem, "");
  EXPECT_EQ(s.facts.storage, "snd");
  EXPECT_EQ(s.facts.frames, c.frames);
  EXPECT_EQ(s.facts.channels, c.channels);
  EXPECT_EQ(s.facts.bits, c.bits);
  EXPECT_EQ(s.facts.writtenRate, c.rate);
  // The header's rate is 16.16 fixed point, and the fraction survives in storedRate: 0x2B7745D1 /
  // 65536 is about 11127.27, while writtenRate is the whole 11127.
  EXPECT_DOUBLE_EQ(s.facts.storedRate, c.fields.fixedRate / 65536.0);
  EXPECT_EQ(s.samples, c.samples);
}

const Bytes kRamp8 = fixtures::RampSamples(40, 1);
// Forty samples of two bytes, 80 bytes in all, stored big-endian as far as the records are
// concerned; the expected output is therefore the swapped copy.
const Bytes kRamp16 = fixtures::RampSamples(40, 2);

// Fields a row leaves out keep the fixture's defaults. The refusals for length sit one unit past
// the limit: 41 frames for 40 bytes, 21 frames of 16 bits (42 bytes) for 41, and 2 IMA4 packets of
// 34 bytes (68) for 67. The rate 0x8000 is half a hertz, which would leave a whole rate of 0. MACE
// is recognised in two ways, by compression id and by format name, and both must give the same
// message.
INSTANTIATE_TEST_SUITE_P(
    Forms, SndRecords,
    testing::Values(
        RecordCase{"standard_format2",
                   {.header = SndHeaderKind::Standard, .frames = 40, .samples = kRamp8},
                   40,
                   1,
                   8,
                   22254,
                   kRamp8,
                   ""},
        RecordCase{"standard_format1",
                   {.format = 1, .fixedRate = 0x2B7745D1, .frames = 40, .samples = kRamp8},
                   40,
                   1,
                   8,
                   11127,
                   kRamp8,
                   ""},
        // Director writes a few bytes more than the frames: they are not sound.
        RecordCase{"trailing_bytes_ignored",
                   {.frames = 30, .samples = kRamp8},
                   30,
                   1,
                   8,
                   22254,
                   Cut(kRamp8, 30),
                   ""},
        RecordCase{"extended_8bit_stereo",
                   {.header = SndHeaderKind::Extended,
                    .fixedRate = 0xAC440000,
                    .channels = 2,
                    .frames = 20,
                    .samples = kRamp8},
                   20,
                   2,
                   8,
                   44100,
                   kRamp8,
                   ""},
        RecordCase{"extended_16bit_mono_big_endian",
                   {.header = SndHeaderKind::Extended,
                    .fixedRate = 0x56220000,
                    .sampleSize = 16,
                    .frames = 40,
                    .samples = kRamp16},
                   40,
                   1,
                   16,
                   22050,
                   Swapped(kRamp16),
                   ""},
        RecordCase{"extended_16bit_stereo",
                   {.header = SndHeaderKind::Extended,
                    .fixedRate = 0x56220000,
                    .channels = 2,
                    .sampleSize = 16,
                    .frames = 20,
                    .samples = kRamp16},
                   20,
                   2,
                   16,
                   22050,
                   Swapped(kRamp16),
                   ""},
        RecordCase{"frames_beyond_the_bytes",
                   {.frames = 41, .samples = kRamp8},
                   0,
                   0,
                   0,
                   0,
                   {},
                   "claims 41 frames"},
        RecordCase{"extended_16bit_frames_beyond_the_bytes",
                   {.header = SndHeaderKind::Extended,
                    .sampleSize = 16,
                    .frames = 21,
                    .samples = Cut(kRamp16, 41)},
                   0,
                   0,
                   0,
                   0,
                   {},
                   "claims 21 frames"},
        RecordCase{"mace3_by_id",
                   {.header = SndHeaderKind::Compressed,
                    .frames = 2,
                    .compression = "\0\0\0\0",
                    .compressionId = 3,
                    .samples = Bytes(12)},
                   0,
                   0,
                   0,
                   0,
                   {},
                   "MACE-compressed sound: not supported"},
        RecordCase{"mace6_by_format",
                   {.header = SndHeaderKind::Compressed,
                    .frames = 2,
                    .compression = "MAC6",
                    .samples = Bytes(12)},
                   0,
                   0,
                   0,
                   0,
                   {},
                   "MACE-compressed sound: not supported"},
        RecordCase{"unknown_compression",
                   {.header = SndHeaderKind::Compressed,
                    .frames = 2,
                    .compression = "ulaw",
                    .samples = Bytes(12)},
                   0,
                   0,
                   0,
                   0,
                   {},
                   "'ulaw'"},
        RecordCase{"ima4_packets_beyond_the_bytes",
                   {.header = SndHeaderKind::Compressed,
                    .frames = 2,
                    .compression = "ima4",
                    .samples = Bytes(67)},
                   0,
                   0,
                   0,
                   0,
                   {},
                   "claims 2 IMA4 packets"},
        RecordCase{
            "three_channels",
            {.header = SndHeaderKind::Extended, .channels = 3, .frames = 1, .samples = kRamp8},
            0,
            0,
            0,
            0,
            {},
            "3 channels"},
        RecordCase{
            "twelve_bit_samples",
            {.header = SndHeaderKind::Extended, .sampleSize = 12, .frames = 1, .samples = kRamp8},
            0,
            0,
            0,
            0,
            {},
            "12-bit"},
        RecordCase{"rate_zero",
                   {.fixedRate = 0, .frames = 1, .samples = kRamp8},
                   0,
                   0,
                   0,
                   0,
                   {},
                   "rate of 0"},
        RecordCase{"rate_below_one_hertz",
                   {.fixedRate = 0x8000, .frames = 1, .samples = kRamp8},
                   0,
                   0,
                   0,
                   0,
                   {},
                   "below 1 Hz"},
        RecordCase{"format_three",
                   {.format = 3, .frames = 1, .samples = kRamp8},
                   0,
                   0,
                   0,
                   0,
                   {},
                   "format 3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SndRecords, LoopPointsAndFlagFromTheHeader) {
  // Both points are kept as the header stores them. The end, 39, still lies inside the 40 frames.
  const DecodedSound s = DecodeSndRecord(
      fixtures::SndRecord({.frames = 40, .loopStart = 4, .loopEnd = 39, .samples = kRamp8}));
  EXPECT_EQ(s.facts.loopStart, 4u);
  EXPECT_EQ(s.facts.loopEnd, 39u);
  EXPECT_TRUE(s.facts.loops);
  // The same sound without loop points must not be reported as looping.
  EXPECT_FALSE(DecodeSndRecord(fixtures::SndRecord({.frames = 40, .samples = kRamp8})).facts.loops);
}

// Tries each length from 0 to one byte short of the whole, so the cut falls once at every place in
// the command list, the header and the samples. The last cut leaves the final 16-bit sample with
// one byte, which must refuse the sound as a whole and not shorten it.
TEST(SndRecords, EveryCutRecordIsRefusedNeverPadded) {
  const Bytes whole = fixtures::SndRecord(
      {.header = SndHeaderKind::Extended, .sampleSize = 16, .frames = 40, .samples = kRamp16});
  for (std::size_t n = 0; n < whole.size(); ++n) {
    // Cut copies the prefix into its own buffer, so the decoder is given the short length and
    // can't lean on the bytes that were removed.
    const DecodedSound s = DecodeSndRecord(Cut(whole, n));
    EXPECT_NE(s.facts.problem, "") << "cut at " << n;
    EXPECT_TRUE(s.samples.empty()) << "cut at " << n;
  }
}

TEST(SndRecords, CommandCountBeyondTheRecordIsRefused) {
  Bytes r = fixtures::SndRecord({.frames = 40, .samples = kRamp8});
  // This is the high byte of a big-endian word, so the count becomes at least 0x7F00, or 32512. At
  // 8 bytes a command that is about 260000 bytes, far beyond this record.
  r[4] = 0x7F;  // command count, format 2
  EXPECT_NE(DecodeSndRecord(r).facts.problem.find("commands"), std::string::npos);
}

// IMA4 packets made by libsndfile (AIFF-C "ima4"), decoded by ours, equal
// libsndfile's own decode sample for sample.
class Ima4 : public testing::TestWithParam<int> {};

TEST_P(Ima4, EqualsLibsndfileDecode) {
  const int channels = GetParam();
  // The tone is 9 packets long, at 64 samples a packet for each channel. Whole packets keep
  // padding out of the comparison.
  const std::optional<Bytes> aifc = fixtures::SndfileEncode(
      SF_FORMAT_AIFF | SF_FORMAT_IMA_ADPCM, channels, 22050, fixtures::TestTone(64 * 9, channels));
  ASSERT_TRUE(aifc) << "libsndfile writes AIFF-C IMA4";
  int decodedChannels = 0;
  const std::vector<short> reference = fixtures::SndfileDecode(*aifc, decodedChannels);
  ASSERT_EQ(decodedChannels, channels);
  const Bytes packets = fixtures::AiffChunkData(*aifc, "SSND");
  // Packets for one channel: 9 stereo packets are 612 bytes, and 612 / (34 * 2) gives 9 again.
  const std::uint32_t perChannel = std::uint32_t(packets.size() / (kIma4PacketBytes * channels));
  // Ties the packet count to libsndfile's own output before ours is compared: 9 * 64 * 2 is 1152
  // samples for stereo.
  ASSERT_EQ(std::size_t(perChannel) * 64 * channels, reference.size());

  // For this compression the header's frame count means packets, so perChannel goes in as it is
  // and the decoder must report 64 times as many frames.
  const DecodedSound s = DecodeSndRecord(fixtures::SndRecord({.header = SndHeaderKind::Compressed,
                                                              .fixedRate = 0x56220000,
                                                              .channels = std::uint16_t(channels),
                                                              .sampleSize = 16,
                                                              .frames = perChannel,
                                                              .compression = "ima4",
                                                              .samples = packets}));
  ASSERT_EQ(s.facts.problem, "");
  EXPECT_EQ(s.facts.encoding, "ima4");
  EXPECT_EQ(s.facts.frames, perChannel * 64u);
  // The loop below reads two bytes for each reference sample, so a wrong length has to stop the
  // test here.
  ASSERT_EQ(s.samples.size(), reference.size() * 2);
  // Output is little-endian, low byte first. The cast brings back the sign: the bytes 0xFE 0xFF
  // make 0xFFFE, which is -2.
  for (std::size_t i = 0; i < reference.size(); ++i)
    ASSERT_EQ(short(s.samples[2 * i] | s.samples[2 * i + 1] << 8), reference[i]) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Channels, Ima4, testing::Values(1, 2));

// One row for DecodeDirectorSound, which takes header and samples as separate buffers. An empty
// problem means success, and expected is compared only then.
struct DirectorCase {
  const char* name;
  Bytes header, samples;
  Bytes expected;
  const char* problem;
};

class DirectorSounds : public testing::TestWithParam<DirectorCase> {};

TEST_P(DirectorSounds, SamplesBigEndianWhateverTheFile) {
  const DirectorCase& c = GetParam();
  const DecodedSound s = DecodeDirectorSound(c.header, c.samples);
  // Checked before the split between success and refusal: the storage is named even when the sound
  // is refused.
  EXPECT_EQ(s.facts.storage, "sndH+sndS");
  if (*c.problem) {
    EXPECT_NE(s.facts.problem.find(c.problem), std::string::npos) << s.facts.problem;
    return;
  }
  ASSERT_EQ(s.facts.problem, "");
  EXPECT_EQ(s.samples, c.expected);
}

// Takes its buffer by value, so a row can spoil one word of a fresh header without touching
// another row.
Bytes WithWord(Bytes b, std::size_t at, std::uint32_t v) {
  fixtures::SetBE32(b, at, v);
  return b;
}

// Each refusal breaks one agreement. With the word at 4 set to 39, the data size no longer matches
// 40 one-byte frames; with the word at 0x50 set to 4, the frame size no longer matches 16-bit
// mono, which needs 2; and the header needs 100 bytes but gets 99. In the stereo row 10 frames use
// 10 * 2 * 2 = 40 of the 80 bytes, and the rest is left out without complaint.
INSTANTIATE_TEST_SUITE_P(
    Headers, DirectorSounds,
    testing::Values(
        DirectorCase{"mono_8bit", fixtures::SndHHeader(40, 22050, 8, 1), kRamp8, kRamp8, ""},
        DirectorCase{"stereo_16bit", fixtures::SndHHeader(10, 44100, 16, 2), kRamp16,
                     Cut(Swapped(kRamp16), 40), ""},
        DirectorCase{
            "short_samples", fixtures::SndHHeader(41, 22050, 8, 1), kRamp8, {}, "claims 41 frames"},
        DirectorCase{"data_size_disagrees",
                     WithWord(fixtures::SndHHeader(40, 22050, 8, 1), 4, 39),
                     kRamp8,
                     {},
                     "data size"},
        DirectorCase{"frame_bytes_disagree",
                     WithWord(fixtures::SndHHeader(20, 22050, 16, 1), 0x50, 4),
                     kRamp16,
                     {},
                     "bytes per frame"},
        DirectorCase{"bits_24", fixtures::SndHHeader(10, 22050, 24, 1), kRamp16, {}, "24-bit"},
        DirectorCase{
            "header_cut", Cut(fixtures::SndHHeader(10, 22050, 8, 1), 99), kRamp8, {}, "99 of 100"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CuePoints, ReadInOrderAndRefusedWhenCut) {
  // The names differ in length, so the reader has to advance by each name's own size to find the
  // next cue.
  const Bytes cupt = fixtures::CuptChunk({{0, "st"}, {22138, "end"}, {22162, "Untitled"}});
  std::vector<CuePoint> cues;
  std::string problem;
  ASSERT_TRUE(ReadCuePoints(cupt, cues, problem));
  ASSERT_EQ(cues.size(), 3u);
  EXPECT_EQ(cues[1].milliseconds, 22138u);
  EXPECT_EQ(cues[2].name, "Untitled");
  // With one byte missing only the last name is damaged, yet the whole list must be refused, and
  // the reason gives the number of cues the chunk claims.
  EXPECT_FALSE(ReadCuePoints(Cut(cupt, cupt.size() - 1), cues, problem));
  EXPECT_NE(problem.find("3 cue points"), std::string::npos);
}

TEST(SoundParts, DirectorHeaderWinsOverTheEmptySndAndCarriesCues) {
  SoundParts p;
  // An empty 'snd ' part beside a filled header must count as absent and not as a broken record.
  p.snd = {};
  p.header = fixtures::SndHHeader(40, 22050, 8, 1, 2, 30);
  p.samples = kRamp8;
  p.cues = fixtures::CuptChunk({{5, "a"}});
  const DecodedSound s = DecodeSoundParts(p);
  ASSERT_EQ(s.facts.problem, "");
  // The loop points come from the Director header built above, with 2 and 30 as its last two
  // arguments.
  EXPECT_EQ(s.facts.loopStart, 2u);
  EXPECT_EQ(s.facts.loopEnd, 30u);
  ASSERT_EQ(s.facts.cues.size(), 1u);
  // With every part empty there is nothing to try, and the member gets this reason instead of an
  // empty sound.
  EXPECT_EQ(DecodeSoundParts({}).facts.problem, "the member holds no sound data");
}

// An MP3 of `frames` frames made by libsndfile (through LAME).
std::optional<Bytes> TestMp3(std::size_t frames, int channels, int rate) {
  return fixtures::SndfileEncode(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, channels, rate,
                                 fixtures::TestTone(frames, channels));
}

TEST(MpegAudio, Mp3MediaDecodesWithItsRateChannelsAndGaplessLength) {
  const std::optional<Bytes> mp3 = TestMp3(11025, 2, 22050);
  ASSERT_TRUE(mp3) << "libsndfile writes MP3";
  const DecodedSound s = DecodeMediaSound(*mp3);
  ASSERT_EQ(s.facts.problem, "");
  EXPECT_EQ(s.facts.encoding, "MP3");
  EXPECT_EQ(s.facts.writtenRate, 22050u);
  EXPECT_EQ(s.facts.channels, 2);
  EXPECT_EQ(s.facts.bits, 16);
  // The encoder's delay and padding are named in its info frame and left out.
  EXPECT_EQ(s.facts.frames, 11025u);
  // The compressed stream is kept byte for byte beside the decoded samples.
  EXPECT_EQ(s.original, *mp3);
  // Four bytes a frame, from two channels of 16 bits: 11025 frames make 44100 bytes.
  EXPECT_EQ(s.samples.size(), s.facts.frames * 4);
}

TEST(MpegAudio, OutputBeyondTheBoundIsRefused) {
  const std::optional<Bytes> mp3 = TestMp3(11025, 1, 22050);
  ASSERT_TRUE(mp3);
  MpegPcm pcm;
  std::string problem;
  // The bound counts bytes of output: 11025 mono frames need 22050 bytes, so 1000 is passed early
  // in the decode.
  EXPECT_FALSE(DecodeMpegAudio(*mp3, 1000, pcm, problem));
  EXPECT_NE(problem.find("more than 1000 bytes"), std::string::npos);
  // The bound is generous here, so the refusal has to come from the data: a run of 0x55 holds no
  // MPEG frame sync.
  EXPECT_FALSE(DecodeMpegAudio(Bytes(500, 0x55), 1 << 20, pcm, problem));
}

// A 'snd ' record of Shockwave Audio: the decoded shape in an extended
// header, the count of frames to drop, then the MPEG stream.
Bytes SwaRecord(const Bytes& mpeg, std::uint32_t frames, std::uint32_t skip) {
  Bytes tail;
  fixtures::PutBE32(tail, skip);
  tail.insert(tail.end(), mpeg.begin(), mpeg.end());
  return fixtures::SndRecord({.header = SndHeaderKind::Extended,
                              .fixedRate = 0x56220000,
                              .sampleSize = 16,
                              .frames = frames,
                              .samples = tail});
}

TEST(ShockwaveAudio, RecordDropsTheSkipAndKeepsTheHeaderFrames) {
  const std::optional<Bytes> mp3 = TestMp3(22050, 1, 22050);
  ASSERT_TRUE(mp3);
  // Decoding the bare stream gives the yardstick for what the record must yield after its skip.
  const DecodedSound whole = DecodeMediaSound(*mp3);
  ASSERT_EQ(whole.facts.problem, "");
  // Dropping 1000 and keeping 20000 uses 21000 of the 22050 frames, so both the start and the end
  // are trimmed. The same skip with 22050 frames claimed would leave only 21050, which is the
  // refusal tested further down.
  const Bytes record = SwaRecord(*mp3, 20000, 1000);
  EXPECT_TRUE(IsShockwaveAudioRecord(record));
  const DecodedSound s = DecodeShockwaveAudioRecord(record);
  ASSERT_EQ(s.facts.problem, "");
  EXPECT_EQ(s.facts.encoding, "SWA");
  EXPECT_EQ(s.facts.skip, 1000u);
  EXPECT_EQ(s.facts.frames, 20000u);
  // A skip of 1000 mono frames is 2000 bytes, so the record must begin where byte 2000 of the full
  // decode lies. Comparing 64 bytes, or 32 frames, pins the offset exactly.
  EXPECT_EQ(Bytes(s.samples.begin(), s.samples.begin() + 64),
            Bytes(whole.samples.begin() + 2000, whole.samples.begin() + 2064));
  // Neither the record's header nor the skip word belongs to the original; it is the MPEG stream
  // alone.
  EXPECT_EQ(s.original, *mp3);
  // A header that claims more frames than the stream gives is refused.
  EXPECT_NE(DecodeShockwaveAudioRecord(SwaRecord(*mp3, 22050, 1000)).facts.problem.find("fewer"),
            std::string::npos);
  // Plain PCM of the same header is not taken for Shockwave Audio.
  EXPECT_FALSE(IsShockwaveAudioRecord(fixtures::SndRecord(
      {.header = SndHeaderKind::Extended, .sampleSize = 16, .frames = 20, .samples = kRamp16})));
}

TEST(ShockwaveAudio, FileInMediaStartsAfterItsHeader) {
  const std::optional<Bytes> mp3 = TestMp3(8000, 1, 22050);
  ASSERT_TRUE(mp3);
  Bytes swa;
  // The length leaves out its own four bytes, so the MPEG stream starts at 64 and not at 60.
  fixtures::PutBE32(swa, 60);  // header length after this word
  // Offsets into this buffer are 4 less than offsets into the file, because the length word stands
  // before it.
  Bytes header(60, 0);
  fixtures::SetBE32(header, 4, 22050);
  fixtures::SetBE32(header, 12, 500);  // frames to drop, at +16 of the file
  header[32] = 'M', header[33] = 'A', header[34] = 'C', header[35] = 'R';
  swa.insert(swa.end(), header.begin(), header.end());
  swa.insert(swa.end(), mp3->begin(), mp3->end());
  const DecodedSound s = DecodeMediaSound(swa);
  ASSERT_EQ(s.facts.problem, "");
  EXPECT_EQ(s.facts.encoding, "SWA");
  EXPECT_EQ(s.facts.skip, 500u);
  // Nothing is trimmed at the end here: what is left after the drop is kept in full, 7500 frames.
  EXPECT_EQ(s.facts.frames, 8000u - 500u);
  EXPECT_EQ(s.original, *mp3);
  // A hundred equal bytes are neither an MPEG stream nor a file with such a header, so media of
  // unknown form must end with a reason.
  EXPECT_NE(DecodeMediaSound(Bytes(100, 1)).facts.problem, "");
}

TEST(WavFile, HeaderDescribesTheSamplesAndPadsAnOddDataChunk) {
  DecodedSound s;
  s.facts.channels = 1, s.facts.bits = 8, s.facts.writtenRate = 22254;
  // Three one-byte samples make the data chunk odd, which calls for a pad byte.
  s.samples = Bytes{1, 2, 3};
  Bytes wav;
  std::string problem;
  ASSERT_TRUE(WavFileBytes(s, wav, problem));
  // 44 bytes of header, 3 of samples and 1 of padding.
  ASSERT_EQ(wav.size(), 48u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  // The RIFF size leaves out its own tag and size field: 48 - 8 = 40.
  EXPECT_EQ(wav[4] | wav[5] << 8, 40);  // RIFF size includes the pad byte
  EXPECT_EQ(wav[24] | wav[25] << 8, 22254);
  EXPECT_EQ(wav[40], 3);  // data size excludes it
  EXPECT_EQ(Bytes(wav.begin() + 44, wav.begin() + 47), s.samples);

  s.facts.channels = 2, s.facts.bits = 16, s.facts.writtenRate = 44100;
  s.samples = Bytes(8, 7);
  ASSERT_TRUE(WavFileBytes(s, wav, problem));
  EXPECT_EQ(wav[32], 4);                                      // block align
  // 44100 frames of 4 bytes each second. Three bytes are enough to read the field back, since
  // 176400 is below 2^24.
  EXPECT_EQ(wav[28] | wav[29] << 8 | wav[30] << 16, 176400);  // bytes per second
  // Seven bytes are not a whole number of 4-byte frames, so no header could describe them
  // correctly.
  s.samples.pop_back();
  EXPECT_FALSE(WavFileBytes(s, wav, problem));
  s.facts.bits = 12;
  EXPECT_FALSE(WavFileBytes(s, wav, problem));
}

}  // namespace
}  // namespace vexil
