/*
 * Turns text from movies, paths and templates into relative file names, and settles clashes
 * between them. A template should pass CheckNameTemplate first; TemplatePictureName then expands
 * it, cleans its folder parts, shortens what is too long and falls back to the numbered default
 * when no usable stem is left. The name it gives is only a wish: PictureNameSet and NameRegistry
 * remember the lower-cased names already given and add a suffix until one is free. The outcome of
 * a claim therefore depends on the claims before it, so repeating a run's names means claiming
 * them in the same order.
 */
#include "export/output_names.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "document/ascii_case.h"

namespace vexil {

std::string SafeFileName(std::string name) {
  for (char& c : name) {
    // Without the cast, a signed char would make UTF-8 bytes of 0x80 and above negative, hence
    // below 0x20, and every accented letter would become '_'.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '_';
  }
  return name;
}

// Parts are dropped, not resolved: "/a/../b\c" gives a/b/c, because ".." does not take back the
// "a" before it. A leading separator just yields an empty part, which is how the root disappears.
std::filesystem::path ContainedPath(std::string_view path) {
  std::filesystem::path result;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    std::string part(path.substr(start, end - start));
    if (!part.empty() && part != "." && part != "..") {
      result /= SafeFileName(std::move(part));
    }
    // At the last part end is path.size(), so start becomes size + 1 and ends the loop; a path
    // ending in a separator gets one more pass with an empty part.
    start = end + 1;
  }
  return result;
}

std::string PictureFileName(std::string_view stem, int position, std::string_view extension) {
  // The longest int takes 11 characters, so with the dash and the terminator 16 bytes are enough.
  // Position 12 gives "-0012" and 12345 gives "-12345": the width is a minimum, not a cut.
  char number[16];
  std::snprintf(number, sizeof number, "-%04d", position);
  std::string name(stem);
  name += number;
  name += extension;
  return name;
}

namespace {

constexpr std::array<std::string_view, 6> kNameFields{"movie", "pos",  "id",
                                                      "name",  "kind", "library"};
// Room for "~NNN" and an extension within the 255 bytes file systems allow.
constexpr std::size_t kMostStemBytes = 200;

// A member's name as one part of a file name: no path separator or ':'
// besides what SafeFileName replaces.
std::string SafeName(std::string_view name) {
  std::string safe = SafeFileName(std::string(name));
  std::replace_if(
      safe.begin(), safe.end(), [](char c) { return c == '/' || c == '\\' || c == ':'; }, '_');
  // An empty name stays empty here, since AppendNamed has to see that to drop the separators
  // around it.
  if (!safe.empty() && safe.find_first_not_of('.') == std::string::npos) safe = "_";
  return safe;
}

// Cut at a byte that does not continue a UTF-8 character.
void CutUtf8(std::string& text, std::size_t most) {
  // text[end] is the first byte to go. If it continues a character, the cut moves back to that
  // character's lead byte: with a two-byte letter at 199 and 200, end goes from 200 to 199 and the
  // whole letter is dropped.
  if (text.size() <= most) return;
  std::size_t end = most;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
}

// Appends a named field. An empty one leaves no separator dangling: the ones
// before the field go, or those after it when it came first in its folder
// part; then `at` is moved past what was dropped and true is returned.
bool AppendNamed(std::string& out, const std::string& value, std::string_view nameTemplate,
                 std::size_t close, std::size_t& at) {
  out += value;
  if (!value.empty()) return false;
  constexpr std::string_view kSeparators = "-_ .";
  // For "{pos}-{name}" at position 7 without a name, out is "0007-" and is cut back to "0007". For
  // "{name}-{pos}" nothing precedes the field, so the '-' after it is skipped instead and the
  // result is again "0007".
  const std::size_t kept = out.find_last_not_of(kSeparators);
  const bool first = kept == std::string::npos || out[kept] == '/';
  out.resize(kept == std::string::npos ? 0 : kept + 1);
  at = close + 1;
  if (first)
    while (at < nameTemplate.size() && kSeparators.find(nameTemplate[at]) != std::string_view::npos)
      ++at;
  return true;
}

// Relies on a checked template: here an unknown field simply expands to nothing, and an unclosed
// brace silently ends the name.
std::string Expand(std::string_view nameTemplate, const PictureNameFields& fields) {
  std::string out;
  std::size_t at = 0;
  while (at < nameTemplate.size()) {
    const std::size_t open = nameTemplate.find('{', at);
    out += nameTemplate.substr(at, open == std::string_view::npos ? open : open - at);
    if (open == std::string_view::npos) break;
    const std::size_t close = nameTemplate.find('}', open);
    if (close == std::string_view::npos) break;
    const std::string_view field = nameTemplate.substr(open + 1, close - open - 1);
    if (field == "movie") {
      out += fields.movie;  // a file's stem already
    } else if (field == "pos") {
      char number[16];
      std::snprintf(number, sizeof number, "%04d", fields.position);
      out += number;
    } else if (field == "id") {
      out += std::to_string(fields.id);
    } else if (field == "name") {
      // When true comes back, AppendNamed has already set the place to go on from; falling through
      // to the end of the loop would move back to just after the brace and bring the skipped
      // separators back.
      if (AppendNamed(out, SafeName(fields.name), nameTemplate, close, at)) continue;
    } else if (field == "kind") {
      if (AppendNamed(out, SafeName(fields.kind), nameTemplate, close, at)) continue;
    } else if (field == "library") {
      if (AppendNamed(out, SafeName(fields.library), nameTemplate, close, at)) continue;
    }
    at = close + 1;
  }
  return out;
}

}  // namespace

