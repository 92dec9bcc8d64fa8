#include "rifxmovie/turbojpeg_library.h"

#include "document/shared_library.h"

#ifndef VEXIL_TURBOJPEG_SONAME
#define VEXIL_TURBOJPEG_SONAME "libturbojpeg.so.0"
#endif

namespace vexil::rifx {

namespace {

struct Loaded {
  TurboJpeg functions{};
  std::string problem;  // empty when every function was found
};

Loaded Load() {
  // Kept for the life of the process: every worker's builds use it.
  SharedLibrary library(VEXIL_TURBOJPEG_SONAME, "libturbojpeg0");
  Loaded loaded;
  TurboJpeg& f = loaded.functions;
  library.Find("tjInitDecompress", f.initDecompress);
  library.Find("tjDecompressHeader3", f.decompressHeader3);
  library.Find("tjDecompress2", f.decompress2);
  library.Find("tjDestroy", f.destroy);
  library.Find("tjGetErrorStr2", f.getErrorStr2);
  loaded.problem = library.problem();
  return loaded;
}

}  // namespace

const TurboJpeg* LoadTurboJpeg(std::string& why) {
  static const Loaded loaded = Load();  // thread-safe, once
  if (!loaded.problem.empty()) {
    why = loaded.problem;
    return nullptr;
  }
  return &loaded.functions;
}

}  // namespace vexil::rifx
