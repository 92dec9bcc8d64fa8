/*
 * Fills a table of libmpg123 function pointers by looking each one up by name in the shared
 * library. The table sits in a function-local static, so it is set up on the first call and shared
 * by later ones.
 */
#include "sound/mpg123_library.h"

#include "document/shared_library.h"

#ifndef VEXIL_MPG123_SONAME
// The build may define its own library and package names; these are the defaults.
#define VEXIL_MPG123_SONAME "libmpg123.so.0"
#endif
#ifndef VEXIL_MPG123_PACKAGE
#define VEXIL_MPG123_PACKAGE "libmpg123-0"
#endif

// The header renames some functions (mpg123_param is mpg123_param2): the
// library is asked for the name the header means.
#define VEXIL_SYMBOL_NAME(f) VEXIL_SYMBOL_TEXT(f)
// Two macros are needed because # does not expand its argument: the outer one first turns
// mpg123_param into mpg123_param2, and this one then quotes it.
#define VEXIL_SYMBOL_TEXT(f) #f

namespace vexil {

const LibMpg123* LoadLibMpg123(std::string& why) {
  // C++ initialises a local static once, even when several threads arrive together.
  static const LoadedOnce<LibMpg123> loaded(
      VEXIL_MPG123_SONAME, VEXIL_MPG123_PACKAGE, [](SharedLibrary& library, LibMpg123& f) {
        library.Find(VEXIL_SYMBOL_NAME(mpg123_new), f.create);
        library.Find(VEXIL_SYMBOL_NAME(mpg123_delete), f.destroy);
        library.Find(VEXIL_SYMBOL_NAME(mpg123_close), f.close);
        library.Find(VEXIL_SYMBOL_NAME(mpg123_strerror), f.strerror);
        library.Find(VEXIL_SYMBOL_NAME(mpg123_plain_strerror), f.plain_strerror);
        library.Find(VEXIL_SYMBOL_NAME(mpg123_param), f.param);
        library.Find(VEXIL_SYMBOL_NAME(mpg123_format_none), f.format_none);
        library.Find(VEXIL_SYMBOL_NAME(mpg123_rates), f.rates);
        library.Find(VEXIL_SYMBOL_NAME(mpg123_format), f.format);
        library.Find(VEXIL_SYMBOL_NAME(mpg123_open_feed), f.open_feed);
        library.Find(VEXIL_SYMBOL_NAME(mpg123_feed), f.feed);
        library.Find(VEXIL_SYMBOL_NAME(mpg123_read), f.read);
        library.Find(VEXIL_SYMBOL_NAME(mpg123_getformat), f.getformat);
      });
  return loaded.Get(why);
}

}  // namespace vexil
