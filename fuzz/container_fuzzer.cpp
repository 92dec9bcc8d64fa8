// Feeds arbitrary bytes to the search for movies inside a file (every
// wrapper, archive and disk image form), then loads each movie found and
// builds its first pictures.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "container/find_movies.h"
#include "document/viewer_document.h"
#include "fuzz_support.h"
#include "viewer/movie_reader.h"

namespace {

// A file may hold many movies; the first few walk every reader path.
constexpr std::size_t kMostMovies = 4;
constexpr int kMostBitmaps = 4;

}  // namespace

// StuffIt-looking inputs would start unar for every run: the fuzzer searches
// without it, which still covers detection and the missing-tool answer.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("PATH", "/nonexistent", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vexil::fuzz::ScratchFile input(".bin");
  if (!input.Write(data, size)) std::abort();  // the fuzzer cannot work without its file
  const vexil::FoundMovies found = vexil::FindMovies(input.path());
  vexil::fuzz::NullSink sink;
  for (std::size_t m = 0; m < found.movies.size() && m < kMostMovies; ++m) {
    vexil::ViewerDocument doc;
    vexil::SetFileNames(doc, input.path());
    vexil::SelectFoundMovie(doc, found.movies[m]);
    if (!vexil::LoadMovie(doc, sink)) continue;
    for (const int n :
         vexil::fuzz::PositionsToBuild(std::min<int>(doc.BitmapCount, kMostBitmaps))) {
      doc.CurIndex = static_cast<std::int16_t>(n);
      vexil::BuildPicture(doc, sink);
    }
  }
  return 0;
}
