/*
 * Decodes a complete MPEG audio stream in memory by feeding it to libmpg123 once and pulling out
 * 16-bit samples block by block. The output formats are restricted before the feed is opened, and
 * the read loop runs until the library is done or asks for more input. On failure the output may
 * hold the samples decoded so far, so callers must go by the return value. LooksLikeMpegAudio is a
 * separate test on a few bytes that needs no library.
 */
#include "sound/mpeg_audio.h"

#include <array>
#include <cstring>
#include <memory>

#include "sound/mpg123_library.h"

namespace vexil {

namespace {

// The stream is closed before its handle is destroyed; the library table is kept because both
// functions are reached through it.
struct HandleCloser {
  const LibMpg123* lib = nullptr;
  void operator()(mpg123_handle* h) const {
    lib->close(h);
    lib->destroy(h);
  }
};
using Handle = std::unique_ptr<mpg123_handle, HandleCloser>;

// A live handle knows its own last error, and the code is then ignored; the code serves only when
// no handle could be created.
std::string LibraryProblem(const LibMpg123& lib, mpg123_handle* h, int code) {
  const char* text = h ? lib.strerror(h) : lib.plain_strerror(code);
  return std::string("MPEG audio cannot be decoded (libmpg123: ") + (text ? text : "error") + ")";
}

// Every rate in 16-bit samples, mono and stereo as the stream has them.
bool AskForSixteenBits(const LibMpg123& lib, mpg123_handle* h) {
  // Clearing the formats first leaves only 16-bit output possible, which the copying in
  // DecodeMpegAudio relies on when it takes two bytes per sample.
  if (lib.format_none(h) != MPG123_OK) return false;
  const long* rates = nullptr;
  std::size_t count = 0;
  lib.rates(&rates, &count);
  for (std::size_t i = 0; i < count; ++i)
    if (lib.format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK)
      return false;
  return true;
}

}  // namespace

bool DecodeMpegAudio(std::span<const std::uint8_t> stream, std::uint64_t maxBytes, MpegPcm& out,
                     std::string& problem) {
  out = {};
  std::string why;
  const LibMpg123* lib = LoadLibMpg123(why);
  if (!lib) {
    problem = "libmpg123, which decodes MP3 and Shockwave Audio, is not available (" + why + ")";
    return false;
  }
  int error = MPG123_OK;
  Handle h(lib->create(nullptr, &error), HandleCloser{lib});
  if (!h) {
    problem = LibraryProblem(*lib, nullptr, error);
    return false;
  }
  // Adds to the library's default flags instead of replacing them.
  lib->param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_NO_FRANKENSTEIN, 0);
  if (!AskForSixteenBits(*lib, h.get()) || lib->open_feed(h.get()) != MPG123_OK ||
      lib->feed(h.get(), stream.data(), stream.size()) != MPG123_OK) {
    problem = LibraryProblem(*lib, h.get(), 0);
    return false;
  }
  std::array<unsigned char, 16384> buffer{};
  bool formatKnown = false;
  for (;;) {
    std::size_t done = 0;
    const int code = lib->read(h.get(), buffer.data(), buffer.size(), &done);
    // The first announcement sets the rate and channels. A later one that repeats them is
    // accepted; a different one fails, as MpegPcm has room for a single shape.
    if (code == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, encoding = 0;
      lib->getformat(h.get(), &rate, &channels, &encoding);
      if (formatKnown && (static_cast<std::uint32_t>(rate) != out.rate ||
                          static_cast<std::uint16_t>(channels) != out.channels)) {
        problem = "the MPEG audio changes its rate or channels part way";
        return false;
      }
      out.rate = static_cast<std::uint32_t>(rate);
      out.channels = static_cast<std::uint16_t>(channels);
      formatKnown = true;
    }
    if (done > 0) {
      // Tested before the vector grows, so the samples kept never exceed maxBytes. The vector
      // counts 16-bit samples and done counts bytes, hence the factor of 2.
      if ((out.samples.size() * 2 + done) > maxBytes) {
        problem = "the MPEG audio decodes to more than " + std::to_string(maxBytes) +
                  " bytes, beyond what its stored size allows";
        return false;
      }
      const std::size_t from = out.samples.size();
      out.samples.resize(from + done / 2);
      // libmpg123 writes samples in the machine's own order.
      for (std::size_t i = 0; i < done / 2; ++i) {
        std::int16_t v = 0;
        // Copying the bytes avoids reading a char buffer through a pointer to another type.
        std::memcpy(&v, buffer.data() + i * 2, 2);
        out.samples[from + i] = v;
      }
    }
    // Checked after the copy, so samples delivered together with the last code are kept. The whole
    // stream was fed at the start, so a request for more means its end.
    if (code == MPG123_NEED_MORE || code == MPG123_DONE) break;
    if (code != MPG123_OK && code != MPG123_NEW_FORMAT) {
      problem = LibraryProblem(*lib, h.get(), code);
      return false;
    }
  }
  if (!formatKnown || out.samples.empty()) {
    problem = "the MPEG audio holds no frame that decodes";
    return false;
  }
  return true;
}

bool LooksLikeMpegAudio(std::span<const std::uint8_t> b, std::size_t at) {
  // The first test keeps the subtraction from wrapping when at lies beyond the end.
  if (at > b.size() || b.size() - at < 4) return false;
  const std::uint8_t* p = b.data() + at;
  if (p[0] == 'I' && p[1] == 'D' && p[2] == '3') return true;
  // Eleven set bits: the whole first byte and the top three of the second. FF FB 90 passes with
  // version 3, layer 1, bit rate 9 and rate 0, while a run of FF bytes fails on bit rate 15.
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  const int version = (p[1] >> 3) & 3;  // 1 is reserved
  const int layer = (p[1] >> 1) & 3;    // 0 is reserved
  const int bitrate = p[2] >> 4;        // 15 is not allowed
  const int rate = (p[2] >> 2) & 3;     // 3 is reserved
  return version != 1 && layer != 0 && bitrate != 15 && rate != 3;
}

}  // namespace vexil