// Stops at the first fault and leaves error alone on success. Places in the messages are bytes
// counted from 1.
bool CheckNameTemplate(std::string_view nameTemplate, std::string& error) {
  std::size_t at = 0;
  while (at < nameTemplate.size()) {
    const std::size_t open = nameTemplate.find_first_of("{}", at);
    const std::string_view literal =
        nameTemplate.substr(at, open == std::string_view::npos ? open : open - at);
    if (literal.find('\\') != std::string_view::npos) {
      error = "a name template cannot hold the path separator '\\' (folders are made with '/')";
      return false;
    }
    if (open == std::string_view::npos) break;
    if (nameTemplate[open] == '}') {
      error = "'}' at " + std::to_string(open + 1) + " of the name template closes no field";
      return false;
    }
    const std::size_t close = nameTemplate.find('}', open);
    if (close == std::string_view::npos) {
      error = "'{' at " + std::to_string(open + 1) + " of the name template is not closed";
      return false;
    }
    // A '{' inside a field needs no test of its own: "{na{me}" gives the field "na{me", which is
    // not in the list.
    const std::string_view field = nameTemplate.substr(open + 1, close - open - 1);
    if (std::find(kNameFields.begin(), kNameFields.end(), field) == kNameFields.end()) {
      error = "{" + std::string(field) +
              "} is not a field of a name template (those are {movie}, {pos}, {id}, {name}, {kind} "
              "and {library})";
      return false;
    }
    at = close + 1;
  }
  return true;
}

bool NameTemplateUsesName(std::string_view nameTemplate) {
  return nameTemplate.find("{name}") != std::string_view::npos;
}

std::string TemplatePictureName(std::string_view nameTemplate, const PictureNameFields& fields,
                                std::string_view extension) {
  const std::string expanded = nameTemplate.empty() ? std::string() : Expand(nameTemplate, fields);
  // Folders: the parts before the last '/', each a plain name.
  std::string folders;
  std::string stem = expanded;
  // The slashes looked for here are the template's own as far as member fields go, because
  // SafeName has already replaced those in the name, kind and library.
  if (const std::size_t slash = expanded.rfind('/'); slash != std::string::npos) {
    stem = expanded.substr(slash + 1);
    for (std::size_t at = 0; at < slash;) {
      std::size_t end = expanded.find('/', at);
      if (end == std::string::npos || end > slash) end = slash;
      std::string part = expanded.substr(at, end - at);
      at = end + 1;
      // True for an empty part as well as for dots, so "a//b" makes no nameless folder.
      if (part.find_first_not_of('.') == std::string::npos) continue;
      CutUtf8(part, kMostStemBytes);
      folders += part + "/";
    }
  }
  // A stem of dots alone would name the folder itself or its parent.
  if (stem.find_first_not_of('.') == std::string::npos)
    return folders + PictureFileName(fields.movie, fields.position, extension);
  // Cut before the extension is added, so a long name never loses it.
  CutUtf8(stem, kMostStemBytes);
  return folders + stem + std::string(extension);
}

std::string PictureNameSet::Claim(const std::string& fileName, bool& renamed) {
  const std::size_t dot = fileName.rfind('.');
  // A dot in first place starts a name rather than an extension, so a second ".png" becomes
  // ".png~2".
  const std::string stem =
      dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
  const std::string extension =
      stem.size() == fileName.size() ? std::string() : fileName.substr(dot);
  std::string candidate = fileName;
  for (int suffix = 2;; ++suffix) {
    // Each name handed out is recorded too, suffix included. After "logo.png", asking for
    // "Logo.png" gives "Logo~2.png"; a later picture really called "logo~2.png" then clashes and
    // becomes "logo~2~2.png".
    if (taken_.insert(LowerAscii(candidate)).second) {
      // The suffix is still 2 when the name asked for was free, and has moved on to at least 3
      // once "~2" was tried.
      renamed = suffix > 2;
      return candidate;
    }
    candidate = stem + "~" + std::to_string(suffix) + extension;
  }
}

// The lock covers the whole search, so two threads asking for the same place cannot both get it.
// Only the key is folded to lower case; the stem returned keeps its own.
std::string NameRegistry::Claim(const std::filesystem::path& folder, const std::string& stem) {
  const std::lock_guard lock(mutex_);
  std::string candidate = stem;
  for (int suffix = 2;; ++suffix) {
    if (taken_.insert(LowerAscii((folder / candidate).generic_string())).second) return candidate;
    candidate = stem + "~" + std::to_string(suffix);
  }
}

std::string KeptFileName(std::string_view pictureFileName, std::string_view extension) {
  const std::size_t dot = pictureFileName.rfind('.');
  const std::string_view stem =
      dot == std::string_view::npos ? pictureFileName : pictureFileName.substr(0, dot);
  const std::string_view own =
      dot == std::string_view::npos ? std::string_view{} : pictureFileName.substr(dot);
  // For "a-0001.png", a kept ".jpg" gives "a-0001.jpg", while a kept ".PNG" gives
  // "a-0001.original.PNG", which cannot overwrite the picture even on a case-blind disk.
  if (SameIgnoringAsciiCase(own, extension))
    return std::string(stem) + ".original" + std::string(extension);
  return std::string(stem) + std::string(extension);
}

}  // namespace vexil
