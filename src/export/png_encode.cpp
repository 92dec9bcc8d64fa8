/*
 * Turns built pictures into the bytes of a PNG file in memory, through the libpng that LoadLibPng
 * finds. EncodePng prepares the colour table, the alpha table and the row pointers, then hands
 * them to WritePng, which makes the libpng calls in their required order. While those run, libpng
 * passes its output to AppendBytes and its failures to OnError, and both reach the caller through
 * one shared PngOutput. RgbaRows widens palette and RGB pixels alike to four bytes each, for
 * EncodePng and for callers that want the pixels without a file.
 */
#include "export/png_encode.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "export/libpng_library.h"

namespace vexil {

namespace {

struct PngOutput {
  std::vector<std::uint8_t>* bytes = nullptr;
  char error[200] = {};
};

// The library, once EncodePng has found it loaded: the callbacks below run
// only inside its calls.
const LibPng& Lib() {
  std::string unused;
  return *LoadLibPng(unused);
}

// A C++ exception must not unwind through libpng's C frames, so a failed insert is caught here and
// turned into a libpng error. The error call waits until the handler has ended, because it leaves
// by longjmp and would otherwise jump out of a live catch block.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<PngOutput*>(Lib().get_io_ptr(png));
  bool grown = true;
  try {
    out->bytes->insert(out->bytes->end(), data, data + length);
  } catch (...) {
    grown = false;
  }
  if (!grown) Lib().error(png, "no memory for the file");
}

// The bytes go to a vector, so there is nothing to flush. It is still passed, since libpng given
// no flush function falls back on one that treats the io pointer as a FILE.
void NoFlush(png_structp) {}

// Keeps the message, cut to 199 characters, before jumping back to the setjmp in WritePng, which
// then returns false.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* out = static_cast<PngOutput*>(Lib().get_error_ptr(png));
  std::snprintf(out->error, sizeof out->error, "%s", message);
  Lib().longjmp(png, 1);
  std::abort();  // png_longjmp never returns; its pointer cannot say so
}

// Replaces libpng's own handler, which prints warnings to stderr.
void OnWarning(png_structp, png_const_charp) {}

// Everything that libpng may jump out of, with only plain data in scope so
// that the jump skips no destructor.
bool WritePng(const LibPng& lib, PngOutput& out, const DibPixels& pixels, png_colorp palette,
              int paletteSize, png_bytep alphas, int alphaCount, bool rgba, png_bytepp rows) {
  png_structp png = lib.create_write_struct(PNG_LIBPNG_VER_STRING, &out, OnError, OnWarning);
  if (!png) return false;
  png_infop info = lib.create_info_struct(png);
  // What png_jmpbuf does, through the loaded library.
  if (!info || setjmp(*lib.set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf)))) {
    // Reached when info could not be made, or a second time by the jump from OnError. Neither png
    // nor info changes between setjmp and a jump, so both still hold what has to be freed.
    lib.destroy_write_struct(&png, &info);
    return false;
  }
  lib.set_write_fn(png, &out, AppendBytes, NoFlush);
  // Palette pictures keep their own bit depth, so their packed rows go to libpng as stored. Once
  // widened to RGBA they are written at 8 bits a channel, without a palette.
  const bool indexed = pixels.indexBits > 0 && !rgba;
  lib.set_IHDR(
      png, info, pixels.width, pixels.height, indexed ? pixels.indexBits : 8,
      indexed ? PNG_COLOR_TYPE_PALETTE : (rgba ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB),
      PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (indexed) {
    lib.set_PLTE(png, info, palette, paletteSize);
    if (alphaCount > 0) lib.set_tRNS(png, info, alphas, alphaCount, nullptr);
    // Filters predict a byte from its neighbours, which helps colour samples but seldom palette
    // indices.
    lib.set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  }
  // libpng keeps only the pointer, so the row table and the pixels under it must outlive
  // write_png.
  lib.set_rows(png, info, rows);
  lib.write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  lib.destroy_write_struct(&png, &info);
  return true;
}

bool Transparent(const Transparency& t, std::uint32_t rgb) {
  return t.kind == Transparency::Kind::Colour && t.rgb == rgb;
}

