/*
 * Looks up the libpng functions by name in the shared library and keeps them in one table for the
 * whole process. Later calls get the same answer without another lookup.
 */
#include "export/libpng_library.h"

#include "document/shared_library.h"

#ifndef VEXIL_LIBPNG_SONAME
// A build may define its own name; it has to be a library whose interface matches the png.h that
// the LibPng field types come from.
#define VEXIL_LIBPNG_SONAME "libpng16.so.16"
#endif
#ifndef VEXIL_LIBPNG_PACKAGE
#define VEXIL_LIBPNG_PACKAGE "libpng16-16"
#endif

namespace vexil {

const LibPng* LoadLibPng(std::string& why) {
  // A function-local static is initialised once even when several threads arrive together; the
  // others wait for it.
  static const LoadedOnce<LibPng> loaded(
      VEXIL_LIBPNG_SONAME, VEXIL_LIBPNG_PACKAGE, [](SharedLibrary& library, LibPng& f) {
        // The text is matched only at run time, so each name must be paired with its own field by
        // hand.
        library.Find("png_create_write_struct", f.create_write_struct);
        library.Find("png_create_info_struct", f.create_info_struct);
        library.Find("png_destroy_write_struct", f.destroy_write_struct);
        library.Find("png_set_longjmp_fn", f.set_longjmp_fn);
        library.Find("png_set_write_fn", f.set_write_fn);
        library.Find("png_set_IHDR", f.set_IHDR);
        library.Find("png_set_PLTE", f.set_PLTE);
        library.Find("png_set_tRNS", f.set_tRNS);
        library.Find("png_set_filter", f.set_filter);
        library.Find("png_set_rows", f.set_rows);
        library.Find("png_write_png", f.write_png);
        library.Find("png_get_io_ptr", f.get_io_ptr);
        library.Find("png_get_error_ptr", f.get_error_ptr);
        library.Find("png_error", f.error);
        library.Find("png_longjmp", f.longjmp);
      });
  return loaded.Get(why);
}

}  // namespace vexil
