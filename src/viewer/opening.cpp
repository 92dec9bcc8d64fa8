#include "viewer/opening.h"

#include <algorithm>

#include "container/find_movies.h"
#include "document/ascii_case.h"
#include "viewer/movie_kind.h"
#include "viewer/movie_reader.h"

namespace vexil {

std::string FilterText(const OpenFilter& filter) {
  std::string text(filter.description);
  text += " (";
  bool first = true;
  for (std::string_view pattern : filter.patterns) {
    if (pattern.empty()) continue;
    if (!first) text += ' ';
    text += pattern;
    first = false;
  }
  text += ')';
  return text;
}

bool IsSupportedFileName(std::string_view name) {
  // An ISO 9660 version: ";" and digits at the end.
  if (const std::size_t semicolon = name.rfind(';'); semicolon != std::string_view::npos) {
    const std::string_view version = name.substr(semicolon + 1);
    if (!version.empty() &&
        std::ranges::all_of(version, [](char c) { return c >= '0' && c <= '9'; }))
      name = name.substr(0, semicolon);
  }
  const std::size_t dot = name.rfind('.');
  // No extension; a leading dot (an AppleDouble "._NAME") is none either.
  if (dot == std::string_view::npos || dot == 0) return !name.empty();
  const std::string_view extension = name.substr(dot);
  return std::ranges::any_of(kSupportedPatterns, [&](std::string_view pattern) {
    return SameIgnoringAsciiCase(pattern.substr(1), extension);
  });
}

std::vector<std::string> OpenDialogFilters() {
  std::vector<std::string> out;
  std::string all(kAllSupportedFilter);
  all += " (";
  for (std::string_view pattern : kSupportedPatterns) {
    all += pattern;
    all += pattern == kSupportedPatterns.back() ? ")" : " ";
  }
  out.push_back(all);
  for (const OpenFilter& filter : kOpenFilters) out.push_back(FilterText(filter));
  return out;
}

namespace {

std::string ChoiceLine(const FoundMovie& movie) {
  std::string line = movie.innerPath.empty() ? std::string("(the file itself)") : movie.innerPath;
  line += " \u2014 ";
  line += FormatName(movie.format);
  const int bitmaps = CountBitmaps(movie);
  if (bitmaps < 0)
    line += ", cannot be loaded";
  else
    line += ", " + std::to_string(bitmaps) + (bitmaps == 1 ? " bitmap" : " bitmaps");
  return line;
}

// Opens the movie in a file: the file itself when its bytes are a movie or
// nothing inside it is; otherwise the one movie it wraps, or the one the
// person picks of several. Declining the choice changes nothing.
// A container read only in part is shown in the chooser even for one movie,
// so that the person sees what was cut.
void OpenFile(ViewerDocument& doc, ViewerHost& host, const std::string& path,
              std::string_view title, std::string_view innerPath = {}) {
  const FoundMovies found = FindMovies(path);
  std::size_t pick = 0;
  const auto remembered = std::ranges::find_if(found.movies, [&](const FoundMovie& m) {
    return !innerPath.empty() && m.innerPath == innerPath;
  });
  const bool cut = found.container && !found.problems.empty();
  if (remembered != found.movies.end()) {
    pick = static_cast<std::size_t>(remembered - found.movies.begin());
  } else if (found.movies.size() > 1 || (cut && !found.movies.empty())) {
    std::vector<std::string> lines;
    for (const FoundMovie& movie : found.movies) lines.push_back(ChoiceLine(movie));
    const std::optional<std::size_t> chosen = host.ChooseMovie(lines, found.problems);
    if (!chosen || *chosen >= found.movies.size()) return;
    pick = *chosen;
  }
  SetFileNames(doc, path);
  // The extension comes from the file name, never from a folder's dot, so
  // both ways in pick the same reader for the same file.
  doc.FileTitle = std::string(title);
  doc.FileExt = std::string(ExtensionOf(title));
  if (!found.movies.empty()) {
    const FoundMovie& movie = found.movies[pick];
    SelectFoundMovie(doc, movie);
    if (found.movies.size() > 1) doc.FileTitle += "/" + movie.innerPath;
  }
  OpenMovie(doc, host);
}

}  // namespace

void CMFileOpen(ViewerDocument& doc, ViewerHost& host, const std::optional<OpenChoice>& choice,
                std::string_view innerPath) {
  if (!choice) return;
  const std::string_view name =
      choice->fileName.empty() ? TitleOf(choice->path) : std::string_view(choice->fileName);
  OpenFile(doc, host, choice->path, name, innerPath);
}

void WMDropFiles(ViewerDocument& doc, ViewerHost& host, const FileDrop& drop) {
  if (!drop.inClientArea || drop.names.empty()) return;
  const std::string& path = drop.names.back();
  OpenFile(doc, host, path, TitleOf(path));
}

void OpenMovie(ViewerDocument& doc, ViewerHost& host) {
  if (LoadMovie(doc, host)) host.SetTitle(doc.FileTitle);
  host.Invalidate(true);
  host.UpdateWindow();
}

}  // namespace vexil
