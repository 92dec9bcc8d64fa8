// A shared library opened by its soname when a reader first needs it, and
// kept for the life of the process: the formats it serves are rare enough
// that mapping it at every start costs more than it saves. Its functions are
// taken one by one; the first that is missing, or the library itself, is the
// reason given for people, with the Debian package that provides it.
#pragma once

#include <string>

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

}  // namespace vexil
