/*
 * Splits a text record into its text bytes and style runs. Bad header or text lengths refuse the
 * record, while a bad style table sets runProblem, leaves the runs empty and still returns the
 * text.
 */
#include "text/stxt.h"

#include "document/byte_order.h"

namespace vexil::text {

std::optional<StoredText> ReadStxt(std::span<const std::uint8_t> data, std::string& reason) {
  if (data.size() < kStxtHeaderSize) {
    reason = "its text record of " + std::to_string(data.size()) + " bytes is cut short";
    return std::nullopt;
  }
  const std::uint32_t headerSize = ReadBE32(data, 0);
  const std::uint32_t textLength = ReadBE32(data, 4);
  const std::uint32_t styleLength = ReadBE32(data, 8);
  // headerSize is tested first, so the subtraction after it cannot wrap. A header longer than 12
  // bytes is accepted and its extra bytes skipped.
  if (headerSize < kStxtHeaderSize || headerSize > data.size() ||
      textLength > data.size() - headerSize) {
    reason = "its text of " + std::to_string(textLength) + " bytes runs past its " +
             std::to_string(data.size()) + "-byte record";
    return std::nullopt;
  }
  StoredText out;
  const auto text = data.subspan(headerSize, textLength);
  out.bytes.assign(text.begin(), text.end());
  const std::size_t stylesAt = std::size_t{headerSize} + textLength;
  const std::size_t stylesHeld = data.size() - stylesAt;
  if (styleLength == 0) return out;
  // A table has to hold at least its 2-byte count, which also keeps styleLength - 2 below from
  // wrapping.
  if (styleLength > stylesHeld || styleLength < 2) {
    out.runProblem =
        "its style table of " + std::to_string(styleLength) + " bytes runs past the record";
    return out;
  }
  const std::uint16_t count = ReadBE16(data, stylesAt);
  // Each run takes 20 bytes of the table, so the table's length bounds them.
  if (std::size_t{count} * kStyleRunSize > styleLength - 2) {
    // A 42-byte table has 40 bytes for runs: a count of 2 fits, 3 would need 60. Bytes left over
    // are ignored.
    out.runProblem = "its style table claims " + std::to_string(count) + " runs, more than its " +
                     std::to_string(styleLength) + " bytes hold";
    return out;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = stylesAt + 2 + i * kStyleRunSize;
    StyleRun r;
    r.start = ReadBE32(data, at);
    r.height = ReadBE16(data, at + 4);
    r.ascent = ReadBE16(data, at + 6);
    r.fontId = ReadBE16(data, at + 8);
    r.style = data[at + 10];
    r.size = ReadBE16(data, at + 12);
    r.red = ReadBE16(data, at + 14);
    r.green = ReadBE16(data, at + 16);
    r.blue = ReadBE16(data, at + 18);
    // Equal starts pass, and so does a start at the very end of the text.
    if (r.start > textLength || (!out.runs.empty() && r.start < out.runs.back().start)) {
      out.runProblem = "style run " + std::to_string(i + 1) + " starts at byte " +
                       std::to_string(r.start) + ", outside the text or before the run ahead of it";
      // One bad run discards those already read, so callers get the full table or none.
      out.runs.clear();
      return out;
    }
    out.runs.push_back(r);
  }
  return out;
}

}  // namespace vexil::text
