#include "container/mac_binary.h"

#include <array>
#include <string>

#include "container/crc16_xmodem.h"
#include "document/byte_order.h"
#include "document/movie_file.h"

namespace vexil {

namespace {

constexpr std::size_t kHeaderLength = 128;

constexpr std::uint64_t Padded(std::uint64_t length) {
  return (length + kHeaderLength - 1) / kHeaderLength * kHeaderLength;
}

// The fixed bytes every version keeps: zeros at 0, 74 and 82 and a name of
// 1 to 63 characters. An all-zero block (the start of a disk image) fails on
// the name length.
bool HeaderShape(std::span<const std::uint8_t> h) {
  return h.size() >= kHeaderLength && h[0] == 0 && h[74] == 0 && h[82] == 0 && h[1] >= 1 &&
         h[1] <= 63;
}

bool CrcMatches(std::span<const std::uint8_t> h) {
  return Crc16Xmodem(h.first(124)) == ReadBE16(h, 124);
}

// Bytes 122/123 of a II or III header: the version that wrote it and the
// oldest that can read it.
bool ClaimsVersionTwo(std::span<const std::uint8_t> h) {
  return (h[122] == 129 || h[122] == 130) && h[123] == 129;
}

struct Layout {
  std::uint64_t dataOffset = 0;
  std::uint64_t dataLength = 0;
  std::uint64_t resourceOffset = 0;
  std::uint64_t resourceLength = 0;
};

Layout LayoutOf(std::span<const std::uint8_t> h, bool versionTwo) {
  Layout layout;
  // Only II and later may carry a secondary header; in I those bytes are
  // unused.
  const std::uint64_t secondary = versionTwo ? ReadBE16(h, 120) : 0;
  layout.dataOffset = kHeaderLength + Padded(secondary);
  layout.dataLength = ReadBE32(h, 83);
  layout.resourceOffset = layout.dataOffset + Padded(layout.dataLength);
  layout.resourceLength = ReadBE32(h, 87);
  return layout;
}

// MacBinary I has nothing to check but its layout, so the file must end
// exactly where the padded forks do.
bool FillsPaddedLayout(std::span<const std::uint8_t> h, std::uint64_t size) {
  const Layout layout = LayoutOf(h, false);
  return layout.resourceOffset + Padded(layout.resourceLength) == size;
}

std::string ForkPastEnd(const char* fork, std::uint64_t length) {
  return std::string("the ") + fork + " fork (" + std::to_string(length) +
         " bytes) runs past the end of the file";
}

}  // namespace

bool ProbeMacBinary(std::span<const std::uint8_t> head, const MovieSource& source) {
  if (!HeaderShape(head)) return false;
  if (CrcMatches(head) || ClaimsVersionTwo(head)) return true;
  return FillsPaddedLayout(head, SourceSize(source));
}

Unwrapped UnwrapMacBinary(const MovieSource& source) {
  Unwrapped out;
  std::array<std::uint8_t, kHeaderLength> header{};
  {
    MovieFile file(source);
    if (!file.is_open() || file.Read(header) != header.size()) {
      out.problem = "the header cannot be read";
      return out;
    }
  }
  const std::uint64_t size = SourceSize(source);
  const bool crcOk = CrcMatches(header);
  if (!crcOk && ClaimsVersionTwo(header)) {
    out.problem = "the header CRC does not match (the file is damaged)";
    return out;
  }
  if (!crcOk && !FillsPaddedLayout(header, size)) {
    out.problem = "the fork lengths do not match the file's size";
    return out;
  }
  const Layout layout = LayoutOf(header, crcOk);
  // The last fork may stop short of its padding (as some CD tools write it).
  if (layout.dataOffset + layout.dataLength > size) {
    out.problem = ForkPastEnd("data", layout.dataLength);
    return out;
  }
  if (layout.resourceLength > 0 && layout.resourceOffset + layout.resourceLength > size) {
    out.problem = ForkPastEnd("resource", layout.resourceLength);
    return out;
  }
  WrappedFile wrapped;
  wrapped.data = SubSource(source, layout.dataOffset, layout.dataLength);
  if (layout.resourceLength > 0)
    wrapped.resource = SubSource(source, layout.resourceOffset, layout.resourceLength);
  out.files.push_back(std::move(wrapped));
  return out;
}

}  // namespace vexil
