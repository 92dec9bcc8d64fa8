// The character sets member texts are stored in, and their conversion to
// UTF-8 through the C library's iconv. A movie cannot say which set its
// texts use: the caller picks one by the movie's rules (text_rules.h) or
// by the person's --encoding, and this room knows no movie.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vexil::text {

enum class Charset : std::uint8_t {
  MacRoman,     // Apple's current Mac OS Roman table
  Windows1252,  // with the five bytes it leaves undefined kept as C1 controls
  Utf8,         // Director 11 on; a string that is not UTF-8 falls back
  ShiftJis,     // Japanese movies (Windows code page 932)
  Named,        // any iconv name the person gives
};

struct TextEncoding {
  Charset charset = Charset::MacRoman;
  std::string name = {};  // the iconv name, for Named
  // For Utf8: the set a string that is not valid UTF-8 is read in.
  Charset fallback = Charset::MacRoman;

  // "mac_roman", "cp1252", "utf-8", "shift_jis", or the name given.
  std::string label() const;
  bool operator==(const TextEncoding&) const = default;
};

// Whether iconv can convert from `name` to UTF-8; false with iconv's words.
bool IsConvertible(std::string_view name, std::string& error);

struct DecodedText {
  std::string utf8;
  // Bytes that are no character of the set (each written as U+FFFD).
  std::size_t unreadable = 0;
};

// The bytes as UTF-8; line ends are left as stored.
DecodedText Decode(std::span<const std::uint8_t> bytes, const TextEncoding& encoding);

// Whether the bytes are well-formed UTF-8.
bool IsUtf8(std::span<const std::uint8_t> bytes);

// Every line end (CR, LF or CR LF) as one LF.
std::string LfLineEnds(std::string_view text);

}  // namespace vexil::text
