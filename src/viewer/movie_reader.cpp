#include "viewer/movie_reader.h"

#include "macmovie/dib_picture.h"
#include "macmovie/resource_index.h"
#include "riffmovie/mmm_picture.h"
#include "riffmovie/riff_index.h"
#include "viewer/movie_kind.h"

namespace vexil {

void SetFileNames(ViewerDocument& doc, const std::string& path) {
  doc.FilePath = path;
  doc.FileTitle = std::string(TitleOf(path));
  doc.FileExt = std::string(ExtensionOf(path));
}

std::int16_t LoadMovie(ViewerDocument& doc, MessageSink& sink) {
  if (IsRiffExtension(doc.FileExt)) {
    const std::int16_t ok = LoadMMMFile(doc, doc.FilePath, sink);
    if (!ok) sink.Show("Cannot load MMM Director File!", kAppCaption, MessageStyle::IconHand);
    return ok;
  }
  const std::int16_t ok = LoadResFile(doc, doc.FilePath, sink);
  if (!ok) sink.Show("Cannot load Mac Director Resource", kAppCaption, MessageStyle::IconHand);
  return ok;
}

std::int16_t BuildPicture(ViewerDocument& doc, MessageSink& sink) {
  if (IsRiffExtension(doc.FileExt)) return MakeMMMPicture(doc, doc.FilePath);
  return MakeDIBPicture(doc, doc.FilePath, sink);
}

}  // namespace vexil
