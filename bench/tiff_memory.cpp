/*
 * Writes a one-strip TIFF into a byte vector through libtiff's client callbacks, then opens the
 * same vector again for reading. The callbacks reach the vector and its single file position
 * through the client handle. Writing has to be finished and closed before the read handle is
 * opened.
 */
#include "tiff_memory.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>

namespace vexil::bench {

// libtiff holds this object's address as its handle, so it must stay in place while a TIFF is
// open.
struct TiffStrip::Memory {
  std::vector<std::uint8_t> bytes;
  toff_t pos = 0;
};

namespace {

using Memory = TiffStrip::Memory;

Memory& Of(thandle_t h) {
  return *static_cast<Memory*>(h);
}

tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t size) {
  Memory& m = Of(h);
  // Must come before the subtraction below, which is unsigned and would wrap once pos is past the
  // end.
  if (m.pos >= m.bytes.size()) return 0;
  const std::size_t n =
      std::min<std::size_t>(static_cast<std::size_t>(size), m.bytes.size() - m.pos);
  std::memcpy(buf, m.bytes.data() + m.pos, n);
  m.pos += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t WriteProc(thandle_t h, void* buf, tmsize_t size) {
  Memory& m = Of(h);
  const std::size_t n = static_cast<std::size_t>(size);
  // Grows only past the end: at pos 8 of 10 bytes, writing 4 resizes to 12, while rewriting an
  // earlier field keeps the size.
  if (m.pos + n > m.bytes.size()) m.bytes.resize(m.pos + n);
  std::memcpy(m.bytes.data() + m.pos, buf, n);
  m.pos += n;
  return size;
}

toff_t SeekProc(thandle_t h, toff_t off, int whence) {
  Memory& m = Of(h);
  const toff_t base = whence == SEEK_CUR ? m.pos : whence == SEEK_END ? m.bytes.size() : 0;
  m.pos = base + off;
  return m.pos;
}

// The bytes outlive the write handle, because they are opened again for reading.
int CloseProc(thandle_t) {
  return 0;
}
toff_t SizeProc(thandle_t h) {
  return Of(h).bytes.size();
}
// The mapped pointer holds until bytes is resized, which only WriteProc does.
int MapProc(thandle_t h, void** base, toff_t* size) {
  *base = Of(h).bytes.data();
  *size = Of(h).bytes.size();
  return 1;
}
void UnmapProc(thandle_t, void*, toff_t) {}

TIFF* Open(Memory& m, const char* mode) {
  m.pos = 0;
  return TIFFClientOpen("memory", mode, &m, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                        MapProc, UnmapProc);
}

}  // namespace

TiffStrip::TiffStrip(std::span<const std::uint8_t> packed, std::uint32_t width,
                     std::uint32_t height)
    : memory_(std::make_unique<Memory>()) {
  TIFFSetWarningHandler(nullptr);
  TIFF* out = Open(*memory_, "w");
  // tiff_ stays null here, which Decode answers with -1.
  if (!out) return;
  TIFFSetField(out, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(out, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
  TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, height);
  // The very stream the decoders read, stored as it is.
  TIFFWriteRawStrip(out, 0, const_cast<std::uint8_t*>(packed.data()),
                    static_cast<tmsize_t>(packed.size()));
  // Closing flushes the directory into memory, without which the file could not be read back.
  TIFFClose(out);
  tiff_ = Open(*memory_, "r");
}

TiffStrip::~TiffStrip() {
  // Runs before memory_ is destroyed, so the callbacks still have their bytes.
  if (tiff_) TIFFClose(static_cast<TIFF*>(tiff_));
}

std::int64_t TiffStrip::Decode(std::span<std::uint8_t> out) {
  if (!tiff_) return -1;
  return TIFFReadEncodedStrip(static_cast<TIFF*>(tiff_), 0, out.data(),
                              static_cast<tmsize_t>(out.size()));
}

}  // namespace vexil::bench
