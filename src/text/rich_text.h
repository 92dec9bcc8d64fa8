// A member's text as UTF-8 with LF line ends, in spans of one style each
// where the member stores styles, and as an RTF document that keeps what
// is known of them: font names, sizes, the bold/italic/underline bits of
// the QuickDraw style byte and colours. What is not known stays plain.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexil::text {

struct TextStyle {
  std::string font;  // UTF-8; empty when the font id names nothing known
  std::uint16_t fontId = 0;
  std::uint16_t size = 0;
  std::uint8_t style = 0;
  std::uint16_t red = 0, green = 0, blue = 0;  // 16-bit components
  bool operator==(const TextStyle&) const = default;
};

struct TextSpan {
  std::string text;
  std::optional<TextStyle> style;  // none: stored without styles
};

struct RichText {
  std::vector<TextSpan> spans;
  // Fonts the member names without saying where (the Text Xtra's table).
  std::vector<std::string> fonts;
  // The stored bytes' count, before decoding.
  std::size_t storedBytes = 0;

  std::string plain() const;
};

// The text as an RTF document (ASCII, other characters as \u escapes).
std::string RtfOf(const RichText& text);

}  // namespace vexil::text
