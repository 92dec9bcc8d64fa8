/*
 * Steps through the chunks of a RIFF file by their headers, with the file's own position as the
 * cursor. Enter sets the bounds, then Find and Leave alternate. A Find without a match records
 * where it ended, which StopReason later turns into text.
 */
#include "riffmovie/riff_walker.h"

#include <algorithm>
#include <array>

#include "document/byte_order.h"

namespace vexil {

namespace {

constexpr std::uint64_t kHeaderSize = 8;

// The data offset plus the size, rounded up past the pad byte.
constexpr std::uint64_t ChunkEnd(std::uint64_t dataOffset, std::uint32_t size) {
  // Data at 20 with size 5 ends at 26. The sum is 64-bit, so a size near the 32-bit limit does not
  // wrap.
  return dataOffset + size + (size & 1u);
}

}  // namespace

bool RiffWalker::Enter(std::uint32_t formType) {
  std::array<std::uint8_t, 12> head{};
  if (!file_.Seek(0) || file_.Read(head) != head.size()) return false;
  if (ReadLE32(head, 0) != FourCC("RIFF") || ReadLE32(head, 8) != formType) return false;
  declaredEnd_ = kHeaderSize + ReadLE32(head, 4);
  end_ = std::min<std::uint64_t>(declaredEnd_, file_.Size());
  return true;
}

std::optional<RiffChunkHeader> RiffWalker::Find(std::uint32_t id) {
  // The search starts at the file position, so a caller that has read part of a chunk must call
  // Leave first, or data bytes would be taken for a header.
  std::uint64_t at = file_.Tell();
  while (at + kHeaderSize <= end_) {
    std::array<std::uint8_t, kHeaderSize> head{};
    if (!file_.Seek(at) || file_.Read(head) != head.size()) break;
    RiffChunkHeader chunk{ReadLE32(head, 0), ReadLE32(head, 4), at + kHeaderSize};
    if (chunk.id == id) return chunk;
    lastHeader_ = at;
    at = ChunkEnd(chunk.dataOffset, chunk.size);
  }
  stoppedAt_ = at;
  return std::nullopt;
}

std::string RiffWalker::StopReason() const {
  // The last chunk may lack only its pad byte, which holds nothing.
  if (stoppedAt_ > end_ + 1)
    return "the chunk at byte " + std::to_string(lastHeader_) +
           " runs past the end of the movie (byte " + std::to_string(end_) + ")";
  if (declaredEnd_ > file_.Size() + 1)
    return "the file ends at byte " + std::to_string(file_.Size()) +
           ", before the end its RIFF header states (byte " + std::to_string(declaredEnd_) + ")";
  return {};
}

bool RiffWalker::Leave(const RiffChunkHeader& chunk) {
  return file_.Seek(ChunkEnd(chunk.dataOffset, chunk.size));
}

}  // namespace vexil
