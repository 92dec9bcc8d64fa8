// PackBits unpacking in the two readings that Director bitmaps need. Every
// routine reads only inside src and writes only inside its destination; the
// stream ends at whichever limit comes first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vexil {

// The standard reading, used for 8-bit bitmaps: count byte 0x80 is a no-op,
// and a count byte that is the last byte of the data is ignored. Returns the
// number of bytes written to the start of dst.
std::size_t UnpackBitsStandard(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst);

// The reading used for 1-, 4-, 16- and 32-bit bitmaps: every negative count n
// is a run of 1 - n copies, so 0x80 repeats its value 129 times. Returns as
// UnpackBitsStandard does.
std::size_t UnpackBitsLongRuns(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst);

// Bottom-up DIB rows receiving an unpacked stream of stored rows (top row
// first, rowBytes bytes each): stored row k goes to output row height - 1 - k
// at byte (height - 1 - k) x stride of out and keeps its first `keep` bytes
// (keep <= stride). Every byte of the rows that the stream does not fill is
// zero afterwards. Nothing is written when out is shorter than the rows.
struct DibRows {
  std::span<std::uint8_t> out;
  std::size_t rowBytes = 0;
  std::size_t height = 0;
  std::size_t stride = 0;
  std::size_t keep = 0;
};

// Unpacking straight into rows, without a block of stored rows between.
void UnpackRowsStandard(std::span<const std::uint8_t> src, const DibRows& rows);
void UnpackRowsLongRuns(std::span<const std::uint8_t> src, const DibRows& rows);

}  // namespace vexil
