// A shared library opened by its soname when a reader first needs it, and
// kept for the life of the process: the formats it serves are rare enough
// that mapping it at every start costs more than it saves. Its functions are
// taken one by one; the first that is missing, or the library itself, is the
// reason given for people, with the Debian package that provides it.
#pragma once

#include <string>
#include <utility>

namespace vexil {

class SharedLibrary {
 public:
  SharedLibrary(const char* soname, const char* package);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Fills slot with the function of that name; a missing one is noted.
  template <typename Function>
  void Find(const char* name, Function& slot) {
    slot = reinterpret_cast<Function>(Symbol(name));
  }

  // Empty when the library and every function asked for were found.
  const std::string& problem() const { return problem_; }

 private:
  void* Symbol(const char* name);

  void* handle_ = nullptr;  // never closed: callers keep its functions
  std::string soname_;
  std::string package_;
  std::string problem_;
};

// A library's function table, filled by fill(library, table) the first time
// it is asked for and kept for the life of the process (readers on every
// thread use it; the first call is thread-safe). Nothing, and why, when the
// library or any of its functions is missing.
template <typename Functions>
class LoadedOnce {
 public:
  template <typename Fill>
  LoadedOnce(const char* soname, const char* package, Fill&& fill) {
    SharedLibrary library(soname, package);
    std::forward<Fill>(fill)(library, functions_);
    problem_ = library.problem();
  }

  const Functions* Get(std::string& why) const {
    if (problem_.empty()) return &functions_;
    why = problem_;
    return nullptr;
  }

 private:
  Functions functions_{};
  std::string problem_;
};

}  // namespace vexil
