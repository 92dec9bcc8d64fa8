/*
 * Copies what locates a movie, along with its palette choice, from one document into another, then
 * has the reader load that second document, so the two share no loading step.
 */
#include "shell/movie_ref.h"

#include "viewer/movie_reader.h"

namespace vexil::shell {

MovieRef MovieOf(const ViewerDocument& doc) {
  return {doc.FilePath, doc.FileTitle, doc.FileExt, doc.Source,
          doc.Format,   doc.InnerPath, doc.Palette};
}

bool LoadCopy(ViewerDocument& doc, const MovieRef& movie, MessageSink& sink) {
  doc.FilePath = movie.filePath;
  doc.FileTitle = movie.fileTitle;
  doc.FileExt = movie.fileExt;
  doc.Source = movie.source;
  doc.Format = movie.format;
  doc.InnerPath = movie.innerPath;
  doc.Palette = movie.palette;
  return LoadMovie(doc, sink) != 0;
}

}  // namespace vexil::shell
