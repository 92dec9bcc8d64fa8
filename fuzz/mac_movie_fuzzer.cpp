// Feeds arbitrary bytes to the resource-fork reader and then asks for the
// cast values and the picture of every position, as stepping would.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/message_sink.h"
#include "document/viewer_document.h"
#include "macmovie/cast_records.h"
#include "macmovie/dib_picture.h"
#include "macmovie/resource_index.h"

namespace {

class NullSink : public vexil::MessageSink {
 public:
  void Show(std::string_view, std::string_view, vexil::MessageStyle) override {}
};

// The readers open movies by path, so each input goes through one file per
// process, reused between runs and removed at exit.
struct ScratchFile {
  std::string path = "/tmp/vexil-mac-fuzz-" + std::to_string(::getpid()) + ".vwm";
  ~ScratchFile() { std::remove(path.c_str()); }
};

const std::string& MoviePath() {
  static const ScratchFile file;
  return file.path;
}

bool WriteMovie(const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(MoviePath().c_str(), "wb");
  if (!f) return false;
  const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!WriteMovie(data, size)) std::abort();  // the fuzzer cannot work without its file
  vexil::ViewerDocument doc;
  doc.FilePath = MoviePath();
  doc.FileTitle = doc.FilePath.substr(doc.FilePath.rfind('/') + 1);
  doc.FileExt = "vwm";
  NullSink sink;
  vexil::LoadResFile(doc, doc.FilePath, sink);
  // Every position stepping can reach, including the end position, and
  // whatever a failed load left in the counts.
  for (int n = 0; n <= doc.BitmapCount; ++n) {
    doc.CurIndex = static_cast<std::int16_t>(n);
    vexil::GetCastInfo(doc, doc.CurIndex);
    vexil::MakeDIBPicture(doc, doc.FilePath, sink);
  }
  return 0;
}
