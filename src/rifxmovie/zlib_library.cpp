#include "rifxmovie/zlib_library.h"

#include "document/shared_library.h"

#ifndef VEXIL_ZLIB_SONAME
#define VEXIL_ZLIB_SONAME "libz.so.1"
#endif

namespace vexil::rifx {

namespace {

struct Loaded {
  Zlib functions{};
  std::string problem;  // empty when every function was found
};

Loaded Load() {
  // Kept for the life of the process: readers on every thread use it.
  SharedLibrary library(VEXIL_ZLIB_SONAME, "zlib1g");
  Loaded loaded;
  library.Find("inflateInit_", loaded.functions.inflateInit_);
  library.Find("inflate", loaded.functions.inflate);
  library.Find("inflateEnd", loaded.functions.inflateEnd);
  loaded.problem = library.problem();
  return loaded;
}

}  // namespace

const Zlib* LoadZlib(std::string& why) {
  static const Loaded loaded = Load();  // thread-safe, once
  if (!loaded.problem.empty()) {
    why = loaded.problem;
    return nullptr;
  }
  return &loaded.functions;
}

}  // namespace vexil::rifx
