#include "text/text_encoding.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "text/utf8.h"

namespace vexil::text {

namespace {

constexpr std::string_view kMacRoman = "MACINTOSH";
constexpr std::string_view kWindows1252 = "CP1252";
constexpr std::string_view kShiftJis = "CP932";
constexpr char32_t kReplacement = 0xFFFD;

struct IconvCloser {
  void operator()(iconv_t cd) const { iconv_close(cd); }
};
using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

Converter OpenToUtf8(std::string_view from) {
  const std::string name(from);
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return Converter(cd);
}

// Converts with iconv; a byte it refuses becomes U+FFFD and the rest goes on.
DecodedText Convert(std::span<const std::uint8_t> bytes, std::string_view from) {
  DecodedText out;
  const Converter cd = OpenToUtf8(from);
  if (!cd) {
    out.unreadable = bytes.size();
    for (std::size_t i = 0; i < bytes.size(); ++i) AppendUtf8(out.utf8, kReplacement);
    return out;
  }
  // iconv takes a non-const input pointer it never writes through.
  std::string in(bytes.begin(), bytes.end());
  char* inAt = in.data();
  std::size_t inLeft = in.size();
  std::array<char, 4096> buffer{};
  while (inLeft > 0) {
    char* outAt = buffer.data();
    std::size_t outLeft = buffer.size();
    const std::size_t done = iconv(cd.get(), &inAt, &inLeft, &outAt, &outLeft);
    out.utf8.append(buffer.data(), static_cast<std::size_t>(outAt - buffer.data()));
    if (done != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ, or EINVAL for a sequence cut off at the end: one byte is lost.
    AppendUtf8(out.utf8, kReplacement);
    ++out.unreadable;
    ++inAt;
    --inLeft;
    iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

// What each byte of a one-byte set is, asked of iconv once. The facts of
// these movies differ from glibc in a few places, laid over its answers.
using ByteTable = std::array<char32_t, 256>;

ByteTable MakeTable(Charset charset) {
  ByteTable table{};
  const std::string_view from = charset == Charset::MacRoman ? kMacRoman : kWindows1252;
  for (unsigned b = 0; b < 256; ++b) {
    const std::uint8_t byte = static_cast<std::uint8_t>(b);
    const DecodedText d = Convert(std::span(&byte, 1), from);
    char32_t c = kReplacement;
    if (d.unreadable == 0 && !d.utf8.empty()) {
      // One character back, in its UTF-8 form.
      std::size_t at = 0;
      c = NextCodePoint(d.utf8, at);
    }
    table[b] = c;
  }
  if (charset == Charset::MacRoman) {
    // Apple's current table: INCREMENT and the Apple logo, where glibc has
    // GREEK CAPITAL DELTA and a private code of its own.
    table[0xC6] = 0x2206;
    table[0xF0] = 0xF8FF;
  } else {
    // The bytes Windows-1252 leaves undefined read as the C1 controls of
    // the same number, as Windows reads them.
    for (const unsigned b : {0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du}) table[b] = b;
  }
  return table;
}

const ByteTable& TableOf(Charset charset) {
  static const ByteTable macRoman = MakeTable(Charset::MacRoman);
  static const ByteTable windows = MakeTable(Charset::Windows1252);
  return charset == Charset::MacRoman ? macRoman : windows;
}

DecodedText FromTable(std::span<const std::uint8_t> bytes, Charset charset) {
  const ByteTable& table = TableOf(charset);
  DecodedText out;
  out.utf8.reserve(bytes.size());
  for (const std::uint8_t b : bytes) {
    if (table[b] == kReplacement) ++out.unreadable;
    AppendUtf8(out.utf8, table[b]);
  }
  return out;
}

DecodedText DecodeIn(std::span<const std::uint8_t> bytes, Charset charset,
                     const std::string& name) {
  switch (charset) {
    case Charset::MacRoman:
    case Charset::Windows1252:
      return FromTable(bytes, charset);
    case Charset::ShiftJis:
      return Convert(bytes, kShiftJis);
    case Charset::Named:
      return Convert(bytes, name);
    case Charset::Utf8:
      break;
  }
  return Convert(bytes, "UTF-8");
}

}  // namespace

std::string TextEncoding::label() const {
  switch (charset) {
    case Charset::MacRoman:
      return "mac_roman";
    case Charset::Windows1252:
      return "cp1252";
    case Charset::Utf8:
      return "utf-8";
    case Charset::ShiftJis:
      return "shift_jis";
    case Charset::Named:
      break;
  }
  return name;
}

bool IsConvertible(std::string_view name, std::string& error) {
  if (OpenToUtf8(name)) return true;
  error = std::strerror(errno);
  return false;
}

bool IsUtf8(std::span<const std::uint8_t> s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const std::uint8_t b = s[i];
    std::size_t n = 0;
    char32_t min = 0;
    if (b < 0x80) {
      ++i;
      continue;
    }
    if ((b & 0xE0) == 0xC0) {
      n = 1;
      min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      n = 2;
      min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      n = 3;
      min = 0x10000;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;
    char32_t c = b & (0x3F >> n);
    for (std::size_t k = 1; k <= n; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      c = (c << 6) | (s[i + k] & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

DecodedText Decode(std::span<const std::uint8_t> bytes, const TextEncoding& encoding) {
  if (encoding.charset == Charset::Utf8) {
    if (IsUtf8(bytes)) return {std::string(bytes.begin(), bytes.end()), 0};
    return DecodeIn(bytes, encoding.fallback, encoding.name);
  }
  return DecodeIn(bytes, encoding.charset, encoding.name);
}

std::string LfLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
      continue;
    }
    out += '\n';
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

}  // namespace vexil::text
