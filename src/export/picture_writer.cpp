#include "export/picture_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <span>
#include <vector>

#include "bmp/save_bitmap.h"
#include "export/dib_pixels.h"
#include "export/png_encode.h"

namespace vexil {

namespace {

WriteResult Failure(int error) {
  WriteResult result;
  result.error = error;
  result.reason = error ? std::strerror(error) : "cannot be written";
  return result;
}

// Writes all of bytes to a new file; false with errno set otherwise.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes bytes beside the target under a fresh name and renames it over the
// target when whole, so that a failure leaves no partial file.
WriteResult WriteFileBytes(const std::filesystem::path& target,
                           std::span<const std::uint8_t> bytes) {
  std::random_device seed;
  std::mt19937 random(seed());
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = target.string() + ".tmp" + std::to_string(random() % 1000000);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return Failure(errno);
  }
  if (fd < 0) return Failure(EEXIST);
  bool ok = WriteAll(fd, bytes);
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return Failure(error);
  }
  WriteResult result;
  result.written = true;
  return result;
}

// Why a folder refuses new files, found by trying to make one there.
int ProbeFolder(const std::filesystem::path& folder) {
  const std::string probe = (folder / ".vexil-probe").string() + std::to_string(::getpid());
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  ::close(fd);
  ::unlink(probe.c_str());
  return 0;
}

// The BMP writer answers only 1 or 0; its reason is read here, from errno
// when the failure left one that speaks of the output, else from a probe of
// the folder.
WriteResult WriteBmp(const ViewerDocument& doc, const std::filesystem::path& file) {
  errno = 0;
  if (SaveBitmap(doc, file.string())) {
    WriteResult result;
    result.written = true;
    return result;
  }
  int error = errno;
  if (error == 0 || error == ENOENT) {
    error = ProbeFolder(file.parent_path().empty() ? "." : file.parent_path());
    if (error == 0) {
      // The folder takes files: the picture's own layout was refused.
      WriteResult refused;
      refused.pictureRefused = true;
      refused.reason = "the picture's size cannot be written as a BMP file";
      return refused;
    }
  }
  return Failure(error);
}

WriteResult WritePng(const ViewerDocument& doc, const std::filesystem::path& file,
                     const std::optional<Transparency>& transparency) {
  DibPixels pixels;
  WriteResult refused;
  refused.pictureRefused = true;
  if (!ReadDibPixels(doc.hDibHeader.bytes(), doc.hDibBits.bytes(), pixels, refused.reason))
    return refused;
  std::vector<std::uint8_t> bytes;
  if (!EncodePng(pixels, transparency, bytes, refused.reason)) return refused;
  return WriteFileBytes(file, bytes);
}

}  // namespace

WriteResult WritePicture(const ViewerDocument& doc, const std::filesystem::path& file,
                         PictureFormat format, const std::optional<Transparency>& transparency) {
  if (format == PictureFormat::Png) return WritePng(doc, file, transparency);
  return WriteBmp(doc, file);
}

bool FaultRepeats(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOSPC:
    case EDQUOT:
    case ENOTDIR:
    case ENOENT:
      return true;
    default:
      return false;
  }
}

}  // namespace vexil
