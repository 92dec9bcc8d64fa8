#include <cstdio>
#include <optional>
#include <string>

#include "commands.h"
#include "document/index_entry.h"
#include "document/viewer_document.h"
#include "macmovie/cast_records.h"
#include "stderr_sink.h"
#include "viewer/movie_reader.h"

namespace vexil::cli {

namespace {

// A number column, or "-" when there is no value.
void Column(int width, std::optional<long> value) {
  if (value)
    std::printf(" %*ld", width, *value);
  else
    std::printf(" %*s", width, "-");
}

}  // namespace

int ListMovie(const std::string& moviePath) {
  StderrSink sink;
  ViewerDocument doc;
  SetFileNamesAndFirstMovie(doc, moviePath);
  if (!LoadMovie(doc, sink)) return 2;

  std::printf("%4s %6s %10s %6s %6s %8s %5s %5s\n", "pos", "id", "offset", "width", "height",
              "rowbytes", "depth", "clut");
  for (std::int16_t n = 0; n < doc.BitmapCount; ++n) {
    const std::optional<IndexEntry> entry = GetIndexEntry(doc.hBitmapIndex, std::size_t(n));
    std::printf("%4d", n);
    // IDs print unsigned, in the order the bitmap index sorts them.
    Column(6, entry ? std::optional<long>(entry->id()) : std::nullopt);
    Column(10, entry ? std::optional<long>(entry->offset()) : std::nullopt);
    if (GetCastInfo(doc, n)) {
      Column(6, doc.PicWidth);
      Column(6, doc.PicHeight);
      Column(8, doc.RowBytes);
      Column(5, doc.PicDepth);
      Column(5, doc.ClutId);
    } else {
      for (int width : {6, 6, 8, 5, 5}) Column(width, std::nullopt);
    }
    std::printf("\n");
  }
  return 0;
}

}  // namespace vexil::cli
