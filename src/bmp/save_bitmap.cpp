#include "bmp/save_bitmap.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <random>
#include <span>
#include <vector>

#include "bmp/dib.h"
#include "bmp/temporary_files.h"
#include "document/block.h"
#include "document/byte_order.h"
#include "document/movie_file.h"
#include "document/reason.h"

namespace vexil {

namespace {

// What the file holds after its 14-byte file header.
struct Layout {
  std::size_t headerBytes = 0;  // BITMAPINFOHEADER, masks and colour table
  std::size_t imageBytes = 0;
};

// The layout rule, for every header a builder can leave (the Macintosh
// builder's and the stored headers of RIFF movies):
//  - colour entries = 2^biBitCount up to 8 bits per pixel, none above;
//  - BI_BITFIELDS adds its three 4-byte masks, which follow the 40-byte
//    header in the header block;
//  - bfOffBits = 14 + 40 + masks + 4 x entries;
//  - image size: for BI_RGB and BI_BITFIELDS the DIB row of the width times
//    |biHeight|; for RLE8, RLE4 (and any other compression) the whole bits
//    block, the stored stream as it is.
// The header bytes are written exactly as held, biSizeImage included.
// Returns false for a negative width or an image above the block ceiling.
bool LayoutOf(std::span<const std::uint8_t> header, std::size_t bitsSize, Layout& layout) {
  const std::uint16_t bitCount = ReadLE16(header, dib::kBiBitCount);
  const std::uint32_t compression = ReadLE32(header, dib::kBiCompression);
  const std::size_t masks = compression == dib::kBiBitfields ? 12 : 0;
  layout.headerBytes =
      dib::kInfoHeaderSize + masks + dib::kRgbQuadSize * dib::ColourEntries(bitCount);
  if (compression != dib::kBiRgb && compression != dib::kBiBitfields) {
    layout.imageBytes = bitsSize;
    return true;
  }
  const std::int64_t row =
      dib::RowSize(static_cast<std::int32_t>(ReadLE32(header, dib::kBiWidth)), bitCount);
  const std::int64_t height = static_cast<std::int32_t>(ReadLE32(header, dib::kBiHeight));
  if (row < 0) return false;
  // |height| <= 2^31 and row < 2^36: the product fits in 64 bits.
  const std::uint64_t image =
      static_cast<std::uint64_t>(row) * static_cast<std::uint64_t>(height < 0 ? -height : height);
  if (image > kBlockCeiling) return false;
  layout.imageBytes = static_cast<std::size_t>(image);
  return true;
}

// Writes the first `count` bytes of `bytes`, zeros in place of any that the
// block does not hold.
bool WritePadded(MovieFile& file, std::span<const std::uint8_t> bytes, std::size_t count) {
  const std::size_t held = std::min(count, bytes.size());
  if (held && !file.Write(bytes.first(held))) return false;
  static constexpr std::array<std::uint8_t, 4096> kZeros{};
  for (std::size_t left = count - held; left > 0;) {
    const std::size_t chunk = std::min(left, kZeros.size());
    if (!file.Write(std::span(kZeros).first(chunk))) return false;
    left -= chunk;
  }
  return true;
}

// Pictures up to this size go out in one write with their headers.
constexpr std::size_t kOneWrite = 256 * 1024;

// A new file beside the target that no one else has opened ("x": fails when
// the name exists), registered as in flight.
MovieFile CreateBeside(const std::filesystem::path& target, std::filesystem::path& tempPath,
                       int& slot, int& error) {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 16; ++attempt) {
    tempPath = target;
    tempPath += ".tmp" + std::to_string(random() % 1000000);
    slot = RegisterTemporaryFile(tempPath.c_str());
    errno = 0;
    MovieFile file(tempPath.string(), MovieFile::Mode::CreateNew);
    error = errno;
    if (file.is_open()) return file;
    UnregisterTemporaryFile(slot);
    slot = -1;
    if (error != EEXIST) break;  // the folder refuses, not a clash
  }
  return MovieFile{};
}

SaveResult Refusal(std::string reason) {
  return {false, 0, std::move(reason)};
}

SaveResult SystemFault(int error) {
  return {false, error, SystemReason(error)};
}

}  // namespace

std::int16_t SaveBitmap(const ViewerDocument& doc, const std::string& path) {
  return SaveBitmapReporting(doc, path).written ? 1 : 0;
}

SaveResult SaveBitmapReporting(const ViewerDocument& doc, const std::string& path) {
  if (!doc.hDibHeader.present() || !doc.hDibBits.present()) return Refusal("no picture to save");
  const std::span<const std::uint8_t> header = doc.hDibHeader.bytes();
  const std::span<const std::uint8_t> bits = doc.hDibBits.bytes();
  Layout layout;
  if (!LayoutOf(header, bits.size(), layout))
    return Refusal("the picture's header gives a size no BMP file can hold");
  const std::size_t offBits = dib::kFileHeaderSize + layout.headerBytes;
  const std::uint64_t fileSize = std::uint64_t{offBits} + layout.imageBytes;
  if (fileSize > 0xFFFFFFFFu) return Refusal("the picture is too large for a BMP file");

  // The file header and the picture's header in one buffer, and the rows
  // too when they are small: few writes per file.
  const bool together = layout.imageBytes <= kOneWrite;
  std::vector<std::uint8_t> head(offBits + (together ? layout.imageBytes : 0), 0);
  head[0] = 'B';
  head[1] = 'M';
  WriteLE32(head, 2, static_cast<std::uint32_t>(fileSize));
  WriteLE32(head, 10, static_cast<std::uint32_t>(offBits));  // reserved words stay 0
  std::copy_n(header.begin(), std::min(header.size(), layout.headerBytes),
              head.begin() + dib::kFileHeaderSize);
  if (together)
    std::copy_n(bits.begin(), std::min(bits.size(), layout.imageBytes),
                head.begin() + static_cast<std::ptrdiff_t>(offBits));

  const std::filesystem::path target(path);
  std::filesystem::path tempPath;
  int slot = -1;
  int error = 0;
  MovieFile file = CreateBeside(target, tempPath, slot, error);
  if (!file.is_open()) return SystemFault(error);
  errno = 0;
  bool ok = file.Write(head) && (together || WritePadded(file, bits, layout.imageBytes));
  error = errno;
  // Closing flushes: a full disk may show only here.
  errno = 0;
  const bool closed = file.Close();
  if (ok && !closed) error = errno;
  ok = ok && closed;
  std::error_code ec;
  if (ok) std::filesystem::rename(tempPath, target, ec);
  if (!ok || ec) {
    std::error_code ignored;
    std::filesystem::remove(tempPath, ignored);
    UnregisterTemporaryFile(slot);
    return SystemFault(ok ? ec.value() : (error ? error : EIO));
  }
  UnregisterTemporaryFile(slot);
  return {true, 0, {}};
}

}  // namespace vexil
