#include "document/movie_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace vexil {

namespace {

// Readers step through a movie in small reads and short seeks; a window
// this large holds most steps, so that they cost no system call.
constexpr std::size_t kWindow = 64 * 1024;
constexpr std::size_t kFirstWindow = 512;

std::uint64_t OpenFileSize(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return 0;
  const long end = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  return end < 0 ? 0 : static_cast<std::uint64_t>(end);
}

}  // namespace

MovieFile::MovieFile(const std::string& path, Mode mode)
    : file_(std::fopen(path.c_str(), mode == Mode::Read ? "rb" : "wbx")) {
  if (file_ && mode == Mode::Read) {
    reading_ = true;
    size_ = OpenFileSize(file_.get());
    extents_.push_back({0, size_});
  }
}

MovieFile::MovieFile(const MovieSource& source) : reading_(true) {
  std::uint64_t whole = 0;
  if (source.memory || source.lazy) {
    memory_ = source.memory ? source.memory : source.lazy->Load();
    if (!memory_) return;
    whole = memory_->size();
  } else {
    file_.reset(std::fopen(source.path.c_str(), "rb"));
    if (!file_) return;
    // The window below is the only buffer: stdio's would copy twice and
    // drop its bytes at every seek.
    std::setvbuf(file_.get(), nullptr, _IONBF, 0);
    whole = OpenFileSize(file_.get());
  }
  if (source.extents.empty()) {
    extents_.push_back({0, whole});
  } else {
    // Pieces that the file does not hold are cut to what it does, so a
    // wrapper's claim can never make the bytes longer than the file.
    for (const ByteExtent& piece : source.extents) {
      const std::uint64_t from = std::min(piece.offset, whole);
      const std::uint64_t length = std::min(piece.length, whole - from);
      extents_.push_back({from, length});
      if (length < piece.length) break;
    }
  }
  for (const ByteExtent& piece : extents_) size_ += piece.length;
}

bool MovieFile::Seek(std::uint64_t offset) {
  if (!is_open()) return false;
  if (!reading_) {
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<long>::max())) return false;
    return std::fseek(file_.get(), static_cast<long>(offset), SEEK_SET) == 0;
  }
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
  pos_ = offset;
  return true;
}

bool MovieFile::Skip(std::int64_t delta) {
  if (!is_open()) return false;
  const std::int64_t target = static_cast<std::int64_t>(Tell()) + delta;
  if (target < 0) return false;
  return Seek(static_cast<std::uint64_t>(target));
}

std::uint64_t MovieFile::Tell() const {
  if (reading_) return pos_;
  if (!file_) return 0;
  const long pos = std::ftell(file_.get());
  return pos < 0 ? 0 : static_cast<std::uint64_t>(pos);
}

std::uint64_t MovieFile::Size() const {
  if (reading_) return size_;
  if (!file_) return 0;
  const long here = std::ftell(file_.get());
  if (here < 0 || std::fseek(file_.get(), 0, SEEK_END) != 0) return 0;
  const long end = std::ftell(file_.get());
  std::fseek(file_.get(), here, SEEK_SET);
  return end < 0 ? 0 : static_cast<std::uint64_t>(end);
}

std::uint64_t MovieFile::Remaining() const {
  const std::uint64_t size = Size();
  const std::uint64_t pos = Tell();
  return pos < size ? size - pos : 0;
}

std::size_t MovieFile::ReadStretch(std::uint64_t at, std::span<std::uint8_t> dest) {
  if (memory_) {
    std::memcpy(dest.data(), memory_->data() + at, dest.size());
    return dest.size();
  }
  std::size_t done = 0;
  while (done < dest.size()) {
    const std::uint64_t here = at + done;
    if (here >= windowStart_ && here < windowStart_ + window_.size()) {
      const std::size_t from = static_cast<std::size_t>(here - windowStart_);
      const std::size_t n = std::min(window_.size() - from, dest.size() - done);
      std::memcpy(dest.data() + done, window_.data() + from, n);
      done += n;
      continue;
    }
    const std::span<std::uint8_t> rest = dest.subspan(done);
    // The window grows while reads follow on from it, as a reader going
    // through a chunk does; a jump (a probe, a walk over chunk headers)
    // reads little.
    const bool followsOn = here == windowStart_ + window_.size() && !window_.empty();
    windowCapacity_ = followsOn ? std::min(kWindow, windowCapacity_ * 2) : kFirstWindow;
    // A long read goes straight to its destination.
    if (rest.size() >= windowCapacity_) return done + FileRead(here, rest);
    if (!windowBytes_) windowBytes_ = std::make_unique<std::uint8_t[]>(kWindow);
    windowStart_ = here;
    window_ = {windowBytes_.get(), FileRead(here, {windowBytes_.get(), windowCapacity_})};
    if (window_.empty()) break;
  }
  return done;
}

std::size_t MovieFile::FileRead(std::uint64_t at, std::span<std::uint8_t> dest) {
  // One positioned read: readers jump about, and a seek before each read
  // would double the system calls.
  if (at > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return 0;
  const int fd = ::fileno(file_.get());
  std::size_t done = 0;
  while (done < dest.size()) {
    const ssize_t got =
        ::pread(fd, dest.data() + done, dest.size() - done, static_cast<off_t>(at + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::size_t MovieFile::Read(std::span<std::uint8_t> dest) {
  if (!is_open() || dest.empty()) return 0;
  if (!reading_) return std::fread(dest.data(), 1, dest.size(), file_.get());
  std::size_t done = 0;
  std::uint64_t start = 0;  // logical offset of the current piece
  for (const ByteExtent& piece : extents_) {
    if (done == dest.size()) break;
    const std::uint64_t at = pos_ + done;
    if (at >= start + piece.length) {
      start += piece.length;
      continue;
    }
    const std::uint64_t into = at - start;
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(piece.length - into, dest.size() - done));
    const std::size_t got = ReadStretch(piece.offset + into, dest.subspan(done, want));
    done += got;
    if (got < want) break;
    start += piece.length;
  }
  pos_ += done;
  return done;
}

bool MovieFile::Write(std::span<const std::uint8_t> src) {
  if (!file_ || reading_) return false;
  if (src.empty()) return true;
  return std::fwrite(src.data(), 1, src.size(), file_.get()) == src.size();
}

bool MovieFile::Close() {
  memory_.reset();
  if (!file_) return reading_;
  return std::fclose(file_.release()) == 0;
}

}  // namespace vexil
