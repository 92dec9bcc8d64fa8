// PackBits unpacking in the two readings that Director bitmaps need. Both
// read only inside src and write only inside dst; the stream ends at
// whichever limit comes first. Bytes of dst past the returned count may have
// been overwritten.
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
// is a run of 1 - n copies, so 0x80 repeats its value 129 times. Returns the
// number of bytes written to the start of dst.
std::size_t UnpackBitsLongRuns(std::span<const std::uint8_t> src, std::span<std::uint8_t> dst);

}  // namespace vexil
