// The folder a movie's pictures go to, made and entered one part at a time
// below the output folder without following symbolic links: a link placed
// inside the output tree cannot lead a picture outside it. The output
// folder itself is the person's choice and may be a link.
#pragma once

#include <filesystem>
#include <string>

namespace vexil {

// An open folder, closed when it goes away.
class OpenFolder {
 public:
  OpenFolder() = default;
  explicit OpenFolder(int fd) : fd_(fd) {}
  ~OpenFolder();
  OpenFolder(OpenFolder&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OpenFolder& operator=(OpenFolder&& other) noexcept;
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;

  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

struct OutputFolderResult {
  OpenFolder folder;
  int error = 0;       // the system's error number when it failed
  std::string reason;  // for people, naming the part that failed
};

// Makes `base` where missing, then each part of `inside` (a relative path
// whose parts are plain names) below it, and opens the last. A part that
// is a symbolic link, or anything but a folder, is refused, not followed.
OutputFolderResult OpenOutputFolder(const std::filesystem::path& base,
                                    const std::filesystem::path& inside);

}  // namespace vexil
