#include "document/movie_file.h"

#include <limits>

namespace vexil {

MovieFile::MovieFile(const std::string& path, Mode mode)
    : file_(std::fopen(path.c_str(), mode == Mode::Read ? "rb" : "wbx")) {}

bool MovieFile::Seek(std::uint64_t offset) {
  if (!file_ || offset > static_cast<std::uint64_t>(std::numeric_limits<long>::max())) return false;
  return std::fseek(file_.get(), static_cast<long>(offset), SEEK_SET) == 0;
}

bool MovieFile::Skip(std::int64_t delta) {
  if (!file_) return false;
  const std::int64_t target = static_cast<std::int64_t>(Tell()) + delta;
  if (target < 0) return false;
  return Seek(static_cast<std::uint64_t>(target));
}

std::uint64_t MovieFile::Tell() const {
  if (!file_) return 0;
  const long pos = std::ftell(file_.get());
  return pos < 0 ? 0 : static_cast<std::uint64_t>(pos);
}

std::uint64_t MovieFile::Size() const {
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

std::size_t MovieFile::Read(std::span<std::uint8_t> dest) {
  if (!file_ || dest.empty()) return 0;
  return std::fread(dest.data(), 1, dest.size(), file_.get());
}

bool MovieFile::Write(std::span<const std::uint8_t> src) {
  if (!file_) return false;
  if (src.empty()) return true;
  return std::fwrite(src.data(), 1, src.size(), file_.get()) == src.size();
}

bool MovieFile::Close() {
  if (!file_) return false;
  return std::fclose(file_.release()) == 0;
}

}  // namespace vexil
