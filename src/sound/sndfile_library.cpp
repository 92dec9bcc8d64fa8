#include "sound/sndfile_library.h"

#include "document/shared_library.h"

#ifndef VEXIL_SNDFILE_SONAME
#define VEXIL_SNDFILE_SONAME "libsndfile.so.1"
#endif

namespace vexil {

namespace {

struct Loaded {
  LibSndfile functions{};
  std::string problem;
};

Loaded Load() {
  SharedLibrary library(VEXIL_SNDFILE_SONAME, "libsndfile1");
  Loaded loaded;
  LibSndfile& f = loaded.functions;
  library.Find("sf_open", f.open);
  library.Find("sf_close", f.close);
  library.Find("sf_strerror", f.strerror);
  library.Find("sf_readf_short", f.readf_short);
  loaded.problem = library.problem();
  return loaded;
}

}  // namespace

const LibSndfile* LoadLibSndfile(std::string& why) {
  static const Loaded loaded = Load();  // thread-safe, once
  if (!loaded.problem.empty()) {
    why = loaded.problem;
    return nullptr;
  }
  return &loaded.functions;
}

}  // namespace vexil
