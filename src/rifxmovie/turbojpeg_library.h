// The libjpeg-turbo functions the JPEG decoder uses, taken from the shared
// library when the first JPEG picture is built rather than at every start,
// as libpng and zlib are: most runs meet no JPEG at all.
#pragma once

#include <turbojpeg.h>

#include <string>

namespace vexil::rifx {

struct TurboJpeg {
  decltype(&::tjInitDecompress) initDecompress;
  decltype(&::tjDecompressHeader3) decompressHeader3;
  decltype(&::tjDecompress2) decompress2;
  decltype(&::tjDestroy) destroy;
  decltype(&::tjGetErrorStr2) getErrorStr2;
};

// Loaded once per process. nullptr when the library or one of its functions
// cannot be found, with a reason for people in why.
const TurboJpeg* LoadTurboJpeg(std::string& why);

}  // namespace vexil::rifx