// The colour and palette index (or -1) of pixel x of a top-down row.
std::uint32_t PixelColour(const DibPixels& pixels, const std::uint8_t* row, std::size_t x,
                          int& index) {
  if (pixels.indexBits == 0) {
    index = -1;
    return std::uint32_t{row[3 * x]} << 16 | std::uint32_t{row[3 * x + 1]} << 8 | row[3 * x + 2];
  }
  const auto bits = static_cast<std::size_t>(pixels.indexBits);
  const std::size_t bit = x * bits;
  // Pixels are packed from the high bits down. At 4 bits, x = 3 gives bit 12, so byte 1 shifted by
  // 8 - 4 - 4 = 0: its low half. x = 2 gives bit 8 and a shift of 4: the high half.
  index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
  const auto k = static_cast<std::size_t>(index);
  // An index past the end of the palette reads as black, while index itself keeps the stored
  // value.
  return k < pixels.palette.size() ? pixels.palette[k] : 0;
}

}  // namespace

// RGBA rows from the pixels and their alpha, the chosen colour cleared.
std::vector<std::uint8_t> RgbaRows(const DibPixels& pixels, std::span<const std::uint8_t> alpha,
                                   const std::optional<Transparency>& transparency) {
  std::vector<std::uint8_t> out;
  out.reserve(std::size_t{pixels.width} * pixels.height * 4);
  for (std::size_t y = 0; y < pixels.height; ++y) {
    const std::uint8_t* row = pixels.rows.data() + y * pixels.rowBytes;
    for (std::size_t x = 0; x < pixels.width; ++x) {
      int index = -1;
      const std::uint32_t c = PixelColour(pixels, row, x, index);
      // Alpha is packed at width bytes a row, while the pixel rows step by rowBytes, so each has
      // its own offset. An alpha that is not empty must cover width x height; EncodePng drops one
      // of another size first.
      std::uint8_t a = alpha.empty() ? 255 : alpha[y * pixels.width + x];
      if (transparency &&
          (Transparent(*transparency, c) ||
           (transparency->kind == Transparency::Kind::Index && index == transparency->index)))
        a = 0;
      out.insert(out.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                             static_cast<std::uint8_t>(c), a});
    }
  }
  return out;
}

bool EncodePng(const DibPixels& pixels, const std::optional<Transparency>& transparency,
               std::vector<std::uint8_t>& file, std::string& reason,
               std::span<const std::uint8_t> alpha) {
  file.clear();
  std::string why;
  const LibPng* lib = LoadLibPng(why);
  if (!lib) {
    reason = "libpng, which writes PNG files, is not available (" + why + ")";
    return false;
  }
  if (alpha.size() != std::size_t{pixels.width} * pixels.height) alpha = {};
  std::vector<png_color> palette;
  std::vector<png_byte> alphas;
  for (std::size_t k = 0; k < pixels.palette.size(); ++k) {
    const std::uint32_t c = pixels.palette[k];
    palette.push_back(
        {static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
    // A chosen colour clears each palette entry that holds it, duplicates included, while a chosen
    // index clears that entry alone. With index 3 of 16 chosen, the table ends up as 255, 255,
    // 255, 0; with nothing cleared it ends up empty and WritePng sets no tRNS.
    const bool clear = transparency && (Transparent(*transparency, c) ||
                                        (transparency->kind == Transparency::Kind::Index &&
                                         static_cast<std::size_t>(transparency->index) == k));
    alphas.push_back(clear ? 0 : 255);
  }
  // The alpha table stops after its last transparent entry.
  while (!alphas.empty() && alphas.back() == 255) alphas.pop_back();

  // Pictures with alpha of their own, and RGB pictures with a transparent
  // colour, gain an alpha channel.
  const bool rgba = !alpha.empty() || (pixels.indexBits == 0 && transparency &&
                                       transparency->kind == Transparency::Kind::Colour);
  // Declared outside the branch because the row pointers refer to it until WritePng returns.
  std::vector<std::uint8_t> withAlpha;
  std::size_t rowBytes = pixels.rowBytes;
  const std::uint8_t* source = pixels.rows.data();
  if (rgba) {
    withAlpha = RgbaRows(pixels, alpha, transparency);
    rowBytes = std::size_t{pixels.width} * 4;
    source = withAlpha.data();
  }
  std::vector<png_bytep> rows(pixels.height);
  for (std::size_t row = 0; row < rows.size(); ++row)
    rows[row] = const_cast<png_bytep>(source + row * rowBytes);

  // A starting size that saves regrowth in AppendBytes: 307200 bytes of pixels reserve 154624. On
  // failure the file may hold a part already appended, so it counts only when true is returned.
  file.reserve(pixels.rows.size() / 2 + 1024);
  PngOutput out;
  out.bytes = &file;
  if (!WritePng(*lib, out, pixels, palette.data(), static_cast<int>(palette.size()), alphas.data(),
                static_cast<int>(alphas.size()), rgba, rows.data())) {
    reason = std::string("libpng refused the picture: ") + (out.error[0] ? out.error : "no memory");
    return false;
  }
  return true;
}

}  // namespace vexil
