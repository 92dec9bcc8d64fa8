/*
 * Fills a table of libarchive function pointers, looking each up by its C name in the shared
 * library. The table sits in a function-local static, so the first call builds it and later calls
 * only fetch the result.
 */
#include "container/libarchive_library.h"

#include "document/shared_library.h"

#ifndef VEXIL_LIBARCHIVE_SONAME
// The 13 is the library's ABI number. It must suit the archive.h compiled against, since the
// pointer types come from there; a build can define another name.
#define VEXIL_LIBARCHIVE_SONAME "libarchive.so.13"
#endif
#ifndef VEXIL_LIBARCHIVE_PACKAGE
#define VEXIL_LIBARCHIVE_PACKAGE "libarchive13"
#endif

namespace vexil {

const LibArchive* LoadLibArchive(std::string& why) {
  // C++ runs this initializer once, even when threads race to the first call.
  static const LoadedOnce<LibArchive> loaded(
      VEXIL_LIBARCHIVE_SONAME, VEXIL_LIBARCHIVE_PACKAGE, [](SharedLibrary& library, LibArchive& f) {
        // The compiler cannot check a name against its field: archive_entry_pathname and its _utf8
        // twin share a type, so swapping them would still build.
        library.Find("archive_read_new", f.read_new);
        library.Find("archive_read_free", f.read_free);
        library.Find("archive_read_support_format_zip", f.support_format_zip);
        library.Find("archive_read_support_format_iso9660", f.support_format_iso9660);
        library.Find("archive_read_set_callback_data", f.set_callback_data);
        library.Find("archive_read_set_read_callback", f.set_read_callback);
        library.Find("archive_read_set_skip_callback", f.set_skip_callback);
        library.Find("archive_read_set_seek_callback", f.set_seek_callback);
        library.Find("archive_read_open1", f.open1);
        library.Find("archive_read_next_header", f.next_header);
        library.Find("archive_read_data", f.read_data);
        library.Find("archive_error_string", f.error_string);
        library.Find("archive_entry_pathname_utf8", f.entry_pathname_utf8);
        library.Find("archive_entry_pathname", f.entry_pathname);
        library.Find("archive_entry_filetype", f.entry_filetype);
        library.Find("archive_entry_size_is_set", f.entry_size_is_set);
        library.Find("archive_entry_size", f.entry_size);
        library.Find("archive_entry_is_encrypted", f.entry_is_encrypted);
        library.Find("archive_entry_hardlink_utf8", f.entry_hardlink_utf8);
        library.Find("archive_entry_hardlink", f.entry_hardlink);
      });
  return loaded.Get(why);
}

}  // namespace vexil
