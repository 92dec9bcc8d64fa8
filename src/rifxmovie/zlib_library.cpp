/*
 * Looks up zlib's inflate functions by name at run time and keeps them in one table for the whole
 * process.
 */
#include "rifxmovie/zlib_library.h"

#include "document/shared_library.h"

#ifndef VEXIL_ZLIB_SONAME
#define VEXIL_ZLIB_SONAME "libz.so.1"
#endif
#ifndef VEXIL_ZLIB_PACKAGE
#define VEXIL_ZLIB_PACKAGE "zlib1g"
#endif

namespace vexil::rifx {

const Zlib* LoadZlib(std::string& why) {
  static const LoadedOnce<Zlib> loaded(VEXIL_ZLIB_SONAME, VEXIL_ZLIB_PACKAGE,
                                       [](SharedLibrary& library, Zlib& f) {
                                         // In zlib.h inflateInit is a macro; the exported symbol
                                         // is inflateInit_, which also takes the header's version
                                         // and the stream size.
                                         library.Find("inflateInit_", f.inflateInit_);
                                         library.Find("inflate", f.inflate);
                                         library.Find("inflateEnd", f.inflateEnd);
                                       });
  return loaded.Get(why);
}

}  // namespace vexil::rifx
