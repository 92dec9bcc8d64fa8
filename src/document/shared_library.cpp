/*
 * Opens a library on construction and looks up its functions, keeping the first failure as text.
 */
#include "document/shared_library.h"

#include <dlfcn.h>

namespace vexil {

SharedLibrary::SharedLibrary(const char* soname, const char* package)
    : soname_(soname), package_(package) {
  // RTLD_NOW makes unresolved functions fail here, not at a later call.
  handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* error = ::dlerror();
    problem_ = std::string(error ? error : "cannot load " + soname_) + "; install " + package_;
  }
}

void* SharedLibrary::Symbol(const char* name) {
  if (!handle_) return nullptr;
  void* symbol = ::dlsym(handle_, name);
  // Later misses leave the first problem standing.
  if (!symbol && problem_.empty())
    problem_ = soname_ + " lacks " + name + "; install a newer " + package_;
  return symbol;
}

}  // namespace vexil
