// Feeds arbitrary bytes to the field text reader as an STXT chunk's data,
// then makes its text in two character sets and its RTF, as an export does.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "members/member_text.h"
#include "text/rich_text.h"
#include "text/stxt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string reason;
  const auto stored = vexil::text::ReadStxt(std::span(data, size), reason);
  if (!stored) return 0;
  const vexil::members::FontNames fonts = {{3, "Geneva"}, {0x8001, "Arial"}};
  for (const auto charset : {vexil::text::Charset::MacRoman, vexil::text::Charset::ShiftJis}) {
    const vexil::text::RichText rich = vexil::members::StyledText(*stored, {charset}, fonts);
    (void)vexil::text::RtfOf(rich);
  }
  return 0;
}
