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

// Where a file goes: a name inside a folder open as `dir` (AT_FDCWD for a
// path from the working folder), and its whole path, by which a signal
// handler removes a file left in flight.
struct Place {
  int dir;
  std::string name;
  std::string path;

  Place Beside(const std::string& suffix) const { return {dir, name + suffix, path + suffix}; }
};

// Makes the file under a unique name beside the target and renames it over
// the target, so that the old file stays until the new one is whole. The
// name is registered as in flight throughout, for a signal handler to
// remove. make(place) creates the file there, answering EEXIST only when
// the name is taken. A rename replaces a symbolic link in the target's
// place, never what it points at.
template <typename Make>
int ReplaceThroughName(const Place& target, Make make) {
  thread_local std::mt19937 random{std::random_device{}()};
  for (int attempt = 0; attempt < 16; ++attempt) {
    const Place temp = target.Beside(".tmp" + std::to_string(random() % 1000000));
    const int slot = RegisterTemporaryFile(temp.path.c_str());
    int error = make(temp);
    if (error == EEXIST) {
      UnregisterTemporaryFile(slot);
      continue;
    }
    if (error == 0 && ::renameat(temp.dir, temp.name.c_str(), target.dir, target.name.c_str()) != 0)
      error = errno;
    if (error != 0) ::unlinkat(temp.dir, temp.name.c_str(), 0);
    UnregisterTemporaryFile(slot);
    return error;
  }
  return EEXIST;
}

// Gives the unnamed file its name. Naming it by its descriptor spares a walk
// through /proc, but takes a privilege most users lack; then the /proc path.
int NameTheFile(int fd, const Place& target) {
#ifdef AT_EMPTY_PATH
  if (::linkat(fd, "", target.dir, target.name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno != ENOENT && errno != EPERM) return errno;
#endif
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), target.dir, target.name.c_str(), AT_SYMLINK_FOLLOW) != 0)
    return errno;
  return 0;
}

// Creates the target itself; EEXIST when it is there already, a symbolic
// link included.
int WriteNew(const Place& target, std::span<const std::uint8_t> bytes) {
  const int fd = ::openat(target.dir, target.name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  const int error = WriteAndClose(fd, bytes);
  if (error != 0) ::unlinkat(target.dir, target.name.c_str(), 0);
  return error;
}

// The bytes written afresh beside the target and renamed over it.
int WriteBeside(const Place& target, std::span<const std::uint8_t> bytes) {
  return ReplaceThroughName(target, [&](const Place& temp) { return WriteNew(temp, bytes); });
}

// folder: the target's folder as openat takes it beside target.dir.
int WriteWhole(const Place& target, const char* folder, std::span<const std::uint8_t> bytes,
               FileNaming naming) {
  if (naming == FileNaming::AtOnce) {
    const int error = WriteNew(target, bytes);
    return error == EEXIST ? WriteBeside(target, bytes) : error;
  }
#ifdef O_TMPFILE
  const int fd = ::openat(target.dir, folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) {
    int error = WriteAll(fd, bytes);
    if (error == 0) error = NameTheFile(fd, target);
    // A target that exists is replaced through a name of its own, given to
    // the same bytes.
    if (error == EEXIST)
      error = ReplaceThroughName(target, [&](const Place& temp) { return NameTheFile(fd, temp); });
    if (::close(fd) != 0 && error == 0) error = errno;
    // A system that will not name the file (no /proc) has it written anew.
    if (error == ENOENT || error == EPERM || error == EXDEV) return WriteBeside(target, bytes);
    return error;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
#else
  (void)folder;
#endif
  return WriteBeside(target, bytes);
}

}  // namespace

int WriteWholeFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                   FileNaming naming) {
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  return WriteWhole({AT_FDCWD, target.string(), target.string()}, folder.c_str(), bytes, naming);
}

int WriteWholeFileIn(int folder, const std::string& name, const std::filesystem::path& shown,
                     std::span<const std::uint8_t> bytes, FileNaming naming) {
  return WriteWhole({folder, name, shown.string()}, ".", bytes, naming);
}

}  // namespace vexil
