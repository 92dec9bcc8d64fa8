// Member texts: the character sets and their rules, line ends, the field
// text's style runs, the Text Xtra's sections, the font map and RTF.
#include "members/member_text.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures/member_builder.h"
#include "text/font_map.h"
#include "text/rich_text.h"
#include "text/stxt.h"
#include "text/text_encoding.h"
#include "text/text_rules.h"
#include "text/xmed_text.h"

namespace vexil {
namespace {

using fixtures::Bytes;
using fixtures::TextBytes;
using text::Charset;
using text::TextEncoding;

TEST(TextEncoding, EachSetReadsItsBytesAsTheFactsSay) {
  const struct {
    TextEncoding encoding;
    Bytes bytes;
    std::string utf8;
  } cases[] = {
      // Apple's current table: ä, the euro at 0xDB, INCREMENT and the logo.
      {{Charset::MacRoman}, {0x8A, 0xDB, 0xC6, 0xF0, 0xD5}, "ä€∆\uF8FF’"},
      {{Charset::Windows1252}, {0xE4, 0x80, 0xAE, 0x92}, "ä€®’"},
      // The five bytes Windows-1252 leaves undefined stay C1 controls.
      {{Charset::Windows1252}, {0x81, 0x8D, 0x8F, 0x90, 0x9D}, "\u0081\u008D\u008F\u0090\u009D"},
      {{Charset::ShiftJis}, {0x82, 0xA0, 0x83, 0x41}, "あア"},
      {{Charset::Utf8}, {0xE2, 0x80, 0xA2}, "•"},
      // Not UTF-8 from version 11 on: read in the fallback set.
      {{Charset::Utf8, {}, Charset::MacRoman}, {0x8A, 0x41}, "äA"},
      {{Charset::Utf8, {}, Charset::ShiftJis}, {0x82, 0xA0}, "あ"},
      {{Charset::Named, "ISO-8859-2"}, {0xB1}, "ą"},
  };
  for (const auto& c : cases) {
    const text::DecodedText d = text::Decode(c.bytes, c.encoding);
    EXPECT_EQ(d.utf8, c.utf8) << c.encoding.label();
    EXPECT_EQ(d.unreadable, 0u) << c.encoding.label();
  }
  // A byte the set has no character for is replaced, and counted.
  const text::DecodedText cut = text::Decode(Bytes{0x41, 0x82}, {Charset::ShiftJis});
  EXPECT_EQ(cut.utf8, "A\uFFFD");
  EXPECT_EQ(cut.unreadable, 1u);
}

TEST(TextEncoding, NamesIconvDoesNotKnowAreRefused) {
  std::string error;
  EXPECT_TRUE(text::IsConvertible("SHIFT_JIS", error));
  EXPECT_FALSE(text::IsConvertible("NO-SUCH-SET", error));
  EXPECT_FALSE(error.empty());
}

TEST(TextEncoding, EveryLineEndBecomesOneLf) {
  EXPECT_EQ(text::LfLineEnds("a\rb\nc\r\nd\r\r"), "a\nb\nc\nd\n\n");
  EXPECT_EQ(text::LfLineEnds("\n\r"), "\n\n");  // LF CR is two line ends
}

TEST(TextRules, ThePlatformVersionAndFontsDecide) {
  const struct {
    text::MovieTextFacts facts;
    Charset expected;
  } cases[] = {
      {{1, false, false}, Charset::MacRoman}, {{2, false, false}, Charset::Windows1252},
      {{0, false, false}, Charset::MacRoman}, {{2, false, true}, Charset::ShiftJis},
      {{1, true, false}, Charset::Utf8},      {{2, true, true}, Charset::Utf8},
  };
  for (const auto& c : cases)
    EXPECT_EQ(text::EncodingFor(c.facts, std::nullopt).charset, c.expected) << c.facts.platform;
  EXPECT_EQ(text::EncodingFor({2, true, true}, std::nullopt).fallback, Charset::ShiftJis);
  // The person's choice wins over every rule.
  EXPECT_EQ(text::EncodingFor({2, true, true}, TextEncoding{Charset::MacRoman}).charset,
            Charset::MacRoman);
}

TEST(TextRules, OnlyJapaneseFontNamesMakeAMovieJapanese) {
  // "ＭＳ ゴシック" in Shift-JIS.
  EXPECT_TRUE(text::IsJapaneseFontName(
      Bytes{0x82, 0x6C, 0x82, 0x72, 0x20, 0x83, 0x53, 0x83, 0x56, 0x83, 0x62, 0x83, 0x4E}));
  EXPECT_FALSE(text::IsJapaneseFontName(TextBytes("Arial")));
  // Mac Roman "Café" is not Shift-JIS at all; a lone high byte such as
  // Mac Roman's bullet reads as a half-width katakana, which does not count.
  EXPECT_FALSE(text::IsJapaneseFontName(Bytes{'C', 'a', 'f', 0x8E}));
  EXPECT_FALSE(text::IsJapaneseFontName(Bytes{'G', 0xA5}));
}

TEST(Stxt, TextAndRunsAreReadAndADamagedRunTableIsSaid) {
  std::string reason;
  const Bytes good = fixtures::StxtBytes("Hello\rWorld", {{0, 3, 1, 12}, {6, 4, 0, 9, 0xFFFF}});
  const auto stored = text::ReadStxt(good, reason);
  ASSERT_TRUE(stored) << reason;
  EXPECT_EQ(stored->bytes, TextBytes("Hello\rWorld"));
  ASSERT_EQ(stored->runs.size(), 2u);
  EXPECT_EQ(stored->runs[1].start, 6u);
  EXPECT_EQ(stored->runs[1].fontId, 4);
  EXPECT_EQ(stored->runs[1].size, 9);
  EXPECT_EQ(stored->runs[1].red, 0xFFFF);
  EXPECT_TRUE(stored->runProblem.empty());

  // A run table claiming more runs than its length holds: the text stays.
  Bytes claims = good;
  claims[12 + 11] = 0, claims[12 + 11 + 1] = 9;
  const auto many = text::ReadStxt(claims, reason);
  ASSERT_TRUE(many);
  EXPECT_TRUE(many->runs.empty());
  EXPECT_NE(many->runProblem.find("claims 9 runs"), std::string::npos) << many->runProblem;

  // A run starting past the text.
  const auto past = text::ReadStxt(fixtures::StxtBytes("ab", {{0}, {7}}), reason);
  ASSERT_TRUE(past);
  EXPECT_NE(past->runProblem.find("starts at byte 7"), std::string::npos) << past->runProblem;

  // A text longer than its record, and a record shorter than its header.
  Bytes longer = good;
  longer[7] = 200;
  EXPECT_FALSE(text::ReadStxt(longer, reason));
  EXPECT_NE(reason.find("runs past"), std::string::npos);
  EXPECT_FALSE(text::ReadStxt(Bytes(11, 0), reason));
}

TEST(XmedText, PiecesAreJoinedAndTheFontTableRead) {
  std::string reason;
  const auto split = text::ReadXmedText(
      fixtures::XmedTextBytes({"first piece, ", "second\r", "third"}, {"Arial", "Courier"}),
      reason);
  ASSERT_TRUE(split) << reason;
  EXPECT_EQ(split->bytes, TextBytes("first piece, second\rthird"));
  EXPECT_EQ(split->pieces, 3u);
  ASSERT_EQ(split->fonts.size(), 2u);
  EXPECT_EQ(split->fonts[1], TextBytes("Courier"));

  // No text section: an empty text, not a fault.
  const auto empty = text::ReadXmedText(fixtures::XmedTextBytes({}), reason);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->bytes.empty());
  EXPECT_EQ(empty->pieces, 0u);
}

TEST(XmedText, SectionsThatDoNotFitAreRefusedWithAReason) {
  const Bytes good = fixtures::XmedTextBytes({"abc", "def"});
  std::string reason;
  // Every cut of the data either reads or says why; none reads past it.
  for (std::size_t n = 0; n < good.size(); ++n) {
    const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    reason.clear();
    if (!text::ReadXmedText(cut, reason)) {
      EXPECT_FALSE(reason.empty()) << n;
    }
  }
  // A piece whose offset is not where the text so far ends.
  Bytes moved = good;
  const std::size_t second = std::string(good.begin(), good.end())
                                 .find(
                                     "\x03"
                                     "0002",
                                     40);
  ASSERT_NE(second, std::string::npos);
  moved[second + 20] = '9';
  EXPECT_FALSE(text::ReadXmedText(moved, reason));
  EXPECT_NE(reason.find("belongs at byte 9"), std::string::npos) << reason;
  // A section length beyond the data.
  Bytes longer = good;
  longer[second + 5] = 'F';
  EXPECT_FALSE(text::ReadXmedText(longer, reason));
  EXPECT_FALSE(text::IsXmedText(TextBytes("FWS")));
}

TEST(FontMap, IdsGiveNamesAndEntriesOutsideTheDataAreDropped) {
  const fixtures::Bytes map = [] {
    Bytes out;
    fixtures::PutBE32(out, 28 + 16), fixtures::PutBE32(out, 0), fixtures::PutBE32(out, 0);
    fixtures::PutBE32(out, 0), fixtures::PutBE32(out, 2), fixtures::PutBE32(out, 2);
    fixtures::PutBE32(out, 0), fixtures::PutBE32(out, 0), fixtures::PutBE32(out, 0);
    fixtures::PutBE32(out, 0), fixtures::PutBE16(out, 1), fixtures::PutBE16(out, 0x8003);
    fixtures::PutBE32(out, 9), fixtures::PutBE16(out, 2), fixtures::PutBE16(out, 0x8001);
    fixtures::PutBE32(out, 5);
    for (const char c : std::string("Arial")) out.push_back(std::uint8_t(c));
    return out;
  }();
  std::size_t dropped = 0;
  const text::FontMap fonts = text::ReadFontMap(map, false, dropped);
  ASSERT_EQ(fonts.names.size(), 1u);
  EXPECT_EQ(fonts.names.at(0x8003), TextBytes("Arial"));
  EXPECT_EQ(dropped, 1u);  // the second name lies past the data
}

TEST(StyledText, RunsSplitTheTextAndRtfKeepsFontsSizesStylesAndColours) {
  std::string reason;
  const auto stored =
      text::ReadStxt(fixtures::StxtBytes("Bold\rK\x8A"
                                         "se",
                                         {{0, 3, 1, 24}, {5, 9, 2, 10, 0xFFFF, 0x8000, 0}}),
                     reason);
  ASSERT_TRUE(stored);
  const text::RichText rich = members::StyledText(*stored, {Charset::MacRoman}, {{3, "Geneva"}});
  ASSERT_EQ(rich.spans.size(), 2u);
  EXPECT_EQ(rich.plain(), "Bold\nKäse");
  EXPECT_EQ(rich.spans[0].style->font, "Geneva");
  EXPECT_TRUE(rich.spans[1].style->font.empty());  // id 9 is not in the map: left plain
  const std::string rtf = text::RtfOf(rich);
  EXPECT_TRUE(rtf.starts_with("{\\rtf1"));
  EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil;}{\\f1\\fnil Geneva;}}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\f1\\fs48\\b"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\fs20\\i"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\red255\\green128\\blue0;"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("Bold\\par\n"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("K\\u228?se"), std::string::npos) << rtf;
  // Font id 9 names no font, so that span has no \f.
  EXPECT_EQ(rtf.find("\\f2"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\plain\\fs20\\i"), std::string::npos) << rtf;
}

TEST(StyledText, RtfEscapesWhatItMust) {
  text::RichText rich;
  rich.spans.push_back({"{a}\\b\t\U0001F600", std::nullopt});
  const std::string rtf = text::RtfOf(rich);
  EXPECT_NE(rtf.find("\\{a\\}\\\\b\\tab \\u-10179?\\u-8704?"), std::string::npos) << rtf;
}

}  // namespace
}  // namespace vexil
