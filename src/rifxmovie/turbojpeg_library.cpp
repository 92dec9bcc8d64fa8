/*
 * Fills one process-wide table of JPEG decoding functions by looking each up by name in the shared
 * library.
 */
#include "rifxmovie/turbojpeg_library.h"

#include "document/shared_library.h"

#ifndef VEXIL_TURBOJPEG_SONAME
#define VEXIL_TURBOJPEG_SONAME "libturbojpeg.so.0"
#endif
#ifndef VEXIL_TURBOJPEG_PACKAGE
#define VEXIL_TURBOJPEG_PACKAGE "libturbojpeg0"
#endif

namespace vexil::rifx {

const TurboJpeg* LoadTurboJpeg(std::string& why) {
  static const LoadedOnce<TurboJpeg> loaded(
      VEXIL_TURBOJPEG_SONAME, VEXIL_TURBOJPEG_PACKAGE, [](SharedLibrary& library, TurboJpeg& f) {
        // The compiler cannot check these strings against the members' types, so each must name
        // the very function its member is declared from.
        library.Find("tjInitDecompress", f.initDecompress);
        library.Find("tjDecompressHeader3", f.decompressHeader3);
        library.Find("tjDecompress2", f.decompress2);
        library.Find("tjDestroy", f.destroy);
        library.Find("tjGetErrorStr2", f.getErrorStr2);
      });
  return loaded.Get(why);
}

}  // namespace vexil::rifx
