// What the archive tests compare: the pictures a found movie gives against
// those of the bare movie.
#pragma once

#include <string>
#include <vector>

#include "container/find_movies.h"
#include "document/viewer_document.h"
#include "fixtures/recording_sink.h"
#include "fixtures/resource_fork_builder.h"
#include "viewer/movie_reader.h"

namespace vexil::fixtures {

// The header and bits of every picture of a movie, in stepping order; empty
// when the movie does not load.
inline std::vector<Bytes> PicturesOf(const MovieSource& source, MovieFormat format) {
  ViewerDocument doc;
  doc.Source = source;
  doc.Format = format;
  RecordingSink sink;
  std::vector<Bytes> pictures;
  if (!LoadMovie(doc, sink)) return pictures;
  for (std::int16_t n = 0; n < doc.BitmapCount; ++n) {
    doc.CurIndex = n;
    Bytes picture;
    if (BuildPicture(doc, sink) && doc.PicturePresent()) {
      const auto header = doc.hDibHeader.bytes();
      const auto bits = doc.hDibBits.bytes();
      picture.assign(header.begin(), header.end());
      picture.insert(picture.end(), bits.begin(), bits.end());
    }
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

inline std::vector<std::string> PathsOf(const FoundMovies& found) {
  std::vector<std::string> paths;
  for (const FoundMovie& movie : found.movies) paths.push_back(movie.innerPath);
  return paths;
}

}  // namespace vexil::fixtures
