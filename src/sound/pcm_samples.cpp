/*
 * Cuts the claimed frames out of stored PCM bytes and puts 16-bit samples into little-endian
 * order. Both limits are checked before out is touched, so a refusal leaves the caller's vector as
 * it was.
 */
#include "sound/pcm_samples.h"

#include "document/block.h"

namespace vexil {

bool PcmToWav(std::span<const std::uint8_t> stored, std::uint64_t frames, std::uint16_t channels,
              std::uint16_t bits, bool bigEndian, std::vector<std::uint8_t>& out,
              std::string& problem) {
  const std::uint64_t frameBytes = std::uint64_t{channels} * (bits / 8);
  if (frameBytes == 0) {
    problem = "sound of " + std::to_string(channels) + " channels of " + std::to_string(bits) +
              "-bit samples";
    return false;
  }
  // Dividing the stored size, not multiplying the claim, keeps a huge claim from overflowing: 10
  // bytes of 16-bit stereo hold 10 / 4 = 2 frames, so 3 are refused.
  if (frames > stored.size() / frameBytes) {
    problem = "the header claims " + std::to_string(frames) + " frames, the " +
              std::to_string(stored.size()) + " stored bytes hold " +
              std::to_string(stored.size() / frameBytes);
    return false;
  }
  const auto bytes = static_cast<std::size_t>(frames * frameBytes);
  if (bytes > kBlockCeiling) {
    problem = "a sound of " + std::to_string(bytes) + " bytes is beyond the size allowed";
    return false;
  }
  out.assign(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(bytes));
  if (bits == 16 && bigEndian)
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) std::swap(out[i], out[i + 1]);
  return true;
}

}  // namespace vexil
