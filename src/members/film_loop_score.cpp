#include "members/film_loop_score.h"

#include <algorithm>
#include <set>
#include <vector>

#include "document/block.h"
#include "document/byte_order.h"

namespace vexil::members {

namespace {

constexpr std::uint32_t kTableMark = 0xFFFFFFFDu;  // -3: the Director 6 table form
constexpr std::size_t kTableHeader = 24;
constexpr std::size_t kFrameHeader = 18;

// Where channel 1's record starts: after the main channels' records.
constexpr std::size_t MainChannels(bool table) {
  return table ? 6 : 2;
}

LoopSprite SpriteOf(std::span<const std::uint8_t> r, std::uint16_t size, bool table, int channel) {
  LoopSprite s;
  s.channel = channel;
  if (table) {
    s.library = static_cast<std::int16_t>(ReadBE16(r, 4));
    s.member = ReadBE16(r, 6);
  } else if (size == 24) {
    s.library = static_cast<std::int16_t>(ReadBE16(r, 2));
    s.member = ReadBE16(r, 4);
  } else {
    // The Director 4 record names no library: the loop's own.
    s.library = -1;
    s.member = ReadBE16(r, 6);
  }
  return s;
}

}  // namespace

bool ReadFilmLoopRecord(std::span<const std::uint8_t> specific, FilmLoopFacts& loop,
                        std::string& reason) {
  if (specific.size() < 12) {
    reason = "its film loop record of " + std::to_string(specific.size()) + " bytes is cut short";
    return false;
  }
  loop.top = static_cast<std::int16_t>(ReadBE16(specific, 0));
  loop.left = static_cast<std::int16_t>(ReadBE16(specific, 2));
  loop.bottom = static_cast<std::int16_t>(ReadBE16(specific, 4));
  loop.right = static_cast<std::int16_t>(ReadBE16(specific, 6));
  loop.flags = ReadBE32(specific, 8);
  return true;
}

bool ReadFilmLoopScore(std::span<const std::uint8_t> d, FilmLoopFacts& loop, std::string& reason) {
  const bool table = ReadBE32(d, 4) == kTableMark;
  std::span<const std::uint8_t> frames = d;
  if (table) {
    const std::uint32_t entries = ReadBE32(d, 12);
    // Each entry has a 4-byte offset, so the data bounds the count.
    if (d.size() < kTableHeader || entries >= (d.size() - kTableHeader) / 4) {
      reason = "its score table claims " + std::to_string(entries) + " entries, more than fit";
      return false;
    }
    const std::size_t base = kTableHeader + (std::size_t{entries} + 1) * 4;
    const std::uint32_t from = ReadBE32(d, kTableHeader);
    const std::uint32_t to = entries > 0 ? ReadBE32(d, kTableHeader + 4) : from;
    if (from > to || to > d.size() - base) {
      reason = "its score's frame data lies outside the score";
      return false;
    }
    frames = d.subspan(base + from, to - from);
  }
  if (frames.size() < kFrameHeader) {
    reason = "its score's frame data of " + std::to_string(frames.size()) + " bytes is cut short";
    return false;
  }
  const std::uint32_t end = ReadBE32(frames, 0);
  loop.headerFrames = ReadBE32(frames, 8);
  loop.spriteSize = ReadBE16(frames, 14);
  loop.channels = ReadBE16(frames, 16);
  loop.format = table ? "d6" : loop.spriteSize == 20 ? "d4" : "d5";
  if (end < kFrameHeader || end > frames.size()) {
    reason = "its score's frames end at byte " + std::to_string(end) + ", outside its " +
             std::to_string(frames.size()) + " bytes";
    return false;
  }
  const std::size_t main = MainChannels(table);
  if (loop.spriteSize < 8 || loop.channels <= main) {
    reason = "its score's sprite records (" + std::to_string(loop.spriteSize) + " bytes, " +
             std::to_string(loop.channels) + " channels) cannot be read";
    return false;
  }
  // A change's u16 offset and u16 size reach no further than this, so the
  // records beyond it stay empty whatever the header claims.
  constexpr std::size_t kReachable = 2 * std::size_t{0xFFFF};
  std::vector<std::uint8_t> buffer(
      std::min(std::size_t{loop.channels} * loop.spriteSize, kReachable));
  // The channels a change has touched: only they can show a sprite.
  std::set<std::size_t> touched;
  // The header's second word is its own length (20): the frames follow it.
  const std::uint32_t headerLength = ReadBE32(frames, 4);
  if (headerLength < kFrameHeader || headerLength > end) {
    reason = "its score's frame header claims " + std::to_string(headerLength) + " bytes";
    return false;
  }
  std::size_t at = headerLength;
  loop.frames.clear();
  // A 2-byte frame repeats every sprite of the one before it, so the list
  // can grow with the square of the data: it is held to what a block may
  // take.
  constexpr std::size_t kMostSprites = kBlockCeiling / sizeof(LoopSprite);
  std::size_t listed = 0;
  while (at < end) {
    const std::uint16_t length = ReadBE16(frames, at);
    if (length < 2 || length > end - at) {
      reason = "frame " + std::to_string(loop.frames.size() + 1) +
               " of its score runs past the "
               "frame data";
      return false;
    }
    for (std::size_t in = at + 2; in < at + length;) {
      if (at + length - in < 4) {
        reason = "a change in frame " + std::to_string(loop.frames.size() + 1) + " is cut short";
        return false;
      }
      const std::uint16_t size = ReadBE16(frames, in);
      const std::uint16_t offset = ReadBE16(frames, in + 2);
      in += 4;
      if (size > at + length - in || std::size_t{offset} + size > buffer.size()) {
        reason = "a change in frame " + std::to_string(loop.frames.size() + 1) +
                 " lies outside the frame or the channels";
        return false;
      }
      std::copy_n(frames.begin() + static_cast<std::ptrdiff_t>(in), size, buffer.begin() + offset);
      for (std::size_t c = offset / loop.spriteSize;
           size > 0 && c * loop.spriteSize < offset + size; ++c)
        if (c >= main && (c + 1) * loop.spriteSize <= buffer.size()) touched.insert(c);
      in += size;
    }
    at += length;
    std::vector<LoopSprite>& shown = loop.frames.emplace_back();
    for (auto it = touched.begin(); it != touched.end();) {
      const std::size_t c = *it;
      const auto record =
          std::span<const std::uint8_t>(buffer).subspan(c * loop.spriteSize, loop.spriteSize);
      const LoopSprite s = SpriteOf(record, loop.spriteSize, table, static_cast<int>(c - main + 1));
      if (s.member != 0) {
        shown.push_back(s);
        ++it;
      } else {
        // Emptied again: it shows nothing until a change touches it.
        if (std::ranges::all_of(record, [](std::uint8_t b) { return b == 0; }))
          it = touched.erase(it);
        else
          ++it;
      }
    }
    listed += shown.size();
    if (listed > kMostSprites) {
      reason = "its score lists more sprites than can be held";
      return false;
    }
  }
  loop.consumed = at == end;
  return true;
}

}  // namespace vexil::members
