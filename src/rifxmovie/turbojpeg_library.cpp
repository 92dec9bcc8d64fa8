#include "rifxmovie/turbojpeg_library.h"

#include <dlfcn.h>

#ifndef VEXIL_TURBOJPEG_SONAME
#define VEXIL_TURBOJPEG_SONAME "libturbojpeg.so.0"
#endif

namespace vexil::rifx {

namespace {

struct Loaded {
  TurboJpeg functions{};
  std::string problem;  // empty when every function was found
};

// Notes the first function missing.
template <typename Function>
void Find(void* library, const char* name, Function& slot, std::string& problem) {
  slot = reinterpret_cast<Function>(::dlsym(library, name));
  if (!slot && problem.empty()) problem = std::string(VEXIL_TURBOJPEG_SONAME) + " lacks " + name;
}

Loaded Load() {
  Loaded loaded;
  // Kept for the life of the process: every worker's builds use it.
  void* library = ::dlopen(VEXIL_TURBOJPEG_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* error = ::dlerror();
    loaded.problem = error ? error : "cannot load " VEXIL_TURBOJPEG_SONAME;
    return loaded;
  }
  TurboJpeg& f = loaded.functions;
  std::string& p = loaded.problem;
  Find(library, "tjInitDecompress", f.initDecompress, p);
  Find(library, "tjDecompressHeader3", f.decompressHeader3, p);
  Find(library, "tjDecompress2", f.decompress2, p);
  Find(library, "tjDestroy", f.destroy, p);
  Find(library, "tjGetErrorStr2", f.getErrorStr2, p);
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
