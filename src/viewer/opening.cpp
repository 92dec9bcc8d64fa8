#include "viewer/opening.h"

#include "container/find_movies.h"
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

std::vector<std::string> OpenDialogFilters() {
  std::vector<std::string> out;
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
void OpenFile(ViewerDocument& doc, ViewerHost& host, const std::string& path,
              std::string_view title) {
  const FoundMovies found = FindMovies(path);
  std::size_t pick = 0;
  if (found.movies.size() > 1) {
    std::vector<std::string> lines;
    for (const FoundMovie& movie : found.movies) lines.push_back(ChoiceLine(movie));
    const std::optional<std::size_t> chosen = host.ChooseMovie(lines);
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

void CMFileOpen(ViewerDocument& doc, ViewerHost& host, const std::optional<OpenChoice>& choice) {
  if (!choice) return;
  const std::string_view name =
      choice->fileName.empty() ? TitleOf(choice->path) : std::string_view(choice->fileName);
  OpenFile(doc, host, choice->path, name);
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
