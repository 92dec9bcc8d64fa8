#include "rifxmovie/turbojpeg_library.h"

#include "document/shared_library.h"

#ifndef VEXIL_TURBOJPEG_SONAME
#define VEXIL_TURBOJPEG_SONAME "libturbojpeg.so.0"
#endif

namespace vexil::rifx {

namespace {

struct Loaded {
  LibTurboJpeg functions{};
  std::string problem;
};

Loaded Load() {
  SharedLibrary library(VEXIL_TURBOJPEG_SONAME, "libturbojpeg0");
  Loaded loaded;
  LibTurboJpeg& f = loaded.functions;
  library.Find("tjInitDecompress", f.init_decompress);
  library.Find("tjDestroy", f.destroy);
  library.Find("tjDecompressHeader3", f.decompress_header3);
  library.Find("tjDecompress2", f.decompress2);
  library.Find("tjGetErrorStr2", f.get_error_str2);
  loaded.problem = library.problem();
  return loaded;
}

}  // namespace

const LibTurboJpeg* LoadLibTurboJpeg(std::string& why) {
  static const Loaded loaded = Load();  // thread-safe, once
  if (!loaded.problem.empty()) {
    why = loaded.problem;
    return nullptr;
  }
  return &loaded.functions;
}

}  // namespace vexil::rifx
