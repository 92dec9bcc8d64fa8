// What every movie fuzz target needs: a sink that drops messages, and one
// scratch file per process, since the readers and builders open movies by
// path. The files are reused between runs and removed at exit.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "document/message_sink.h"

namespace vexil::fuzz {

class NullSink : public MessageSink {
 public:
  void Show(std::string_view, std::string_view, MessageStyle) override {}
};

class ScratchFile {
 public:
  // suffix names the file's kind, e.g. ".vwm" or ".MMM".
  explicit ScratchFile(std::string_view suffix)
      : path_("/tmp/vexil-fuzz-" + std::to_string(::getpid()) + std::string(suffix)) {}
  ~ScratchFile() { std::remove(path_.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return path_; }

  // Replaces the file's contents; false when they could not be written.
  bool Write(const std::uint8_t* data, std::size_t size) const {
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    if (!f) return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
  }

 private:
  std::string path_;
};

// Positions 0 to 63 (fewer when the movie has fewer bitmaps) and the end
// position.
inline std::vector<int> PositionsToBuild(int bitmapCount) {
  constexpr int kMostPositions = 64;
  std::vector<int> positions;
  for (int n = 0; n < bitmapCount && n < kMostPositions; ++n) positions.push_back(n);
  positions.push_back(bitmapCount < 0 ? 0 : bitmapCount);
  return positions;
}

}  // namespace vexil::fuzz
