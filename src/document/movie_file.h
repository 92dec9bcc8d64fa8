// A file opened for one operation and closed when the object goes away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace vexil {

class MovieFile {
 public:
  // Read: an existing file. CreateNew: a file that must not exist yet, so
  // that nothing else has it open (the saver's temporary file).
  enum class Mode { Read, CreateNew };

  MovieFile() = default;
  // Opens the file; check is_open() afterwards.
  MovieFile(const std::string& path, Mode mode);
  MovieFile(MovieFile&&) noexcept = default;
  MovieFile& operator=(MovieFile&&) noexcept = default;

  bool is_open() const { return file_ != nullptr; }

  // Positions the next transfer at an offset from the start of the file.
  bool Seek(std::uint64_t offset);
  // Moves the position by a signed amount from where it stands.
  bool Skip(std::int64_t delta);
  std::uint64_t Tell() const;
  // Length of the file in bytes (0 when it cannot be told).
  std::uint64_t Size() const;
  // Bytes left between the position and the end of the file.
  std::uint64_t Remaining() const;

  // Reads up to dest.size() bytes and returns the count actually read; the
  // rest of dest is left as it was.
  std::size_t Read(std::span<std::uint8_t> dest);
  // Writes all of src; false when any byte could not be written.
  bool Write(std::span<const std::uint8_t> src);

  // Closes the file; for a written file, false when buffered bytes could not
  // be flushed.
  bool Close();

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace vexil
