#include "container/libarchive_library.h"

#include <dlfcn.h>

#ifndef VEXIL_LIBARCHIVE_SONAME
#define VEXIL_LIBARCHIVE_SONAME "libarchive.so.13"
#endif

namespace vexil {

namespace {

struct Loaded {
  LibArchive functions{};
  std::string problem;  // empty when every function was found
};

// Notes the first function missing.
template <typename Function>
void Find(void* library, const char* name, Function& slot, std::string& problem) {
  slot = reinterpret_cast<Function>(::dlsym(library, name));
  if (!slot && problem.empty()) problem = std::string(VEXIL_LIBARCHIVE_SONAME) + " lacks " + name;
}

Loaded Load() {
  Loaded loaded;
  // Kept for the life of the process: members being read hold its pointers.
  void* library = ::dlopen(VEXIL_LIBARCHIVE_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* error = ::dlerror();
    loaded.problem = error ? error : "cannot load " VEXIL_LIBARCHIVE_SONAME;
    return loaded;
  }
  LibArchive& f = loaded.functions;
  std::string& p = loaded.problem;
  Find(library, "archive_read_new", f.read_new, p);
  Find(library, "archive_read_free", f.read_free, p);
  Find(library, "archive_read_support_format_zip", f.support_format_zip, p);
  Find(library, "archive_read_support_format_iso9660", f.support_format_iso9660, p);
  Find(library, "archive_read_set_callback_data", f.set_callback_data, p);
  Find(library, "archive_read_set_read_callback", f.set_read_callback, p);
  Find(library, "archive_read_set_skip_callback", f.set_skip_callback, p);
  Find(library, "archive_read_set_seek_callback", f.set_seek_callback, p);
  Find(library, "archive_read_open1", f.open1, p);
  Find(library, "archive_read_next_header", f.next_header, p);
  Find(library, "archive_read_data", f.read_data, p);
  Find(library, "archive_error_string", f.error_string, p);
  Find(library, "archive_entry_pathname_utf8", f.entry_pathname_utf8, p);
  Find(library, "archive_entry_pathname", f.entry_pathname, p);
  Find(library, "archive_entry_filetype", f.entry_filetype, p);
  Find(library, "archive_entry_size_is_set", f.entry_size_is_set, p);
  Find(library, "archive_entry_size", f.entry_size, p);
  Find(library, "archive_entry_is_encrypted", f.entry_is_encrypted, p);
  Find(library, "archive_entry_hardlink_utf8", f.entry_hardlink_utf8, p);
  Find(library, "archive_entry_hardlink", f.entry_hardlink, p);
  return loaded;
}

}  // namespace

const LibArchive* LoadLibArchive(std::string& why) {
  static const Loaded loaded = Load();  // thread-safe, once
  if (!loaded.problem.empty()) {
    why = loaded.problem;
    return nullptr;
  }
  return &loaded.functions;
}

}  // namespace vexil
