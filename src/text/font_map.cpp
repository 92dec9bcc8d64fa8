/*
 * Follows each fixed-size entry's offset to a length-prefixed name, testing offset and length
 * against the data before copying.
 */
#include "text/font_map.h"

#include "document/byte_order.h"

namespace vexil::text {

namespace {

constexpr std::size_t kCountAt = 16;
constexpr std::size_t kEntriesAt = 36;
constexpr std::size_t kEntrySize = 8;

}  // namespace

FontMap ReadFontMap(std::span<const std::uint8_t> d, bool littleEndian, std::size_t& dropped) {
  const auto u32 = [&](std::size_t at) { return littleEndian ? ReadLE32(d, at) : ReadBE32(d, at); };
  const auto u16 = [&](std::size_t at) { return littleEndian ? ReadLE16(d, at) : ReadBE16(d, at); };
  FontMap out;
  dropped = 0;
  if (d.size() < kEntriesAt) return out;
  // 64-bit, so that adding two u32 offsets cannot wrap past the checks below.
  const std::uint64_t namesAt = std::uint64_t{8} + u32(0);
  const std::uint32_t count = u32(kCountAt);
  // Entries past the data are not there, whatever the count says.
  const std::size_t held = (d.size() - kEntriesAt) / kEntrySize;
  // A 60-byte map holds (60 - 36) / 8 = 3 entries; a count of 5 adds 2 to dropped.
  if (count > held) dropped += count - held;
  for (std::size_t i = 0; i < std::min<std::size_t>(count, held); ++i) {
    const std::size_t at = kEntriesAt + i * kEntrySize;
    const std::uint64_t nameAt = namesAt + u32(at);
    const std::uint16_t id = u16(at + 6);
    if (nameAt + 4 > d.size()) {
      ++dropped;
      continue;
    }
    const std::uint32_t length = u32(static_cast<std::size_t>(nameAt));
    // The check above leaves at least 4 bytes from nameAt, so this subtraction cannot wrap.
    if (length > d.size() - nameAt - 4) {
      ++dropped;
      continue;
    }
    const auto from = d.begin() + static_cast<std::ptrdiff_t>(nameAt + 4);
    // A repeated id keeps its first name, as emplace does not overwrite.
    out.names.emplace(id, std::vector<std::uint8_t>(from, from + length));
  }
  return out;
}

}  // namespace vexil::text
