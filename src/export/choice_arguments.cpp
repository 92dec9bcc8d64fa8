/*
 * Tries the accepted forms of each choice in a fixed order and stores the first that fits, or
 * returns false with a message for the person. ParsePaletteChoice and ParseTransparency reset
 * their result first, so a refusal leaves the default there. ParseKinds and ParseEncoding work on
 * a local value and assign it at the end, so a refusal leaves the caller's earlier choice alone.
 * The error string is written only on refusal.
 */
#include "export/choice_arguments.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "document/ascii_case.h"
#include "palettes/builtin_palettes.h"
#include "rifxmovie/builtin_palettes.h"

namespace vexil {

namespace {

// A whole decimal number, optionally negative.
template <typename Int>
bool ParseWhole(std::string_view text, Int& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so the test for the end is what refuses
  // "12x". It takes no leading space or plus sign, and a number too large for Int sets ec.
  return ec == std::errc{} && at == end;
}

// The range joins the signed and unsigned readings of 16 bits: -2 and 65534 both pass and stay
// different values, 70000 does not. A refused number may still have been stored in id, so id
// counts only on true.
bool ParsePaletteId(std::string_view text, std::int32_t& id) {
  // Palette IDs are 16-bit resource or chunk numbers.
  return ParseWhole(text, id) && id >= -32768 && id <= 65535;
}

// A table of the older movies (which are all named by words), or one of
// Director 4/5's; the build of each picture says when the movie's kind
// has no such table.
bool IsBuiltInName(std::string_view text) {
  if (FindBuiltInPalette(text)) return true;
  return std::ranges::any_of(rifx::BuiltinPalettes(), [text](const rifx::BuiltinPalette& p) {
    return SameIgnoringAsciiCase(p.name, text);
  });
}

// Built by appending: GCC 12 warns falsely about literal + string + literal.
std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '\'';
  quoted += text;
  quoted += '\'';
  return quoted;
}

}  // namespace

bool ParsePaletteChoice(std::string_view text, PaletteOverride& choice, std::string& error) {
  choice = PaletteOverride{};
  if (text == "movie") return true;
  if (text == "gray") text = "grey";
  std::int32_t id = 0;
  if (ParsePaletteId(text, id)) {
    choice.kind = PaletteOverride::Kind::MovieClut;
    choice.clutId = id;
    return true;
  }
  if (IsBuiltInName(text)) {
    choice.kind = PaletteOverride::Kind::BuiltIn;
    choice.builtInName = std::string(text);
    return true;
  }
  const std::size_t colon = text.rfind(':');
  // The last colon counts, so "C:/m.dir:12" splits into C:/m.dir and 12. Without an ID, "C:/m.dir"
  // is refused because "/m.dir" is no number, and colon > 0 refuses an empty file name, as in
  // ":12".
  if (colon != std::string_view::npos && colon > 0 && ParsePaletteId(text.substr(colon + 1), id)) {
    choice.kind = PaletteOverride::Kind::OtherMovie;
    choice.clutId = id;
    choice.otherMovie = MovieSource(std::string(text.substr(0, colon)));
    return true;
  }
  error = Quoted(text);
  error +=
      " is not a palette: give movie, a palette ID, a built-in name (system, grey, mono, ...) "
      "or FILE:ID";
  return false;
}

bool ParseTransparency(std::string_view text, Transparency& transparency, std::string& error) {
  transparency = Transparency{};
  if (text == "white") {
    transparency.rgb = 0xFFFFFF;
    return true;
  }
  // The reset value is black already: kind Colour with rgb 0.
  if (text == "black") return true;
  if (text.starts_with("index:")) {
    int index = 0;
    if (ParseWhole(text.substr(6), index) && index >= 0 && index <= 255) {
      transparency.kind = Transparency::Kind::Index;
      transparency.index = index;
      return true;
    }
  } else if (text.size() == 7 && text[0] == '#') {
    std::uint32_t rgb = 0;
    const char* end = text.data() + text.size();
    // The unsigned type makes from_chars refuse a minus sign and the end test refuses a stray
    // letter, so exactly six hex digits pass: "#FF8000" gives 0xFF8000, "#FF80G0" fails.
    const auto [at, ec] = std::from_chars(text.data() + 1, end, rgb, 16);
    if (ec == std::errc{} && at == end) {
      transparency.rgb = rgb;
      return true;
    }
  }
  error = Quoted(text);
  error += " is not a transparent colour: give white, black, index:N (0-255) or #RRGGBB";
  return false;
}

namespace {

// The words --kinds takes, each with the kind it chooses.
struct KindWord {
  std::string_view word;
  // A pointer to member, so that ParseKinds can set the flag of whichever word it met without a
  // branch for each kind.
  bool ExportKinds::*chosen;
};
constexpr std::array kKindWords{
    KindWord{"bitmaps", &ExportKinds::bitmaps},
    KindWord{"pictures", &ExportKinds::bitmaps},  // the viewer's word for them
    KindWord{"sounds", &ExportKinds::sounds},
    KindWord{"palettes", &ExportKinds::palettes},
    KindWord{"text", &ExportKinds::text},
    KindWord{"scripts", &ExportKinds::scripts},
    KindWord{"media", &ExportKinds::media},
    KindWord{"shapes", &ExportKinds::shapes},
    KindWord{"filmloops", &ExportKinds::filmLoops},
};

}  // namespace

bool ParseKinds(std::string_view text, ExportKinds& kinds, std::string& error) {
  // bitmaps is true by default and must be cleared here, or "sounds" alone would export pictures
  // too. The fields not listed default to false.
  ExportKinds chosen{false, false, false};
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    // In "text,media" the comma at 4 gives a word of 4 characters and the next search starts at 5.
    // An empty word matches no kind, so "", "text," and "text,,media" are refused.
    const std::string_view word =
        text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
    const auto named = std::find_if(kKindWords.begin(), kKindWords.end(),
                                    [&](const KindWord& kind) { return kind.word == word; });
    if (word == "all")
      chosen = ExportKinds::All();
    else if (named != kKindWords.end())
      chosen.*named->chosen = true;
    else {
      error =
          "--kinds takes bitmaps, sounds, palettes, text, scripts, media, shapes, filmloops "
          "or all, separated by commas, not \"" +
          std::string(word) + "\"";
      return false;
    }
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  kinds = chosen;
  return true;
}

bool ParseEncoding(std::string_view text, text::TextEncoding& encoding, std::string& error) {
  const std::string lower = LowerAscii(std::string(text));
  text::TextEncoding chosen;
  if (lower == "macintosh" || lower == "mac_roman" || lower == "macroman") {
    chosen.charset = text::Charset::MacRoman;
  } else if (lower == "cp1252" || lower == "windows-1252") {
    chosen.charset = text::Charset::Windows1252;
  } else if (lower == "utf-8" || lower == "utf8") {
    chosen.charset = text::Charset::Utf8;
  } else {
    std::string why;
    if (text.empty() || !text::IsConvertible(text, why)) {
      error = "--encoding: iconv cannot convert from \"" + std::string(text) + "\" (" + why + ")";
      return false;
    }
    chosen.charset = text::Charset::Named;
    // Kept as typed; the lower-case copy serves only the comparisons above.
    chosen.name = std::string(text);
  }
  encoding = chosen;
  return true;
}

}  // namespace vexil
