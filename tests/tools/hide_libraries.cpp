// Preloaded into a test, makes dlopen fail for every soname listed in
// VEXIL_HIDDEN_LIBRARIES (separated by colons), as on a system where their
// runtime packages are not installed.
#include <dlfcn.h>

#include <cstdlib>
#include <string_view>

namespace {

bool Hidden(std::string_view file) {
  const char* list = std::getenv("VEXIL_HIDDEN_LIBRARIES");
  if (!list) return false;
  std::string_view rest = list;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    if (rest.substr(0, colon) == file) return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

}  // namespace

extern "C" void* dlopen(const char* file, int mode) noexcept {
  using Open = void* (*)(const char*, int);
  static const Open next = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "dlopen"));
  if (file && Hidden(file)) return nullptr;
  return next(file, mode);
}
