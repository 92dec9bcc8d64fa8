/*
 * Loads the whole linked file into memory, lets libsndfile parse it through callbacks over that
 * buffer, and converts the result to WAV samples. libsndfile always delivers 16-bit values here;
 * the file's subtype then decides whether they are narrowed back to 8 bits. Each failure leaves
 * its reason in out.facts.problem, and the facts describing the sound are filled in only after all
 * checks have passed.
 */
#include "sound/linked_sound.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "document/block.h"
#include "document/byte_order.h"
#include "document/movie_file.h"
#include "sound/sndfile_library.h"

namespace vexil {

namespace {

// Carries the function table because the close function is a pointer found at run time, not a
// linked symbol.
struct FileCloser {
  const LibSndfile* lib = nullptr;
  void operator()(SNDFILE* f) const { lib->close(f); }
};

// The file's bytes as libsndfile reads them: a file inside a container has
// no path of its own.
struct HeldBytes {
  std::vector<std::uint8_t> bytes;
  sf_count_t at = 0;
};

sf_count_t Length(void* user) {
  return static_cast<sf_count_t>(static_cast<HeldBytes*>(user)->bytes.size());
}

// The position is clamped to the buffer, which Read relies on to compute what is left. With 100
// bytes held, -10 from SEEK_END gives 90 and +10 gives 100.
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  HeldBytes& held = *static_cast<HeldBytes*>(user);
  const sf_count_t size = Length(user);
  const sf_count_t base = whence == SEEK_CUR ? held.at : whence == SEEK_END ? size : 0;
  held.at = std::clamp<sf_count_t>(base + offset, 0, size);
  return held.at;
}

// Returns fewer bytes than asked near the end, and 0 at the end.
sf_count_t Read(void* to, sf_count_t count, void* user) {
  HeldBytes& held = *static_cast<HeldBytes*>(user);
  const sf_count_t n = std::clamp<sf_count_t>(count, 0, Length(user) - held.at);
  std::copy_n(held.bytes.begin() + held.at, n, static_cast<std::uint8_t*>(to));
  held.at += n;
  return n;
}

// The file is opened only for reading; this fills the callback's place and reports nothing
// written.
sf_count_t Write(const void*, sf_count_t, void*) {
  return 0;
}

sf_count_t Tell(void* user) {
  return static_cast<HeldBytes*>(user)->at;
}

}  // namespace

bool ReadLinkedSoundFile(const MovieSource& source, const std::string& path, DecodedSound& out) {
  HeldBytes held;
  {
    MovieFile bytes(source);
    const std::uint64_t size = bytes.is_open() ? bytes.Size() : 0;
    // Read whole, so no larger than any block may be.
    if (size > kBlockCeiling) {
      out.facts.problem = "the linked file " + path + " has " + std::to_string(size) +
                          " bytes, more than a sound file may";
      return false;
    }
    held.bytes.resize(static_cast<std::size_t>(size));
    // A file that did not open has size 0 and would match an empty read, so is_open() is tested as
    // well.
    if (!bytes.is_open() || bytes.Read(held.bytes) != held.bytes.size()) {
      out.facts.problem = "the linked file " + path + " cannot be read";
      return false;
    }
  }
  std::string why;
  const LibSndfile* lib = LoadLibSndfile(why);
  if (!lib) {
    out.facts.problem = "the linked file " + path +
                        " cannot be read: libsndfile, which reads linked sound files, is not "
                        "available (" +
                        why + ")";
    return false;
  }
  SF_INFO info{};
  SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
  // The handle keeps a pointer to held, which is declared earlier and so outlives it: the file is
  // closed before the buffer is destroyed.
  std::unique_ptr<SNDFILE, FileCloser> file(lib->openVirtual(&io, SFM_READ, &info, &held),
                                            FileCloser{lib});
  if (!file) {
    // There is no handle to ask after a failed open; a null one makes libsndfile report its last
    // general error.
    out.facts.problem =
        "the linked file " + path + " cannot be read as sound (" + lib->strerror(nullptr) + ")";
    return false;
  }
  // Checked before the buffer is allocated from these numbers. Negative frames are ruled out
  // before the cast to unsigned, and the factor 2 is the bytes of a 16-bit sample.
  if (info.channels < 1 || info.channels > 8 || info.samplerate < 1 || info.frames < 0 ||
      static_cast<std::uint64_t>(info.frames) * info.channels * 2 > kBlockCeiling) {
    out.facts.problem = "the linked file " + path + " has a shape no WAV of ours holds";
    return false;
  }
  const int subtype = info.format & SF_FORMAT_SUBMASK;
  const bool eightBit = subtype == SF_FORMAT_PCM_U8 || subtype == SF_FORMAT_PCM_S8;
  std::vector<short> pcm(static_cast<std::size_t>(info.frames) * info.channels);
  const sf_count_t got = lib->readf_short(file.get(), pcm.data(), info.frames);
  // Decoding may stop short of the header's claim; the samples and the frame count below follow
  // what was actually read.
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
    // The upper byte holds the 8-bit value, and adding 128 makes it unsigned: -32768 becomes 0, 0
    // becomes 128, and 32512 becomes 255.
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
