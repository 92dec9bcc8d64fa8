#include "viewer/movie_reader.h"

#include "container/identify.h"
#include "document/reason.h"
#include "macmovie/dib_picture.h"
#include "macmovie/resource_index.h"
#include "riffmovie/mmm_picture.h"
#include "riffmovie/riff_index.h"
#include "rifxmovie/rifx_reader.h"
#include "viewer/movie_kind.h"

namespace vexil {

namespace {

// The reader a document's movie goes to: its found format, else its bytes,
// else its extension.
MovieFormat ReaderFormat(ViewerDocument& doc) {
  if (doc.Format == MovieFormat::None) doc.Format = IdentifyMovie(doc.Source);
  if (doc.Format != MovieFormat::None) return doc.Format;
  return IsRiffExtension(doc.FileExt) ? MovieFormat::Riff : MovieFormat::ResourceFork;
}

}  // namespace

void SetFileNames(ViewerDocument& doc, const std::string& path) {
  doc.FilePath = path;
  doc.FileTitle = std::string(TitleOf(path));
  doc.FileExt = std::string(ExtensionOf(path));
  doc.Source = MovieSource(path);
  doc.Format = MovieFormat::None;
  doc.InnerPath.clear();
}

void SelectFoundMovie(ViewerDocument& doc, const FoundMovie& movie) {
  doc.Source = movie.source;
  doc.Format = movie.format;
  doc.InnerPath = movie.innerPath;
}

void SetFileNamesAndFirstMovie(ViewerDocument& doc, const std::string& path) {
  SetFileNames(doc, path);
  const FoundMovies found = FindMovies(path);
  if (!found.movies.empty()) SelectFoundMovie(doc, found.movies.front());
}

std::int16_t LoadMovie(ViewerDocument& doc, MessageSink& sink) {
  // Only the Director 4 to 10 reader keeps a state of its own; one left by
  // the movie before would answer for a movie of another kind (its sounds,
  // palettes and facts).
  doc.Reader.reset();
  // An archive member is made once for the open movie: nothing else holds
  // its bytes between two steps, so every build would decode it again.
  if (doc.Source.lazy) {
    if (SharedBytes bytes = doc.Source.lazy->Load()) {
      doc.Source.memory = std::move(bytes);
      doc.Source.lazy.reset();
    }
  }
  const MovieFormat format = ReaderFormat(doc);
  if (format == MovieFormat::Rifx) {
    const std::int16_t ok = LoadRifxMovie(doc, doc.Source, sink);
    if (!ok)
      sink.Show("Cannot load the Director 4 or later movie " + doc.FileTitle + ": " + doc.Reason,
                kAppCaption, MessageStyle::IconHand);
    return ok;
  }
  if (format == MovieFormat::Riff) {
    const std::int16_t ok = LoadMMMFile(doc, doc.Source, sink);
    if (!ok) sink.Show("Cannot load MMM Director File!", kAppCaption, MessageStyle::IconHand);
    return ok;
  }
  const std::int16_t ok = LoadResFile(doc, doc.Source, sink);
  if (!ok) sink.Show("Cannot load Mac Director Resource", kAppCaption, MessageStyle::IconHand);
  return ok;
}

namespace {

// The builder for the movie's kind, reading from `from`: the document's
// source or the movie already open.
template <typename From>
std::int16_t BuildFrom(ViewerDocument& doc, From& from, MessageSink& sink) {
  // Only some builders make alpha: the last picture's must not outlive it.
  doc.ReleaseAlpha();
  switch (ReaderFormat(doc)) {
    case MovieFormat::Rifx:
      return MakeRifxPicture(doc);
    case MovieFormat::Riff:
      return MakeMMMPicture(doc, from);
    default:
      return MakeDIBPicture(doc, from, sink);
  }
}

}  // namespace

std::int16_t BuildPicture(ViewerDocument& doc, MessageSink& sink) {
  return BuildFrom(doc, doc.Source, sink);
}

std::int16_t BuildPicture(ViewerDocument& doc, MovieFile& file, MessageSink& sink) {
  return BuildFrom(doc, file, sink);
}

int CountBitmaps(const FoundMovie& movie) {
  ViewerDocument doc;
  SelectFoundMovie(doc, movie);
  QuietSink quiet;
  if (!LoadMovie(doc, quiet)) return -1;
  return doc.BitmapCount;
}

}  // namespace vexil
