/*
 * Recognises a floppy image by its fixed header, sums the disk data behind it and hands the disk
 * on as a slice of the same source. Missing sectors become a problem and a wrong checksum only a
 * warning; either way the disk is returned as long as a volume is found at its start.
 */
#include "container/diskcopy_image.h"

#include <array>
#include <vector>

#include "container/hfs_master_block.h"
#include "document/byte_order.h"
#include "document/movie_file.h"

namespace vexil {

namespace {

constexpr std::size_t kNameLengthMax = 63;
constexpr std::size_t kDataSizeAt = 0x40;
constexpr std::size_t kDataChecksumAt = 0x48;
constexpr std::size_t kMarkAt = 0x52;  // 0x01 0x00 in every 4.2 image

}  // namespace

std::uint32_t DiskCopyChecksum(std::uint32_t sum, std::span<const std::uint8_t> bytes) {
  // A trailing odd byte is left out, so a caller that sums in pieces must cut them at even
  // offsets. From sum 0, the word 0x0003 gives 3, which rotates to 0x80000001.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    sum += ReadBE16(bytes, i);
    sum = (sum >> 1) | (sum << 31);
  }
  return sum;
}

bool ProbeDiskCopyImage(std::span<const std::uint8_t> head, const MovieSource&) {
  if (head.size() < kDiskCopyHeaderLength) return false;
  const std::uint32_t dataSize = ReadBE32(head, kDataSizeAt);
  return head[kMarkAt] == 0x01 && head[kMarkAt + 1] == 0x00 && head[0] >= 1 &&
         head[0] <= kNameLengthMax && dataSize != 0 && dataSize % 512 == 0;
}

Unwrapped UnwrapDiskCopyImage(const MovieSource& source) {
  Unwrapped out;
  MovieFile file(source);
  std::array<std::uint8_t, kDiskCopyHeaderLength> header{};
  if (!file.is_open() || file.Read(header) != header.size()) {
    out.problem = "the image is too short to hold its header";
    return out;
  }
  const std::uint64_t dataSize = ReadBE32(header, kDataSizeAt);
  // Cannot wrap below zero: the full header was read just above.
  const std::uint64_t held = file.Size() - kDiskCopyHeaderLength;
  std::string problem;
  if (held < dataSize) problem = "the image is shorter than the disk it describes";

  // The checksum is read through in steps, never the whole disk at once.
  std::vector<std::uint8_t> chunk(64 * 1024);
  std::uint32_t sum = 0;
  for (std::uint64_t left = std::min(dataSize, held); left > 0;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
    // The read continues right after the header. A short read leaves a partial sum, which then
    // shows up as a mismatch.
    if (file.Read(std::span(chunk).first(want)) != want) break;
    sum = DiskCopyChecksum(sum, std::span(chunk).first(want));
    left -= want;
  }
  // A disk whose checksum disagrees may still read soundly: the volume's
  // own checks decide whether anything is lost, so this is only a warning.
  if (problem.empty() && sum != ReadBE32(header, kDataChecksumAt))
    out.warning = "the disk's checksum does not match; it may be damaged";

  // Ends at the data size, which keeps the tags out of the disk.
  const MovieSource disk = SubSource(source, kDiskCopyHeaderLength, std::min(dataSize, held));
  std::array<std::uint8_t, kMasterBlockOffset + kMasterBlockLength> start{};
  MovieFile diskFile(disk);
  if (diskFile.Read(start) != start.size() || VolumeKindOf(start) == VolumeKind::None) {
    out.problem = "the disk holds no Macintosh volume";
    return out;
  }
  // Set only now, so that a disk without a volume reports that instead of its missing sectors.
  out.problem = std::move(problem);
  out.files.push_back({std::string{}, disk, std::nullopt});
  return out;
}

}  // namespace vexil
