#include "text/rich_text.h"

#include <algorithm>

#include "text/utf8.h"

namespace vexil::text {

namespace {

// QuickDraw's style bits that RTF has words for.
constexpr std::uint8_t kBold = 0x01;
constexpr std::uint8_t kItalic = 0x02;
constexpr std::uint8_t kUnderline = 0x04;

void AppendEscaped(std::string& out, const std::string& utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = NextCodePoint(utf8, i);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\par\n";
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c >= 0x20 && c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      // Other control characters have no place in RTF text.
      continue;
    } else {
      // \u takes a signed 16-bit number; beyond the BMP a surrogate pair.
      auto unit = [&](unsigned u) {
        out += "\\u" + std::to_string(static_cast<std::int16_t>(u)) + "?";
      };
      if (c < 0x10000) {
        unit(c);
      } else {
        unit(0xD800 + ((c - 0x10000) >> 10));
        unit(0xDC00 + ((c - 0x10000) & 0x3FF));
      }
    }
  }
}

// 0xRRGGBB from the high bytes of the 16-bit components.
std::uint32_t RgbOf(const TextStyle& s) {
  return (std::uint32_t{s.red} >> 8 << 16) | (std::uint32_t{s.green} >> 8 << 8) |
         (std::uint32_t{s.blue} >> 8);
}

}  // namespace

std::string RichText::plain() const {
  std::string out;
  for (const TextSpan& s : spans) out += s.text;
  return out;
}

std::string RtfOf(const RichText& text) {
  std::vector<std::string> fonts = text.fonts;
  std::vector<std::uint32_t> colours;
  for (const TextSpan& s : text.spans) {
    if (!s.style) continue;
    if (!s.style->font.empty() && std::ranges::find(fonts, s.style->font) == fonts.end())
      fonts.push_back(s.style->font);
    const std::uint32_t rgb = RgbOf(*s.style);
    if (std::ranges::find(colours, rgb) == colours.end()) colours.push_back(rgb);
  }
  std::string out = "{\\rtf1\\ansi\\uc1";
  if (!fonts.empty()) {
    // Font 0 is unnamed, the reader's own: text whose font is not known
    // stays in it rather than taking the first font named.
    out += "\\deff0{\\fonttbl{\\f0\\fnil;}";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
      out += "{\\f" + std::to_string(i + 1) + "\\fnil ";
      AppendEscaped(out, fonts[i]);
      out += ";}";
    }
    out += "}";
  }
  if (!colours.empty()) {
    // Entry 0 is the reader's own colour; ours count from 1.
    out += "{\\colortbl;";
    for (const std::uint32_t c : colours)
      out += "\\red" + std::to_string(c >> 16) + "\\green" + std::to_string((c >> 8) & 0xFF) +
             "\\blue" + std::to_string(c & 0xFF) + ";";
    out += "}";
  }
  out += "\n";
  for (const TextSpan& s : text.spans) {
    out += "{\\plain";
    if (s.style) {
      const TextStyle& st = *s.style;
      if (!st.font.empty())
        out += "\\f" + std::to_string(std::ranges::find(fonts, st.font) - fonts.begin() + 1);
      if (st.size > 0) out += "\\fs" + std::to_string(std::uint32_t{st.size} * 2);
      if (st.style & kBold) out += "\\b";
      if (st.style & kItalic) out += "\\i";
      if (st.style & kUnderline) out += "\\ul";
      const std::uint32_t rgb = RgbOf(st);
      out += "\\cf" + std::to_string(std::ranges::find(colours, rgb) - colours.begin() + 1);
    }
    out += " ";
    AppendEscaped(out, s.text);
    out += "}";
  }
  out += "}\n";
  return out;
}

}  // namespace vexil::text
