/*
 * Makes a folder path below a base and hands back an open descriptor for its last part. The base
 * is made and opened by its path; from there each part is made and opened relative to the folder
 * just entered, so a longer path is not resolved again once a part has been passed. OpenFolder
 * owns one descriptor at a time, and a failure at any step closes it on return.
 */
#include "export/output_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "document/reason.h"

namespace vexil {

OpenFolder::~OpenFolder() {
  if (fd_ >= 0) ::close(fd_);
}

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

namespace {

OutputFolderResult Failed(int error, std::string reason) {
  OutputFolderResult result;
  result.error = error;
  result.reason = std::move(reason);
  return result;
}

}  // namespace

OutputFolderResult OpenOutputFolder(const std::filesystem::path& base,
                                    const std::filesystem::path& inside) {
  std::error_code ec;
  std::filesystem::create_directories(base, ec);
  if (ec)
    return Failed(ec.value(),
                  "cannot make the folder " + base.string() + " (" + ec.message() + ")");
  OpenFolder folder(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.is_open())
    return Failed(errno,
                  "cannot open the folder " + base.string() + " (" + SystemReason(errno) + ")");
  std::filesystem::path reached = base;
  for (const std::filesystem::path& part : inside) {
    reached /= part;
    // EEXIST covers a folder made earlier but also a file or a link of that name; the open below
    // tells them apart.
    if (::mkdirat(folder.fd(), part.c_str(), 0777) != 0 && errno != EEXIST)
      return Failed(
          errno, "cannot make the folder " + reached.string() + " (" + SystemReason(errno) + ")");
    OpenFolder next(
        ::openat(folder.fd(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.is_open()) {
      // Saved first, since fstatat may overwrite errno. The look at the entry only picks the
      // message: for a link the open may report ENOTDIR, as it would for a plain file.
      const int error = errno;
      struct stat st {};
      if (::fstatat(folder.fd(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(st.st_mode))
        return Failed(ELOOP, reached.string() +
                                 " is a symbolic link, which is not followed out of the output "
                                 "folder");
      return Failed(
          error, "cannot enter the folder " + reached.string() + " (" + SystemReason(error) + ")");
    }
    // The parent is closed here, only after the child was opened through it.
    folder = std::move(next);
  }
  OutputFolderResult result;
  result.folder = std::move(folder);
  return result;
}

}  // namespace vexil
