// What is known about one sound member: where and how it is stored, the
// rate as stored and as written, its shape, its loop and cue points, and why
// it cannot be written when it cannot. One value for listing, JSON facts and
// the WAV writer alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexil {

struct CuePoint {
  std::uint32_t milliseconds = 0;
  std::string name;
};

struct SoundFacts {
  // "snd", "sndH+sndS", "ediM", "linked" or "none".
  std::string storage;
  // "pcm8u", "pcm16be", "ima4", "MACE3", "MACE6", "SWA", "MP3", or empty
  // when nothing is known.
  std::string encoding;
  // As stored: a 16.16 fixed rate keeps its fraction (22254.545...).
  double storedRate = 0;
  // The integer a WAV carries: the stored rate truncated, as Director
  // itself stores it in its later headers.
  std::uint32_t writtenRate = 0;
  std::uint16_t channels = 0;
  std::uint16_t bits = 0;  // of the written samples: 8 or 16
  std::uint64_t frames = 0;
  // Leading decoded frames dropped (Shockwave Audio's encoder delay).
  std::uint32_t skip = 0;
  std::uint64_t loopStart = 0;
  std::uint64_t loopEnd = 0;
  bool loops = false;
  std::vector<CuePoint> cues;
  std::string linkedPath;
  // Why the sound cannot be written; empty when it can.
  std::string problem;

  double seconds() const { return storedRate > 0 ? static_cast<double>(frames) / storedRate : 0; }
};

// A sound as the WAV writer takes it: the facts and the interleaved samples
// in WAV's own convention (8-bit unsigned, 16-bit signed little-endian).
struct DecodedSound {
  SoundFacts facts;
  std::vector<std::uint8_t> samples;
  // An MPEG stream kept in the movie, byte for byte as stored, for those who
  // want it without a decode; empty for other sounds.
  std::vector<std::uint8_t> original;
};

}  // namespace vexil
