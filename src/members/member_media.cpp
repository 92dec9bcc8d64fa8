/*
 * Locates the file embedded in a member's chunk and checks that it begins as its kind should.
 * CutXtraMedia picks the layout for the kind; for Shockwave 3D and SWF it leaves the work to Cut,
 * which reads the length word through LengthAt and then tests the signature. The results are
 * positions in the caller's chunk, with no bytes copied. CheckStoredMedia serves media that fill
 * their whole chunk.
 */
#include "members/member_media.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "document/byte_order.h"

namespace vexil::members {

namespace {

bool StartsWith(std::span<const std::uint8_t> d, std::size_t at, std::string_view magic) {
  // Comparing against what is left after `at` avoids a sum that could overflow and keeps
  // std::equal inside the data.
  return at <= d.size() && magic.size() <= d.size() - at &&
         std::equal(magic.begin(), magic.end(), d.begin() + static_cast<std::ptrdiff_t>(at));
}

// The length word at `at` in either byte order: the one that the bytes
// after it fill exactly, else the big-endian one that fits.
std::optional<std::uint32_t> LengthAt(std::span<const std::uint8_t> d, std::size_t at) {
  // Held at 0 for a short chunk, where the unsigned subtraction would wrap.
  const std::size_t rest = d.size() > at + 4 ? d.size() - at - 4 : 0;
  const std::uint32_t big = ReadBE32(d, at), little = ReadLE32(d, at);
  if (big == rest) return big;
  // An exact fit outranks a merely possible one. In a 112-byte chunk with the word at 8, 100 bytes
  // follow; the stored bytes 64 00 00 00 are far too large as big-endian but exactly 100 as
  // little-endian.
  if (little == rest) return little;
  if (big <= rest) return big;
  if (little <= rest) return little;
  return std::nullopt;
}

MediaCut Cut(std::span<const std::uint8_t> d, std::size_t lengthAt, std::string_view magic,
             std::string_view what) {
  MediaCut cut;
  const std::optional<std::uint32_t> n = LengthAt(d, lengthAt);
  // The size is tested as well because LengthAt counts 0 bytes left when the word itself does not
  // fit, and a length of 0 would match that.
  if (d.size() < lengthAt + 4 || !n) {
    cut.problem = "its " + std::string(what) + " of the stored length runs past its " +
                  std::to_string(d.size()) + "-byte chunk";
    return cut;
  }
  // Set before the signature is checked, so a cut with a problem may still carry an offset and
  // length. Look at the problem first.
  cut.offset = lengthAt + 4;
  cut.length = *n;
  if (!StartsWith(d, cut.offset, magic)) {
    cut.problem = "its data does not hold " + std::string(what) + " where it should";
    return cut;
  }
  cut.description = std::string(what) + " at XMED+" + std::to_string(cut.offset) +
                    ", length u32 at +" + std::to_string(lengthAt);
  return cut;
}

}  // namespace

MediaCut CutXtraMedia(MemberKind kind, std::span<const std::uint8_t> d) {
  if (kind == MemberKind::Font) {
    MediaCut cut;
    if (!StartsWith(d, 0, "PFR1")) {
      cut.problem = "its data does not start as a PFR font (PFR1)";
      return cut;
    }
    cut.length = d.size();
    cut.description = "PFR font";
    return cut;
  }
  if (kind == MemberKind::Shockwave3d) {
    if (!StartsWith(d, 0, "3DEM")) {
      MediaCut cut;
      cut.problem = "its data does not start as Shockwave 3D (3DEM)";
      return cut;
    }
    // The explicit length keeps the NUL in the signature; a view made from the literal alone would
    // stop before it.
    return Cut(d, 12, std::string_view("IFX\0", 4), "W3D");
  }
  MediaCut cut = Cut(d, 8, "FWS", "SWF");
  // A compressed SWF starts "CWS".
  if (!cut.problem.empty()) {
    MediaCut compressed = Cut(d, 8, "CWS", "SWF");
    // Replaces the first result only on success, so when both attempts fail the problem reported
    // is that of the FWS attempt.
    if (compressed.problem.empty()) cut = compressed;
  }
  // The byte after the three-letter signature is the SWF version. Where it lies beyond the chunk,
  // the plainer description from Cut stays.
  if (cut.problem.empty() && cut.offset + 4 <= d.size())
    cut.description = "SWF " +
                      std::string(d.begin() + static_cast<std::ptrdiff_t>(cut.offset),
                                  d.begin() + static_cast<std::ptrdiff_t>(cut.offset + 3)) +
                      " v" + std::to_string(d[cut.offset + 3]) + " at XMED+" +
                      std::to_string(cut.offset) + ", length u32 at +8";
  return cut;
}

std::string CheckStoredMedia(MemberKind kind, std::span<const std::uint8_t> data) {
  if (data.empty()) return "its media chunk is empty";
  if (kind == MemberKind::Ole) {
    constexpr std::array<std::uint8_t, 8> kCompoundFile{0xD0, 0xCF, 0x11, 0xE0,
                                                        0xA1, 0xB1, 0x1A, 0xE1};
    if (data.size() < kCompoundFile.size() ||
        !std::equal(kCompoundFile.begin(), kCompoundFile.end(), data.begin()))
      return "its OLE data is not a compound file";
  }
  return {};
}

}  // namespace vexil::members
