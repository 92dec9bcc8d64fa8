#include "bmp/save_bitmap.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "bmp/bmp_layout.h"
#include "bmp/dib.h"
#include "bmp/temporary_files.h"
#include "document/block.h"
#include "document/byte_order.h"
#include "document/movie_file.h"
#include "document/reason.h"

namespace vexil {

namespace {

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
  std::string why;
  const std::optional<BmpLayout> layout = LayOutBmp(header, bits.size(), why);
  if (!layout) return Refusal(why);

  // The file header and the picture's header in one buffer, and the rows
  // too when they are small: few writes per file.
  const bool together = layout->imageBytes <= kOneWrite;
  std::vector<std::uint8_t> head(layout->offBits + (together ? layout->imageBytes : 0), 0);
  PutBmpStart(head, *layout, header, bits);

  const std::filesystem::path target(path);
  std::filesystem::path tempPath;
  int slot = -1;
  int error = 0;
  MovieFile file = CreateBeside(target, tempPath, slot, error);
  if (!file.is_open()) return SystemFault(error);
  errno = 0;
  bool ok = file.Write(head) && (together || WritePadded(file, bits, layout->imageBytes));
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
