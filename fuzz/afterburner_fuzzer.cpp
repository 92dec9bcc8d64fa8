// Feeds arbitrary bytes to the chunk table of compressed (Afterburner)
// files: reads every chunk the map names, inflated and as stored, then loads
// the bytes as a movie and builds and saves the picture of each position.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bmp/save_bitmap.h"
#include "document/movie_file.h"
#include "document/viewer_document.h"
#include "fuzz_support.h"
#include "rifxmovie/rifx_chunks.h"
#include "rifxmovie/rifx_facts.h"
#include "rifxmovie/rifx_reader.h"

namespace {

// At most this many chunks are read one by one per input, so that a map of
// many small chunks stays quick.
constexpr std::size_t kMostChunks = 256;

void ReadEveryChunk(const std::string& path) {
  vexil::MovieFile file(vexil::MovieSource{path});
  std::string reason;
  const auto table = vexil::rifx::ReadChunkTable(file, reason);
  if (!table) return;
  std::size_t read = 0;
  for (const auto& [n, entry] : table->entries) {
    if (read >= kMostChunks) break;
    const vexil::rifx::ChunkEntry* e = table->Find(n);
    if (!e) continue;
    ++read;
    (void)vexil::rifx::ReadChunk(file, *table, n, e->tag, reason);
    (void)vexil::rifx::ReadStoredChunk(file, *table, n, e->tag, reason);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vexil::fuzz::ScratchFile movie(".dcr");
  static const vexil::fuzz::ScratchFile picture(".bmp");
  if (!movie.Write(data, size)) std::abort();  // the fuzzer cannot work without its file
  ReadEveryChunk(movie.path());
  vexil::ViewerDocument doc;
  doc.FilePath = movie.path();
  vexil::fuzz::NullSink sink;
  if (!vexil::LoadRifxMovie(doc, doc.FilePath, sink)) return 0;
  (void)vexil::DescribeRifxBitmaps(doc);
  for (const int n : vexil::fuzz::PositionsToBuild(doc.BitmapCount)) {
    doc.CurIndex = static_cast<std::int16_t>(n);
    if (vexil::MakeRifxPicture(doc) && doc.PicturePresent()) vexil::SaveBitmap(doc, picture.path());
  }
  return 0;
}
