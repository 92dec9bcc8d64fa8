#include "viewer/opening.h"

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

void CMFileOpen(ViewerDocument& doc, ViewerHost& host, const std::optional<OpenChoice>& choice) {
  if (!choice) return;
  const std::string_view name =
      choice->fileName.empty() ? TitleOf(choice->path) : std::string_view(choice->fileName);
  doc.FileExt = std::string(ExtensionOf(name));
  doc.FileTitle = std::string(name);
  doc.FilePath = choice->path;
  OpenMovie(doc, host);
}

void WMDropFiles(ViewerDocument& doc, ViewerHost& host, const FileDrop& drop) {
  if (!drop.inClientArea || drop.names.empty()) return;
  // The extension comes from the file name, never from a folder's dot, so
  // both ways in pick the same reader for the same file.
  SetFileNames(doc, drop.names.back());
  OpenMovie(doc, host);
}

void OpenMovie(ViewerDocument& doc, ViewerHost& host) {
  if (LoadMovie(doc, host)) host.SetTitle(doc.FileTitle);
  host.Invalidate(true);
  host.UpdateWindow();
}

}  // namespace vexil
