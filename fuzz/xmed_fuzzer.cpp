// Feeds arbitrary bytes to the Text Xtra reader as an XMED chunk's data, and
// to the cuts of the Xtras that keep another program's file in theirs.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "members/member_media.h"
#include "members/member_text.h"
#include "text/rich_text.h"
#include "text/xmed_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  std::string reason;
  if (const auto xmed = vexil::text::ReadXmedText(bytes, reason)) {
    vexil::text::RichText rich =
        vexil::members::PlainText(xmed->bytes, {vexil::text::Charset::Utf8});
    for (const auto& font : xmed->fonts)
      rich.fonts.push_back(std::string(font.begin(), font.end()));
    (void)vexil::text::RtfOf(rich);
  }
  using vexil::members::MemberKind;
  for (const MemberKind kind : {MemberKind::Flash, MemberKind::Font, MemberKind::Shockwave3d}) {
    const vexil::members::MediaCut cut = vexil::members::CutXtraMedia(kind, bytes);
    // A cut that is good lies inside the data.
    if (cut.problem.empty() && (cut.offset > size || cut.length > size - cut.offset))
      __builtin_trap();
  }
  return 0;
}
