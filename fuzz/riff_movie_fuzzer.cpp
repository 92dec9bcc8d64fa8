// Feeds arbitrary bytes to the RIFF reader, then asks for the cast values and
// the picture of every position, as stepping would, and saves each picture
// that comes out.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bmp/save_bitmap.h"
#include "document/message_sink.h"
#include "document/viewer_document.h"
#include "macmovie/cast_records.h"
#include "riffmovie/mmm_picture.h"
#include "riffmovie/riff_index.h"

namespace {

class NullSink : public vexil::MessageSink {
 public:
  void Show(std::string_view, std::string_view, vexil::MessageStyle) override {}
};

// The reader and builder open movies by path, so each input goes through one
// file per process, reused between runs and removed at exit; so does the
// saved picture.
struct ScratchFiles {
  std::string stem = "/tmp/vexil-riff-fuzz-" + std::to_string(::getpid());
  std::string movie = stem + ".MMM";
  std::string picture = stem + ".bmp";
  ~ScratchFiles() {
    std::remove(movie.c_str());
    std::remove(picture.c_str());
  }
};

const ScratchFiles& Files() {
  static const ScratchFiles files;
  return files;
}

bool WriteMovie(const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(Files().movie.c_str(), "wb");
  if (!f) return false;
  const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!WriteMovie(data, size)) std::abort();  // the fuzzer cannot work without its file
  vexil::ViewerDocument doc;
  doc.FilePath = Files().movie;
  doc.FileTitle = doc.FilePath.substr(doc.FilePath.rfind('/') + 1);
  doc.FileExt = "MMM";
  NullSink sink;
  vexil::LoadMMMFile(doc, doc.FilePath, sink);
  // Every position stepping can reach, including the end position, and
  // whatever a failed load left in the counts.
  for (int n = 0; n <= doc.BitmapCount; ++n) {
    doc.CurIndex = static_cast<std::int16_t>(n);
    vexil::GetCastInfo(doc, doc.CurIndex);
    vexil::MakeMMMPicture(doc, doc.FilePath);
    if (doc.PicturePresent()) vexil::SaveBitmap(doc, Files().picture);
  }
  return 0;
}
