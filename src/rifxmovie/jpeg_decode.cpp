/*
 * Reads the size of a JPEG stream, or decodes it to RGB rows, through the turbojpeg functions that
 * LoadTurboJpeg hands out. Both entry points get the library, make a decompressor for that one
 * call and read the header; DecodeJpeg then sizes its buffer from the header and decodes into it.
 */
#include "rifxmovie/jpeg_decode.h"

#include <memory>

#include "rifxmovie/turbojpeg_library.h"

namespace vexil::rifx {

namespace {

// A decompressor of the loaded library, destroyed with it.
class Decompressor {
 public:
  // The handle may be null when the library cannot make one; the constructor does not report this,
  // and ReadHeader tests it before the first use. The library must outlive this object, which
  // keeps a reference to it.
  explicit Decompressor(const TurboJpeg& lib) : lib_(lib), handle_(lib.initDecompress()) {}
  ~Decompressor() {
    if (handle_) lib_.destroy(handle_);
  }
  // A copy would destroy the same handle a second time.
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  tjhandle get() const { return handle_; }
  std::string Error() const { return lib_.getErrorStr2(handle_); }

 private:
  const TurboJpeg& lib_;
  tjhandle handle_;
};

// The library takes a non-const pointer in older versions although it only
// reads the stream.
unsigned char* Source(std::span<const std::uint8_t> jpeg) {
  return const_cast<unsigned char*>(jpeg.data());
}

const TurboJpeg* Library(std::string& reason) {
  std::string why;
  const TurboJpeg* lib = LoadTurboJpeg(why);
  if (!lib) reason = "libjpeg-turbo, which decodes JPEG pictures, is not available (" + why + ")";
  return lib;
}

bool ReadHeader(const TurboJpeg& lib, const Decompressor& d, std::span<const std::uint8_t> jpeg,
                int& width, int& height, std::string& reason) {
  if (!d.get()) {
    reason = "the JPEG library cannot start";
    return false;
  }
  int subsampling = 0, colourSpace = 0;
  if (jpeg.empty() || lib.decompressHeader3(d.get(), Source(jpeg), jpeg.size(), &width, &height,
                                            &subsampling, &colourSpace) != 0) {
    reason = "the JPEG cannot be read: " + d.Error();
    return false;
  }
  return true;
}

}  // namespace

bool JpegSize(std::span<const std::uint8_t> jpeg, int& width, int& height, std::string& reason) {
  const TurboJpeg* lib = Library(reason);
  if (!lib) return false;
  const Decompressor d(*lib);
  return ReadHeader(*lib, d, jpeg, width, height, reason);
}

bool DecodeJpeg(std::span<const std::uint8_t> jpeg, DecodedJpeg& out, std::string& reason) {
  const TurboJpeg* lib = Library(reason);
  if (!lib) return false;
  const Decompressor d(*lib);
  if (!ReadHeader(*lib, d, jpeg, out.width, out.height, reason)) return false;
  // Rows are packed without padding: 100 x 50 pixels take 15000 bytes, with 300 bytes from one row
  // to the next. The factors are widened before they are multiplied, so the product is not formed
  // in int.
  out.rgb.assign(std::size_t(out.width) * std::size_t(out.height) * 3, 0);
  // The pitch must match the buffer sized above. On failure out keeps the header's size and
  // whatever rows were decoded, so callers must go by the result.
  if (lib->decompress2(d.get(), Source(jpeg), jpeg.size(), out.rgb.data(), out.width, out.width * 3,
                       out.height, TJPF_RGB, 0) != 0) {
    // A stream cut short decodes in part and says so as a warning; it is
    // damage all the same.
    reason = "the JPEG cannot be decoded: " + d.Error();
    return false;
  }
  return true;
}

}  // namespace vexil::rifx
