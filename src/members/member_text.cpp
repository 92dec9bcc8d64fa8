/*
 * Turns stored member text into UTF-8 spans with styles and records the outcome on the cast
 * member. KeepStxt drives the work for styled text: it parses the chunk, has StyledText split the
 * bytes at the style runs, and notes damage. PlainText covers text without runs, and RunNotes sums
 * up the runs in a short line for people.
 */
#include "members/member_text.h"

#include <cstdio>

namespace vexil::members {

namespace {

std::string Decoded(std::span<const std::uint8_t> bytes, const text::TextEncoding& encoding) {
  return text::LfLineEnds(text::Decode(bytes, encoding).utf8);
}

}  // namespace

text::RichText StyledText(const text::StoredText& stored, const text::TextEncoding& encoding,
                          const FontNames& fonts) {
  text::RichText out;
  out.storedBytes = stored.bytes.size();
  const std::span<const std::uint8_t> all(stored.bytes);
  if (stored.runs.empty()) {
    out.spans.push_back({Decoded(all, encoding), std::nullopt});
    return out;
  }
  // Bytes before the first run have no style of their own.
  if (stored.runs.front().start > 0)
    out.spans.push_back({Decoded(all.first(stored.runs.front().start), encoding), std::nullopt});
  // Each run reaches to the start of the next, the last to the end of the text: runs at 0 and 4 in
  // 10 bytes give bytes 0 to 3 and 4 to 9. Starts must ascend and stay within the text, since the
  // lengths are unsigned differences. Cutting comes before decoding because starts count stored
  // bytes, not UTF-8 ones.
  for (std::size_t i = 0; i < stored.runs.size(); ++i) {
    const text::StyleRun& r = stored.runs[i];
    const std::size_t end = i + 1 < stored.runs.size() ? stored.runs[i + 1].start : all.size();
    text::TextStyle style;
    style.fontId = r.fontId;
    // A font id missing from the table leaves the name unset; the id is kept either way.
    if (const auto it = fonts.find(r.fontId); it != fonts.end()) style.font = it->second;
    style.size = r.size;
    style.style = r.style;
    style.red = r.red;
    style.green = r.green;
    style.blue = r.blue;
    out.spans.push_back({Decoded(all.subspan(r.start, end - r.start), encoding), style});
  }
  return out;
}

text::RichText PlainText(std::span<const std::uint8_t> bytes, const text::TextEncoding& encoding) {
  text::RichText out;
  out.storedBytes = bytes.size();
  out.spans.push_back({Decoded(bytes, encoding), std::nullopt});
  return out;
}

// Lists at most four runs as start:font(id)/size/style/colour, for example
// "0:Geneva(3)/s12/st1/000000000000", parted by semicolons. A closing ";..." tells that there are
// more.
std::string RunNotes(const text::StoredText& stored, const FontNames& fonts) {
  std::string out;
  constexpr std::size_t kShown = 4;
  for (std::size_t i = 0; i < stored.runs.size() && i < kShown; ++i) {
    const text::StyleRun& r = stored.runs[i];
    const auto it = fonts.find(r.fontId);
    char colour[16];
    std::snprintf(colour, sizeof colour, "%04x%04x%04x", r.red, r.green, r.blue);
    if (!out.empty()) out += ';';
    out += std::to_string(r.start) + ":" + (it != fonts.end() ? it->second : std::string()) + "(" +
           std::to_string(r.fontId) + ")/s" + std::to_string(r.size) + "/st" +
           std::to_string(r.style) + "/" + colour;
  }
  if (stored.runs.size() > kShown) out += ";...";
  return out;
}

std::optional<text::StoredText> KeepStxt(std::span<const std::uint8_t> stxt,
                                         const text::TextEncoding& encoding, const FontNames& fonts,
                                         CastMember& m) {
  std::string reason;
  // If the chunk cannot be parsed, the member is marked damaged and gets no text.
  std::optional<text::StoredText> stored = text::ReadStxt(stxt, reason);
  if (!stored) {
    MarkDamaged(m, reason);
    return std::nullopt;
  }
  m.text = StyledText(*stored, encoding, fonts);
  m.kept = "text " + std::to_string(stored->bytes.size()) + " bytes, " +
           std::to_string(stored->runs.size()) + " runs";
  // Bad runs also mark the member damaged, but its text stays set and the stored text is still
  // returned, so the plain text can be exported without the RTF.
  if (!stored->runProblem.empty()) MarkDamaged(m, stored->runProblem);
  return stored;
}

}  // namespace vexil::members
