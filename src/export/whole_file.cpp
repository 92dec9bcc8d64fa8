#include "export/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "bmp/temporary_files.h"

namespace vexil {

namespace {

int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return 0;
}

// Writes and closes; the close may be the first to report a full disk.
int WriteAndClose(int fd, std::span<const std::uint8_t> bytes) {
  int error = WriteAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// Makes the file under a unique name beside the target and renames it over
// the target, so that the old file stays until the new one is whole. The
// name is registered as in flight throughout, for a signal handler to
// remove. make(name) creates the file under that name, answering EEXIST
// only when the name is taken.
template <typename Make>
int ReplaceThroughName(const std::filesystem::path& target, Make make) {
  thread_local std::mt19937 random{std::random_device{}()};
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string temp = target.string() + ".tmp" + std::to_string(random() % 1000000);
    const int slot = RegisterTemporaryFile(temp.c_str());
    int error = make(temp);
    if (error == EEXIST) {
      UnregisterTemporaryFile(slot);
      continue;
    }
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temp.c_str());
    UnregisterTemporaryFile(slot);
    return error;
  }
  return EEXIST;
}

// Gives the unnamed file its name. Naming it by its descriptor spares a walk
// through /proc, but takes a privilege most users lack; then the /proc path.
int NameTheFile(int fd, const std::filesystem::path& target) {
#ifdef AT_EMPTY_PATH
  if (::linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno != ENOENT && errno != EPERM) return errno;
#endif
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0)
    return errno;
  return 0;
}

// Creates the target itself; EEXIST when it is there already.
int WriteNew(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  const int error = WriteAndClose(fd, bytes);
  if (error != 0) ::unlink(target.c_str());
  return error;
}

// The bytes written afresh beside the target and renamed over it.
int WriteBeside(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
  return ReplaceThroughName(target, [&](const std::string& temp) { return WriteNew(temp, bytes); });
}

}  // namespace

int WriteWholeFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                   FileNaming naming) {
  if (naming == FileNaming::AtOnce) {
    const int error = WriteNew(target, bytes);
    return error == EEXIST ? WriteBeside(target, bytes) : error;
  }
#ifdef O_TMPFILE
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) {
    int error = WriteAll(fd, bytes);
    if (error == 0) error = NameTheFile(fd, target);
    // A target that exists is replaced through a name of its own, given to
    // the same bytes.
    if (error == EEXIST)
      error = ReplaceThroughName(target,
                                 [&](const std::string& temp) { return NameTheFile(fd, temp); });
    if (::close(fd) != 0 && error == 0) error = errno;
    // A system that will not name the file (no /proc) has it written anew.
    if (error == ENOENT || error == EPERM || error == EXDEV) return WriteBeside(target, bytes);
    return error;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
#endif
  return WriteBeside(target, bytes);
}

}  // namespace vexil
