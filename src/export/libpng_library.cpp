#include "export/libpng_library.h"

#include <dlfcn.h>

#ifndef VEXIL_LIBPNG_SONAME
#define VEXIL_LIBPNG_SONAME "libpng16.so.16"
#endif

namespace vexil {

namespace {

struct Loaded {
  LibPng functions{};
  std::string problem;  // empty when every function was found
};

// Notes the first function missing.
template <typename Function>
void Find(void* library, const char* name, Function& slot, std::string& problem) {
  slot = reinterpret_cast<Function>(::dlsym(library, name));
  if (!slot && problem.empty()) problem = std::string(VEXIL_LIBPNG_SONAME) + " lacks " + name;
}

Loaded Load() {
  Loaded loaded;
  // Kept for the life of the process, as every writer on every thread uses it.
  void* library = ::dlopen(VEXIL_LIBPNG_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* error = ::dlerror();
    loaded.problem = error ? error : "cannot load " VEXIL_LIBPNG_SONAME;
    return loaded;
  }
  LibPng& f = loaded.functions;
  std::string& p = loaded.problem;
  Find(library, "png_create_write_struct", f.create_write_struct, p);
  Find(library, "png_create_info_struct", f.create_info_struct, p);
  Find(library, "png_destroy_write_struct", f.destroy_write_struct, p);
  Find(library, "png_set_longjmp_fn", f.set_longjmp_fn, p);
  Find(library, "png_set_write_fn", f.set_write_fn, p);
  Find(library, "png_set_IHDR", f.set_IHDR, p);
  Find(library, "png_set_PLTE", f.set_PLTE, p);
  Find(library, "png_set_tRNS", f.set_tRNS, p);
  Find(library, "png_set_filter", f.set_filter, p);
  Find(library, "png_set_rows", f.set_rows, p);
  Find(library, "png_write_png", f.write_png, p);
  Find(library, "png_get_io_ptr", f.get_io_ptr, p);
  Find(library, "png_get_error_ptr", f.get_error_ptr, p);
  Find(library, "png_error", f.error, p);
  Find(library, "png_longjmp", f.longjmp, p);
  return loaded;
}

}  // namespace

const LibPng* LoadLibPng(std::string& why) {
  static const Loaded loaded = Load();  // thread-safe, once
  if (!loaded.problem.empty()) {
    why = loaded.problem;
    return nullptr;
  }
  return &loaded.functions;
}

}  // namespace vexil
