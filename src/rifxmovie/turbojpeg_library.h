// The libjpeg-turbo functions the JPEG decoder uses, taken from the shared
// library when the first JPEG member is decoded: most movies hold none, and
// every library mapped at start adds to the time of a one-movie export.
#pragma once

#include <turbojpeg.h>

#include <string>

namespace vexil::rifx {

struct LibTurboJpeg {
  decltype(&::tjInitDecompress) init_decompress;
  decltype(&::tjDestroy) destroy;
  decltype(&::tjDecompressHeader3) decompress_header3;
  decltype(&::tjDecompress2) decompress2;
  decltype(&::tjGetErrorStr2) get_error_str2;
};

// Loaded once per process. nullptr when the library or one of its functions
// cannot be found, with a reason for people in why.
const LibTurboJpeg* LoadLibTurboJpeg(std::string& why);

}  // namespace vexil::rifx
