/*
 * Binds four libsndfile functions by name into one static holder, built on the first call, whose
 * outcome every later call shares.
 */
#include "sound/sndfile_library.h"

#include "document/shared_library.h"

#ifndef VEXIL_SNDFILE_SONAME
#define VEXIL_SNDFILE_SONAME "libsndfile.so.1"
#endif
#ifndef VEXIL_SNDFILE_PACKAGE
#define VEXIL_SNDFILE_PACKAGE "libsndfile1"
#endif

namespace vexil {

const LibSndfile* LoadLibSndfile(std::string& why) {
  static const LoadedOnce<LibSndfile> loaded(VEXIL_SNDFILE_SONAME, VEXIL_SNDFILE_PACKAGE,
                                             [](SharedLibrary& library, LibSndfile& f) {
                                               // Each string must name the function its field's
                                               // type was taken from; the compiler cannot check a
                                               // name looked up at run time.
                                               library.Find("sf_open_virtual", f.openVirtual);
                                               library.Find("sf_close", f.close);
                                               library.Find("sf_strerror", f.strerror);
                                               library.Find("sf_readf_short", f.readf_short);
                                             });
  return loaded.Get(why);
}

}  // namespace vexil
