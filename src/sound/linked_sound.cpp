/*
 * Reads a whole sound file through libsndfile, loaded at run time, into a DecodedSound. The shape
 * the library reports is checked before the buffer is sized from it; the samples are then read as
 * 16-bit and narrowed again for 8-bit files. The facts other than the problem are filled only
 * after the read, so a failed call sets nothing but facts.problem.
 */
#include "sound/linked_sound.h"

#include <memory>
#include <vector>

#include "document/block.h"
#include "document/byte_order.h"
#include "sound/sndfile_library.h"

namespace vexil {

namespace {

// Carries the library table because close is reached through a pointer in it. unique_ptr does not
// call it for a null file, so a failed open needs no special case.
struct FileCloser {
  const LibSndfile* lib = nullptr;
  void operator()(SNDFILE* f) const { lib->close(f); }
};

}  // namespace

bool ReadLinkedSoundFile(const std::string& path, DecodedSound& out) {
  std::string why;
  const LibSndfile* lib = LoadLibSndfile(why);
  if (!lib) {
    out.facts.problem = "the linked file " + path +
                        " cannot be read: libsndfile, which reads linked sound files, is not "
                        "available (" +
                        why + ")";
    return false;
  }
  // libsndfile expects a zeroed format when it opens a file for reading.
  SF_INFO info{};
  std::unique_ptr<SNDFILE, FileCloser> file(lib->open(path.c_str(), SFM_READ, &info),
                                            FileCloser{lib});
  if (!file) {
    out.facts.problem =
        "the linked file " + path + " cannot be read as sound (" + lib->strerror(nullptr) + ")";
    return false;
  }
  // The sign of frames is tested before the cast, which would turn a negative count into a huge
  // one.
  if (info.channels < 1 || info.channels > 8 || info.samplerate < 1 || info.frames < 0 ||
      static_cast<std::uint64_t>(info.frames) * info.channels * 2 > kBlockCeiling) {
    out.facts.problem = "the linked file " + path + " has a shape no WAV of ours holds";
    return false;
  }
  const int subtype = info.format & SF_FORMAT_SUBMASK;
  const bool eightBit = subtype == SF_FORMAT_PCM_U8 || subtype == SF_FORMAT_PCM_S8;
  std::vector<short> pcm(static_cast<std::size_t>(info.frames) * info.channels);
  const sf_count_t got = lib->readf_short(file.get(), pcm.data(), info.frames);
  // The read may deliver fewer frames than announced; the buffer is cut to those that came, and
  // facts.frames counts the same.
  pcm.resize(static_cast<std::size_t>(got) * info.channels);
  SoundFacts& f = out.facts;
  f.storedRate = info.samplerate;
  f.writtenRate = static_cast<std::uint32_t>(info.samplerate);
  f.channels = static_cast<std::uint16_t>(info.channels);
  f.frames = static_cast<std::uint64_t>(got);
  f.bits = eightBit ? 8 : 16;
  f.encoding = eightBit ? "pcm8u" : "pcm16";
  if (eightBit) {
    out.samples.resize(pcm.size());
    // libsndfile puts an 8-bit sample in the high byte of the short, so -32768 becomes 0, silence
    // 128 and 32512 becomes 255.
    for (std::size_t i = 0; i < pcm.size(); ++i)
      out.samples[i] = static_cast<std::uint8_t>((pcm[i] >> 8) + 128);
  } else {
    out.samples.resize(pcm.size() * 2);
    for (std::size_t i = 0; i < pcm.size(); ++i)
      WriteLE16(out.samples, i * 2, static_cast<std::uint16_t>(pcm[i]));
  }
  return true;
}

}  // namespace vexil
