#include "rifxmovie/jpeg_decode.h"

#include <memory>

#include "rifxmovie/turbojpeg_library.h"

namespace vexil::rifx {

namespace {

struct HandleCloser {
  const LibTurboJpeg* lib = nullptr;
  void operator()(void* handle) const { lib->destroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The library takes a non-const pointer in older versions although it only
// reads the stream.
unsigned char* Source(std::span<const std::uint8_t> jpeg) {
  return const_cast<unsigned char*>(jpeg.data());
}

// A decompressor of the loaded library; empty with a reason when there is
// none.
Handle Start(const LibTurboJpeg*& lib, std::string& reason) {
  std::string why;
  lib = LoadLibTurboJpeg(why);
  if (!lib) {
    reason = "libjpeg-turbo, which decodes JPEG pictures, is not available (" + why + ")";
    return Handle(nullptr, HandleCloser{});
  }
  Handle handle(lib->init_decompress(), HandleCloser{lib});
  if (!handle) reason = "the JPEG library cannot start";
  return handle;
}

bool ReadHeader(const LibTurboJpeg& lib, void* handle, std::span<const std::uint8_t> jpeg,
                int& width, int& height, std::string& reason) {
  int subsampling = 0, colourSpace = 0;
  if (jpeg.empty() || lib.decompress_header3(handle, Source(jpeg), jpeg.size(), &width, &height,
                                             &subsampling, &colourSpace) != 0) {
    reason = std::string("the JPEG cannot be read: ") + lib.get_error_str2(handle);
    return false;
  }
  return true;
}

}  // namespace

bool JpegSize(std::span<const std::uint8_t> jpeg, int& width, int& height, std::string& reason) {
  const LibTurboJpeg* lib = nullptr;
  const Handle handle = Start(lib, reason);
  return handle && ReadHeader(*lib, handle.get(), jpeg, width, height, reason);
}

bool DecodeJpeg(std::span<const std::uint8_t> jpeg, DecodedJpeg& out, std::string& reason) {
  const LibTurboJpeg* lib = nullptr;
  const Handle handle = Start(lib, reason);
  if (!handle) return false;
  if (!ReadHeader(*lib, handle.get(), jpeg, out.width, out.height, reason)) return false;
  out.rgb.assign(std::size_t(out.width) * std::size_t(out.height) * 3, 0);
  if (lib->decompress2(handle.get(), Source(jpeg), jpeg.size(), out.rgb.data(), out.width,
                       out.width * 3, out.height, TJPF_RGB, 0) != 0) {
    // A stream cut short decodes in part and says so as a warning; it is
    // damage all the same.
    reason = std::string("the JPEG cannot be decoded: ") + lib->get_error_str2(handle.get());
    return false;
  }
  return true;
}

}  // namespace vexil::rifx
