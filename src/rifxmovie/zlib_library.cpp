#include "rifxmovie/zlib_library.h"

#include <dlfcn.h>

#ifndef VEXIL_ZLIB_SONAME
#define VEXIL_ZLIB_SONAME "libz.so.1"
#endif

namespace vexil::rifx {

namespace {

struct Loaded {
  Zlib functions{};
  std::string problem;  // empty when every function was found
};

template <typename Function>
void Find(void* library, const char* name, Function& slot, std::string& problem) {
  slot = reinterpret_cast<Function>(::dlsym(library, name));
  if (!slot && problem.empty()) problem = std::string(VEXIL_ZLIB_SONAME) + " lacks " + name;
}

Loaded Load() {
  Loaded loaded;
  // Kept for the life of the process: readers on every thread use it.
  void* library = ::dlopen(VEXIL_ZLIB_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* error = ::dlerror();
    loaded.problem = error ? error : "cannot load " VEXIL_ZLIB_SONAME;
    return loaded;
  }
  Find(library, "inflateInit_", loaded.functions.inflateInit_, loaded.problem);
  Find(library, "inflate", loaded.functions.inflate, loaded.problem);
  Find(library, "inflateEnd", loaded.functions.inflateEnd, loaded.problem);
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
