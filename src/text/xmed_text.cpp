/*
 * Takes the stored text bytes and font names out of a Text Xtra's member data by walking its
 * sections from mark to mark. ReadXmedText checks each header and length before it cuts out a
 * body, then reads text bodies with Blob and passes font bodies to ReadFonts, which finds its
 * names through Blob too. A bad header, length or text piece ends the read with a reason and no
 * partial result, while font data that does not parse is skipped.
 */
#include "text/xmed_text.h"

#include <algorithm>
#include <string_view>

namespace vexil::text {

namespace {

constexpr std::string_view kMagic = "FFFF0000";
constexpr std::uint8_t kSectionMark = 0x03;
// Mark, type, length and count make 21 bytes, so the fields are read at offsets 1, 5 and 13 from
// the mark.
constexpr std::size_t kSectionHeader = 1 + 4 + 8 + 8;
constexpr std::uint32_t kTextSection = 0x0002;
constexpr std::uint32_t kFontSection = 0x0008;
constexpr std::size_t kFontNameBytes = 64;

// `digits` hex digits at `at`; nothing when one is not a hex digit.
std::optional<std::uint64_t> Hex(std::span<const std::uint8_t> d, std::size_t at,
                                 std::size_t digits) {
  // Comparing `digits` with the bytes left, instead of adding it to `at`, cannot wrap around. Zero
  // digits are refused so that a missing number is not taken for 0.
  if (at > d.size() || digits > d.size() - at || digits == 0) return std::nullopt;
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const std::uint8_t c = d[at + i];
    unsigned n = 0;
    if (c >= '0' && c <= '9') {
      n = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      n = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      n = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    v = v * 16 + n;
  }
  return v;
}

// A byte string of a body: "\x00", hex length, ",", then the bytes. At
// `at` (the "\x00"); moves `at` past it.
std::optional<std::span<const std::uint8_t>> Blob(std::span<const std::uint8_t> body,
                                                  std::size_t& at) {
  if (at >= body.size() || body[at] != 0) return std::nullopt;
  std::size_t comma = at + 1;
  // Eight hex digits hold any length a section can.
  while (comma < body.size() && comma - at <= 9 && body[comma] != ',') ++comma;
  if (comma >= body.size() || body[comma] != ',') return std::nullopt;
  const auto length = Hex(body, at + 1, comma - at - 1);
  if (!length || *length > body.size() - comma - 1) return std::nullopt;
  // `at` moves only on success. For "\x00" then "5,Hello" at 0, the comma is at 2, the length is 5
  // and `at` becomes 8.
  at = comma + 1 + static_cast<std::size_t>(*length);
  return body.subspan(comma + 1, static_cast<std::size_t>(*length));
}

// Searches the body for 64-byte strings without parsing what lies between them; after a zero byte
// that starts no valid string, the search resumes one byte later.
void ReadFonts(std::span<const std::uint8_t> body, XmedText& out) {
  for (std::size_t at = 0; at < body.size();) {
    if (body[at] != 0) {
      ++at;
      continue;
    }
    const std::size_t from = at;
    const auto blob = Blob(body, at);
    if (!blob) {
      at = from + 1;
      continue;
    }
    if (blob->size() != kFontNameBytes) continue;
    // The first byte is the name's length, capped at 63 to stay inside the entry. Empty names are
    // dropped, so an index into `fonts` need not match the table's own numbering.
    const std::size_t n = std::min<std::size_t>((*blob)[0], kFontNameBytes - 1);
    if (n > 0) out.fonts.emplace_back(blob->begin() + 1, blob->begin() + 1 + n);
  }
}

}  // namespace

bool IsXmedText(std::span<const std::uint8_t> data) {
  return data.size() >= kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), data.begin());
}

std::optional<XmedText> ReadXmedText(std::span<const std::uint8_t> data, std::string& reason) {
  if (!IsXmedText(data)) {
    reason = "its Text Xtra data does not start as one";
    return std::nullopt;
  }
  // With no mark after the magic, the loop below does not run and the result is an empty text, not
  // a failure.
  const auto first = std::find(data.begin() + kMagic.size(), data.end(), kSectionMark);
  XmedText out;
  std::size_t at = static_cast<std::size_t>(first - data.begin());
  // Each step moves past a whole section header, so the walk ends.
  while (at + kSectionHeader <= data.size()) {
    const auto type = Hex(data, at + 1, 4);
    const auto length = Hex(data, at + 5, 8);
    const auto count = Hex(data, at + 13, 8);
    if (data[at] != kSectionMark || !type || !length || !count) {
      reason = "its Text Xtra section at byte " + std::to_string(at) + " has no readable header";
      return std::nullopt;
    }
    const std::size_t bodyAt = at + kSectionHeader;
    // The length counts the body and the mark that follows it.
    if (*length == 0 || *length > data.size() - bodyAt + 1 ||
        (bodyAt + *length - 1 < data.size() && data[bodyAt + *length - 1] != kSectionMark)) {
      reason = "its Text Xtra section at byte " + std::to_string(at) + " claims " +
               std::to_string(*length) + " bytes, which do not end where the next one starts";
      return std::nullopt;
    }
    // A header at byte 20 puts the body at 41; a length of 9 then gives the 8 bytes 41 to 48, with
    // the next mark at 49. The last section may end with the data instead of a mark.
    const auto body = data.subspan(bodyAt, static_cast<std::size_t>(*length - 1));
    if (*type == kTextSection) {
      std::size_t in = 0;
      const auto piece = Blob(body, in);
      if (!piece) {
        reason = "its text piece " + std::to_string(out.pieces + 1) + " runs past its section";
        return std::nullopt;
      }
      // Pieces must follow each other without gap or overlap: after a first piece of 5 bytes, the
      // second must have a count of 5.
      if (*count != out.bytes.size()) {
        reason = "its text piece " + std::to_string(out.pieces + 1) + " belongs at byte " +
                 std::to_string(*count) + ", but the text so far ends at byte " +
                 std::to_string(out.bytes.size());
        return std::nullopt;
      }
      out.bytes.insert(out.bytes.end(), piece->begin(), piece->end());
      ++out.pieces;
    } else if (*type == kFontSection) {
      ReadFonts(body, out);
    }
    // Stops on the closing mark, not past it, because that mark opens the next header.
    at = bodyAt + static_cast<std::size_t>(*length - 1);
  }
  return out;
}

}  // namespace vexil::text
