// The resource-fork reader and the cast records against the expected values
// of the shared corpus cases (expected/case.json beside each movie.vwm).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "document/index_entry.h"
#include "fixtures/recording_sink.h"
#include "macmovie/cast_records.h"
#include "macmovie/resource_index.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The number after "key": in text from pos on, up to the object's end;
// nothing for null or a missing key. Enough JSON for these flat objects.
std::optional<long> Number(const std::string& text, const std::string& key, std::size_t from = 0,
                           std::size_t to = std::string::npos) {
  // The quotes and colon are part of the search, so a longer key that merely contains this one
  // does not match. A hit at or past `to` belongs to a later object and counts as missing.
  const std::size_t at = text.find("\"" + key + "\":", from);
  if (at == std::string::npos || at >= to) return std::nullopt;
  // Skips the key, its two quotes and the colon: 8 characters for width. strtol passes over the
  // blanks that follow.
  const char* start = text.c_str() + at + key.size() + 3;
  char* end = nullptr;
  const long value = std::strtol(start, &end, 10);
  // strtol leaves end at start when it finds no digits, which keeps null apart from a stored 0.
  if (end == start) return std::nullopt;
  return value;
}

std::size_t Count(const std::string& text, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
    ++n;
  return n;
}

TEST(ResourceCorpus, IndexesAndCastValuesMatchTheCases) {
  const fs::path corpus = fs::path(VEXIL_SHARED_DIR) / "corpus";
  // A missing corpus skips the test, while one that is there but yields no complete case fails at
  // the end.
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no shared corpus at " << corpus;
  std::size_t cases = 0;
  for (const fs::directory_entry& dir : fs::directory_iterator(corpus)) {
    const fs::path movie = dir.path() / "movie.vwm";
    const fs::path expected = dir.path() / "expected" / "case.json";
    if (!fs::is_regular_file(movie) || !fs::is_regular_file(expected)) continue;
    SCOPED_TRACE(dir.path().filename().string());
    ++cases;
    const std::string json = ReadText(expected);

    ViewerDocument doc;
    fixtures::RecordingSink sink;
    ASSERT_EQ(LoadResFile(doc, movie.string(), sink), 1);
    // A key missing from the case gives an empty optional, which equals no number, so the
    // comparison fails instead of passing unnoticed.
    EXPECT_EQ(doc.BitmapCount, Number(json, "bitmap_count"));
    EXPECT_EQ(doc.CastBitmapCount, Number(json, "cast_bitmap_count"));
    const std::size_t messages = json.find("\"messages\"");
    // Searching from the messages list on leaves out captions before it. Only the number of
    // messages is compared, not their words.
    EXPECT_EQ(sink.messages.size(), Count(json.substr(messages), "\"caption\": \"LoadResFile\""));

    std::size_t at = json.find("\"positions\"");
    for (std::int16_t n = 0; n < doc.BitmapCount; ++n) {
      SCOPED_TRACE(n);
      // The position objects are flat, so the first closing brace ends the current one, and the
      // next search starts there.
      const std::size_t begin = json.find('{', at);
      const std::size_t end = json.find('}', begin);
      // Positions must precede the messages; with too few of them, the search would run on into
      // the message objects.
      ASSERT_LT(end, messages);
      at = end;
      EXPECT_EQ(GetIndexEntry(doc.hBitmapIndex, std::size_t(n))->id(),
                Number(json, "resource_id", begin, end));
      const std::optional<long> width = Number(json, "width", begin, end);
      // A null width marks a position for which GetCastInfo must return 0; there are then no cast
      // values to compare.
      ASSERT_EQ(GetCastInfo(doc, n), width ? 1 : 0);
      if (!width) continue;
      EXPECT_EQ(doc.PicWidth, *width);
      EXPECT_EQ(doc.PicHeight, Number(json, "height", begin, end));
      EXPECT_EQ(doc.RowBytes, Number(json, "RowBytes", begin, end));
      EXPECT_EQ(doc.PicDepth, Number(json, "PicDepth", begin, end));
      EXPECT_EQ(doc.ClutId, Number(json, "ClutId", begin, end));
    }
  }
  EXPECT_GT(cases, 0u);
}

}  // namespace
}  // namespace vexil
