// The stored text of a field or button ("STXT", every release, as a chunk
// or a Director 2/3 resource; big-endian in every file): a 12-byte header of
// header size, text length and style length, the text, then the style runs
// (u16 count, 20 bytes a run).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vexil::text {

// One run of the style table: from `start` (a byte of the text) on.
struct StyleRun {
  std::uint32_t start = 0;
  std::uint16_t height = 0;
  std::uint16_t ascent = 0;
  std::uint16_t fontId = 0;
  std::uint8_t style = 0;  // QuickDraw style bits: 1 bold, 2 italic, 4 underline, ...
  std::uint16_t size = 0;
  std::uint16_t red = 0, green = 0, blue = 0;  // QuickDraw 16-bit components
  bool operator==(const StyleRun&) const = default;
};

struct StoredText {
  std::vector<std::uint8_t> bytes;  // as stored, line ends and all
  std::vector<StyleRun> runs;
  // Why the runs were dropped, when the table does not fit its length or a
  // run starts past the text; the text itself is still good.
  std::string runProblem;
};

inline constexpr std::size_t kStxtHeaderSize = 12;
inline constexpr std::size_t kStyleRunSize = 20;

// Nothing and a reason when the header or the text does not fit the data.
std::optional<StoredText> ReadStxt(std::span<const std::uint8_t> data, std::string& reason);

}  // namespace vexil::text
