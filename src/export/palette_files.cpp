#include "export/palette_files.h"

#include <algorithm>
#include <cstdio>

namespace vexil {

std::vector<std::uint8_t> ActFileBytes(const std::vector<std::uint32_t>& colours) {
  std::vector<std::uint8_t> out(768, 0);
  const std::size_t n = std::min<std::size_t>(colours.size(), 256);
  for (std::size_t i = 0; i < n; ++i) {
    out[i * 3] = static_cast<std::uint8_t>(colours[i] >> 16);
    out[i * 3 + 1] = static_cast<std::uint8_t>(colours[i] >> 8);
    out[i * 3 + 2] = static_cast<std::uint8_t>(colours[i]);
  }
  return out;
}

std::string GplFileText(const std::vector<std::uint32_t>& colours, std::string_view name) {
  // A name holds no line breaks, or the file's header would end early.
  std::string oneLine(name);
  std::replace_if(
      oneLine.begin(), oneLine.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  std::string text = "GIMP Palette\nName: " + oneLine + "\nColumns: 16\n#\n";
  const std::size_t n = std::min<std::size_t>(colours.size(), 256);
  for (std::size_t i = 0; i < n; ++i) {
    char line[40];
    std::snprintf(line, sizeof line, "%3u %3u %3u\tIndex %zu\n", (colours[i] >> 16) & 0xFF,
                  (colours[i] >> 8) & 0xFF, colours[i] & 0xFF, i);
    text += line;
  }
  return text;
}

}  // namespace vexil
