// The zlib functions the compressed-movie reader uses, taken from the shared
// library when the first compressed movie is read rather than at every
// start: most runs read none, and each library mapped at start costs a BMP
// export of a plain movie about a millisecond.
#pragma once

#include <zlib.h>

#include <string>

namespace vexil::rifx {

struct Zlib {
  decltype(&::inflateInit_) inflateInit_;
  decltype(&::inflate) inflate;
  decltype(&::inflateEnd) inflateEnd;
};

// Loaded once per process. nullptr when the library or one of its functions
// cannot be found, with a reason for people in why.
const Zlib* LoadZlib(std::string& why);

}  // namespace vexil::rifx
