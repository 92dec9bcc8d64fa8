// Walks the top-level chunks of a RIFF file: the walk that the movie index
// relies on, kept exact. Chunk headers are looked for only where the form
// places them, one after another from offset 12, each chunk followed by a
// pad byte when its size is odd; nothing nested is ever entered.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "document/movie_file.h"

namespace vexil {

// A four-character code as stored in the file, read little-endian.
constexpr std::uint32_t FourCC(std::string_view code) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i)
    v |= std::uint32_t{static_cast<std::uint8_t>(i < code.size() ? code[i] : ' ')} << (8 * i);
  return v;
}

struct RiffChunkHeader {
  std::uint32_t id = 0;
  std::uint32_t size = 0;  // data size, without header and pad byte
  std::uint64_t dataOffset = 0;
  std::uint64_t headerOffset() const { return dataOffset - 8; }
};

class RiffWalker {
 public:
  // File offset of the first sub-chunk, just after the form type.
  static constexpr std::uint64_t kFirstChunk = 12;

  explicit RiffWalker(MovieFile& file) : file_(file) {}

  // Reads the outer chunk header at offset 0. True when it is a "RIFF" chunk
  // of the given form type; the position is then at kFirstChunk.
  bool Enter(std::uint32_t formType);

  // Puts the position back at kFirstChunk, where every scan begins.
  bool Rewind() { return file_.Seek(kFirstChunk); }

  // Finds the next top-level chunk with the ID at or after the position and
  // leaves the position at its data. Nothing when a header would not lie
  // wholly inside both the RIFF chunk and the file.
  std::optional<RiffChunkHeader> Find(std::uint32_t id);

  // Moves to the end of the chunk, past its pad byte.
  bool Leave(const RiffChunkHeader& chunk);

  // Where the walk stops: the end of the RIFF chunk or of the file, the
  // nearer of the two.
  std::uint64_t end() const { return end_; }
  // Where the RIFF chunk says it ends, which a cut file does not reach.
  std::uint64_t declaredEnd() const { return declaredEnd_; }

  // Why the last Find that found nothing stopped short of every chunk the
  // RIFF chunk holds, for a reader that must not lose what lies beyond: a
  // chunk running past the end, a file cut before the stated end. Empty when
  // the walk went through to the end.
  std::string StopReason() const;

 private:
  MovieFile& file_;
  std::uint64_t end_ = 0;
  std::uint64_t declaredEnd_ = 0;
  // Where the last Find that found nothing stopped, and the header it last read.
  std::uint64_t stoppedAt_ = 0;
  std::uint64_t lastHeader_ = 0;
};

}  // namespace vexil
