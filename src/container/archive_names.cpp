/*
 * Turns the raw names of archive entries into UTF-8 relative paths, then folds AppleDouble entries
 * into the files they describe. NameAsUtf8 settles the encoding and SafeInnerPath rebuilds the
 * path part by part through CleanPart. PairAppleDoubleSidecars works on a finished list and
 * matches by exact path with '/' as the only separator, so its paths need the form SafeInnerPath
 * gives. Nothing here keeps state between calls.
 */
#include "container/archive_names.h"

#include <map>
#include <optional>

#include "container/mac_roman_text.h"
#include "document/utf8_writer.h"

namespace vexil {

namespace {

constexpr std::string_view kMacOsxFolder = "__MACOSX/";
constexpr std::string_view kAppleDoublePrefix = "._";

// Code page 437's characters 0x80 to 0xFF.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t least = 0;  // below it the sequence is an overlong form
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      // Leads 0xC0 and 0xC1 could only start overlong forms of ASCII, so the range begins at 0xC2.
      length = 2, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, least = 0x10000;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    // Keeps the lead's payload bits: 0x7F >> 2 is 0x1F, five bits, for a two-byte sequence, and
    // 0x07 for a four-byte one.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Surrogates are refused too, so one bad sequence sends the whole name to the fallback
    // encoding.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::string CleanPart(std::string part) {
  // ISO 9660 names may keep their version number and a dot that only
  // separates an empty extension.
  const auto semicolon = part.rfind(';');
  if (semicolon != std::string::npos && semicolon + 1 < part.size() &&
      part.find_first_not_of("0123456789", semicolon + 1) == std::string::npos)
    part.resize(semicolon);
  // The version goes first so that "README.;1" becomes "README." and then "README". The ".." tests
  // come after both cuts, because "..;1" and "..." also shrink to "..".
  if (part.size() > 1 && part.back() == '.' && part != "..") part.pop_back();
  if (part == "..") return "__";
  if (part == ".") return {};
  return part;
}

// The path of the file an AppleDouble entry belongs to, if it is one.
std::optional<std::string> SidecarTarget(const std::string& path) {
  // "__MACOSX/DIR/._NAME" and "DIR/._NAME" both give "DIR/NAME"; a bare "._" names no file and is
  // no sidecar.
  std::string_view rest = path;
  if (rest.starts_with(kMacOsxFolder)) rest.remove_prefix(kMacOsxFolder.size());
  const auto slash = rest.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? "" : rest.substr(0, slash + 1);
  const std::string_view name = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
  if (!name.starts_with(kAppleDoublePrefix) || name.size() <= kAppleDoublePrefix.size())
    return std::nullopt;
  return std::string(folder) + std::string(name.substr(kAppleDoublePrefix.size()));
}

}  // namespace

std::string NameAsUtf8(std::string_view stored, ArchiveKind kind) {
  if (IsUtf8(stored)) return std::string(stored);
  std::string out;
  for (const char c : stored) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
      out += c;
    else
      AppendUtf8(out, kind == ArchiveKind::Zip ? kCp437High[byte - 0x80] : char32_t{byte});
  }
  return out;
}

std::string SafeInnerPath(std::string_view stored) {
  std::string out;
  std::string part;
  // Ends one part, adding a separator only between parts that survive: "/a/../b.;1" comes out as
  // "a/__/b".
  auto flush = [&] {
    part = CleanPart(std::move(part));
    if (!part.empty()) {
      if (!out.empty()) out += '/';
      out += part;
    }
    part.clear();
  };
  for (const char c : stored) {
    if (c == '/' || c == '\\')
      flush();
    else
      part += c;
  }
  // The last part has no separator after it to end it.
  flush();
  return out;
}

void PairAppleDoubleSidecars(std::vector<WrappedFile>& files) {
  std::map<std::string, std::size_t> byPath;
  // With duplicate paths emplace keeps the first index, so a sidecar joins the first file of that
  // name.
  for (std::size_t i = 0; i < files.size(); ++i) byPath.emplace(files[i].path, i);

  std::vector<bool> drop(files.size(), false);
  std::vector<WrappedFile> orphans;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto target = SidecarTarget(files[i].path);
    if (!target) continue;
    drop[i] = true;
    const auto partner = byPath.find(*target);
    // A partner that is itself a sidecar will be dropped, so a fork attached to it would be lost;
    // "._._X" therefore becomes an orphan named "._X".
    if (partner != byPath.end() && !SidecarTarget(files[partner->second].path)) {
      WrappedFile& file = files[partner->second];
      // The first sidecar wins, and a fork the file already has is kept.
      if (!file.resource) file.resource = files[i].data;
      continue;
    }
    // No file of that name: the AppleDouble half is all there is of it.
    bool taken = false;
    for (WrappedFile& orphan : orphans) taken = taken || orphan.path == *target;
    if (!taken) orphans.push_back({*target, SubSource(files[i].data, 0, 0), files[i].data});
  }
  // Entries move only now, since the loop above still reads them through the indexes in byPath.
  std::vector<WrappedFile> kept;
  for (std::size_t i = 0; i < files.size(); ++i)
    if (!drop[i]) kept.push_back(std::move(files[i]));
  for (WrappedFile& orphan : orphans) kept.push_back(std::move(orphan));
  files = std::move(kept);
}

}  // namespace vexil
