#include "text/text_rules.h"

#include <algorithm>

#include "text/utf8.h"

namespace vexil::text {

namespace {

// Half-width katakana are left out: each is one byte (0xA1-0xDF) that a
// Western name in Mac Roman or Windows-1252 may hold as a letter of its own.
bool IsJapaneseLetter(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF)      // hiragana, katakana
         || (c >= 0x4E00 && c <= 0x9FFF)   // kanji
         || (c >= 0xFF01 && c <= 0xFF5E);  // full-width forms
}

}  // namespace

TextEncoding EncodingFor(const MovieTextFacts& facts, const std::optional<TextEncoding>& chosen) {
  if (chosen) return *chosen;
  TextEncoding e;
  if (facts.version11OrLater) {
    e.charset = Charset::Utf8;
    e.fallback = facts.japaneseFonts ? Charset::ShiftJis : Charset::MacRoman;
  } else if (facts.japaneseFonts) {
    e.charset = Charset::ShiftJis;
  } else {
    e.charset = facts.platform == 2 ? Charset::Windows1252 : Charset::MacRoman;
  }
  return e;
}

bool IsJapaneseFontName(std::span<const std::uint8_t> name) {
  if (std::ranges::none_of(name, [](std::uint8_t b) { return b >= 0x80; })) return false;
  const DecodedText d = Decode(name, TextEncoding{Charset::ShiftJis, {}, {}});
  if (d.unreadable > 0) return false;
  for (std::size_t i = 0; i < d.utf8.size();)
    if (IsJapaneseLetter(NextCodePoint(d.utf8, i))) return true;
  return false;
}

bool AnyJapaneseFontName(const std::vector<std::vector<std::uint8_t>>& names) {
  return std::ranges::any_of(names, [](const auto& n) { return IsJapaneseFontName(n); });
}

}  // namespace vexil::text
