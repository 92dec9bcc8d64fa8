// The reader and picture builder for the open movie, chosen by the movie's
// bytes, and by FileExt where the bytes say nothing.
#pragma once

#include <cstdint>
#include <string>

#include "container/find_movies.h"
#include "document/message_sink.h"
#include "document/movie_file.h"
#include "document/viewer_document.h"

namespace vexil {

// Fills FilePath, FileTitle and FileExt from a full path the way the Open
// dialog does: the title after the last '/', the extension after the last
// dot of the file name. The movie is the whole file until a container says
// otherwise.
void SetFileNames(ViewerDocument& doc, const std::string& path);

// Runs the reader for Source: LoadMMMFile for a RIFF movie, LoadResFile for
// a resource fork. Where the bytes say neither, the extension decides: "MMM"
// (any case) goes to LoadMMMFile, anything else to LoadResFile. Returns the
// reader's result; on 0 the reader's failure message has been shown. Bytes
// made on demand (an archive member) are made here, once, and kept in
// Source for the builds that follow.
std::int16_t LoadMovie(ViewerDocument& doc, MessageSink& sink);

// Builds the picture at CurIndex with the builder for the movie's kind.
std::int16_t BuildPicture(ViewerDocument& doc, MessageSink& sink);
// The same from the movie already open (MovieFile(doc.Source)), for a caller
// that builds many pictures of a movie read from its file in pieces.
std::int16_t BuildPicture(ViewerDocument& doc, MovieFile& file, MessageSink& sink);

// Points the document at one movie found inside its file.
void SelectFoundMovie(ViewerDocument& doc, const FoundMovie& movie);

// SetFileNames, then the first movie found inside the file, if any.
void SetFileNamesAndFirstMovie(ViewerDocument& doc, const std::string& path);

// The number of bitmaps of a found movie (its index loaded and dropped), or
// -1 when it cannot be loaded.
int CountBitmaps(const FoundMovie& movie);

}  // namespace vexil
