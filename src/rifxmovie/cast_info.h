// The info of a cast record (Director 4 on, and Director 3's "VWCI"): a u32
// offset of a table of u16 count and count + 1 offsets, then the strings.
// String 0 is a script's source (plain bytes), 1 the member's name, 2 and 3
// a linked file's folder and name (Pascal strings).
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "document/byte_order.h"

namespace vexil::rifx {

// Entry `index` as stored; empty when the info does not hold it.
inline std::span<const std::uint8_t> InfoEntry(std::span<const std::uint8_t> info,
                                               std::size_t index) {
  const std::uint32_t tableAt = ReadBE32(info, 0);
  if (info.size() < 4 || tableAt > info.size() - 2) return {};
  const std::uint16_t count = ReadBE16(info, tableAt);
  if (index >= count) return {};
  const std::size_t stringsAt = tableAt + 2 + (std::size_t{count} + 1) * 4;
  if (stringsAt > info.size()) return {};
  const std::uint32_t from = ReadBE32(info, tableAt + 2 + index * 4);
  const std::uint32_t to = ReadBE32(info, tableAt + 2 + (index + 1) * 4);
  if (from > to || to > info.size() - stringsAt) return {};
  return info.subspan(stringsAt + from, to - from);
}

// A Pascal string's bytes, cut at the end of the span.
inline std::string PascalText(std::span<const std::uint8_t> s) {
  if (s.empty()) return {};
  const std::size_t n = std::min<std::size_t>(s[0], s.size() - 1);
  return std::string(s.begin() + 1, s.begin() + 1 + static_cast<std::ptrdiff_t>(n));
}

// Entry `index` read as a Pascal string.
inline std::string InfoString(std::span<const std::uint8_t> info, std::size_t index) {
  return PascalText(InfoEntry(info, index));
}

// A stored folder and file name joined with the folder's own separator.
inline std::string JoinStoredPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || name.empty()) return folder + name;
  const char last = folder.back();
  if (last == '\\' || last == ':' || last == '/') return folder + name;
  const char separator = folder.find('\\') != std::string::npos  ? '\\'
                         : folder.find(':') != std::string::npos ? ':'
                                                                 : '/';
  return folder + separator + name;
}

}  // namespace vexil::rifx
