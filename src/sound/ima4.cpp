/*
 * Expands four-bit ADPCM packets into interleaved 16-bit little-endian samples. DecodeIma4 checks
 * the channel count, the stored size and the output size before it allocates, then hands each
 * packet to DecodePacket with the place and stride of its channel. A packet starts from the state
 * in its own first two bytes, so nothing is carried from one packet to the next.
 */
#include "sound/ima4.h"

#include <algorithm>
#include <array>

#include "document/block.h"
#include "document/byte_order.h"

namespace vexil {

namespace {

constexpr std::array<std::int16_t, 89> kStep = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Indexed by the whole code. Bit 3 is only the sign, so both halves are the same: small
// differences shrink the step slowly, large ones grow it fast.
constexpr std::array<int, 16> kIndexChange = {-1, -1, -1, -1, 2, 4, 6, 8,
                                              -1, -1, -1, -1, 2, 4, 6, 8};

// One packet into 64 samples, written every `stride` samples of out.
void DecodePacket(std::span<const std::uint8_t> packet, std::int16_t* out, std::size_t stride) {
  // A state of 0x1234 gives predictor 0x1200 (4608) and index 0x34 (52).
  const std::uint16_t state = ReadBE16(packet, 0);
  // The upper nine bits are the predictor, the lower seven the step index.
  int predictor = static_cast<std::int16_t>(state & 0xFF80);
  // Seven bits can hold up to 127, but the step table ends at 88.
  int index = std::min<int>(state & 0x7F, 88);
  for (std::size_t n = 0; n < kIma4FramesPerPacket; ++n) {
    const std::uint8_t byte = packet[2 + n / 2];
    // The low half of a byte comes first in time, then the high half.
    const int code = n % 2 == 0 ? byte & 0x0F : byte >> 4;
    const int step = kStep[static_cast<std::size_t>(index)];
    // The shifts are added separately, each rounded down. With index 8 the step is 16, and code 5
    // gives 2 + 4 + 16 = 22; the index then rises by 4 to 12, where the step is 23.
    int diff = step >> 3;
    if (code & 1) diff += step >> 2;
    if (code & 2) diff += step >> 1;
    if (code & 4) diff += step;
    if (code & 8) diff = -diff;
    // Without the clamp, the narrowing below would turn a loud peak into a value of the opposite
    // sign.
    predictor = std::clamp(predictor + diff, -32768, 32767);
    index = std::clamp(index + kIndexChange[static_cast<std::size_t>(code)], 0, 88);
    out[n * stride] = static_cast<std::int16_t>(predictor);
  }
}

}  // namespace

bool DecodeIma4(std::span<const std::uint8_t> stored, std::uint64_t packets, std::uint16_t channels,
                std::vector<std::uint8_t>& out, std::string& problem) {
  if (channels == 0) {
    problem = "IMA4 sound of no channels";
    return false;
  }
  const std::uint64_t groupBytes = kIma4PacketBytes * channels;
  // Dividing the stored size keeps a huge claimed count from overflowing a product and passing the
  // test.
  if (packets > stored.size() / groupBytes) {
    problem = "the header claims " + std::to_string(packets) + " IMA4 packets per channel, the " +
              std::to_string(stored.size()) + " stored bytes hold " +
              std::to_string(stored.size() / groupBytes);
    return false;
  }
  const std::uint64_t samples = packets * kIma4FramesPerPacket * channels;
  if (samples * 2 > kBlockCeiling) {
    problem = "a sound of " + std::to_string(samples * 2) + " bytes is beyond the size allowed";
    return false;
  }
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(samples));
  for (std::uint64_t p = 0; p < packets; ++p)
    for (std::uint16_t c = 0; c < channels; ++c) {
      // Packets alternate by channel, samples by frame. In stereo, packet 1 of the second channel
      // is read at (1 * 2 + 1) * 34 = 102 and written from sample 1 * 64 * 2 + 1 = 129, every
      // second place.
      const std::size_t at = static_cast<std::size_t>((p * channels + c) * kIma4PacketBytes);
      DecodePacket(stored.subspan(at, kIma4PacketBytes),
                   pcm.data() + static_cast<std::size_t>(p * kIma4FramesPerPacket * channels) + c,
                   channels);
    }
  out.resize(pcm.size() * 2);
  for (std::size_t i = 0; i < pcm.size(); ++i)
    WriteLE16(out, i * 2, static_cast<std::uint16_t>(pcm[i]));
  return true;
}

}  // namespace vexil
