#include "rifxmovie/jpeg_decode.h"

#include <turbojpeg.h>

#include <memory>

namespace vexil::rifx {

namespace {

struct HandleCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The library takes a non-const pointer in older versions although it only
// reads the stream.
unsigned char* Source(std::span<const std::uint8_t> jpeg) {
  return const_cast<unsigned char*>(jpeg.data());
}

bool ReadHeader(void* handle, std::span<const std::uint8_t> jpeg, int& width, int& height,
                std::string& reason) {
  int subsampling = 0, colourSpace = 0;
  if (jpeg.empty() || tjDecompressHeader3(handle, Source(jpeg), jpeg.size(), &width, &height,
                                          &subsampling, &colourSpace) != 0) {
    reason = std::string("the JPEG cannot be read: ") + tjGetErrorStr2(handle);
    return false;
  }
  return true;
}

}  // namespace

bool JpegSize(std::span<const std::uint8_t> jpeg, int& width, int& height, std::string& reason) {
  const Handle handle(tjInitDecompress());
  if (!handle) {
    reason = "the JPEG library cannot start";
    return false;
  }
  return ReadHeader(handle.get(), jpeg, width, height, reason);
}

bool DecodeJpeg(std::span<const std::uint8_t> jpeg, DecodedJpeg& out, std::string& reason) {
  const Handle handle(tjInitDecompress());
  if (!handle) {
    reason = "the JPEG library cannot start";
    return false;
  }
  if (!ReadHeader(handle.get(), jpeg, out.width, out.height, reason)) return false;
  out.rgb.assign(std::size_t(out.width) * std::size_t(out.height) * 3, 0);
  if (tjDecompress2(handle.get(), Source(jpeg), jpeg.size(), out.rgb.data(), out.width,
                    out.width * 3, out.height, TJPF_RGB, 0) != 0) {
    // A stream cut short decodes in part and says so as a warning; it is
    // damage all the same.
    reason = std::string("the JPEG cannot be decoded: ") + tjGetErrorStr2(handle.get());
    return false;
  }
  return true;
}

}  // namespace vexil::rifx
