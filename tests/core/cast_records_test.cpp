/*
 * Builds small runs of cast data and checks how CountBitmapRecords counts the bitmap records in
 * them and how GetCastInfo copies the fields of the n-th one into a document. Each record is led
 * by one length byte: 24 or 28 marks a bitmap, and 0 is an empty slot. Hold puts the bytes into a
 * document and fills five fields with a marker; the test then calls GetCastInfo and compares
 * InfoOf with what it expects. A failed lookup must return 0 and leave the marker in all five
 * fields.
 */
#include "macmovie/cast_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "fixtures/resource_fork_builder.h"

namespace vexil {
namespace {

using fixtures::BitmapRecord;
using fixtures::Bytes;
using fixtures::CastData;
using fixtures::CastRecord;
using fixtures::OtherRecord;
using fixtures::PutBE16;

struct CastInfo {
  std::int16_t width, height, rowBytes, depth, clutId;
  bool operator==(const CastInfo&) const = default;
  // googletest finds this by argument-dependent lookup, so a mismatch prints like "3x3 rb2 d8
  // clut1" instead of raw bytes.
  friend void PrintTo(const CastInfo& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " rb" << c.rowBytes << " d" << c.depth << " clut"
        << c.clutId;
  }
};

CastInfo InfoOf(const ViewerDocument& doc) {
  return {doc.PicWidth, doc.PicHeight, doc.RowBytes, doc.PicDepth, doc.ClutId};
}

// No case expects -7 in a field, so a lookup that wrote even one of them before failing would
// show.
constexpr CastInfo kUntouched{-7, -7, -7, -7, -7};

void MarkUntouched(ViewerDocument& doc) {
  doc.PicWidth = doc.PicHeight = doc.RowBytes = doc.PicDepth = doc.ClutId = -7;
}

// A document holding just the cast data.
void Hold(ViewerDocument& doc, const Bytes& cast) {
  doc.hCastData = Block::Obtain(cast.size());
  std::copy(cast.begin(), cast.end(), doc.hCastData.data());
  doc.CastDataSize = static_cast<std::uint32_t>(cast.size());
  MarkUntouched(doc);
}

TEST(CastRecords, WalkCountsOnlyLengths24And28) {
  struct Case {
    const char* name;
    Bytes cast;
    std::int16_t bitmaps;
  };
  // Two empty slots and the length byte 0x18 (24), then zeros up to 3 + 24 = 27 bytes: one whole
  // bitmap record.
  Bytes slots{0x00, 0x00, 0x18};
  slots.resize(27, 0);
  Bytes longCast = CastData({OtherRecord(200), BitmapRecord(1, 1, 2)});
  while (longCast.size() < 40000 - 29) longCast.push_back(0);  // empty slots
  // With depth 8 the record takes 1 + 28 = 29 bytes, which is the room the loop above left, so it
  // starts at 39971 and ends at 40000.
  const Bytes tail = CastData({BitmapRecord(3, 3, 2, 8, 1)});
  longCast.insert(longCast.end(), tail.begin(), tail.end());
  const std::vector<Case> cases{
      {"empty", {}, 0},
      {"two slots then a bitmap", slots, 1},
      {"26, 30 and 200 stepped over",
       CastData({OtherRecord(26), BitmapRecord(1, 1, 2), OtherRecord(30), OtherRecord(200),
                 BitmapRecord(1, 1, 2, 8, 0)}),
       2},
      {"all other lengths",
       CastData({OtherRecord(1), OtherRecord(23), OtherRecord(25), OtherRecord(27), OtherRecord(29),
                 OtherRecord(255)}),
       0},
      {"last record cut off still counts", {0x00, 28, 0x80, 0x10}, 1},
      {"40000 bytes", longCast, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counting goes by the length byte alone: the cut-off record of length 28 counts here, though
    // GetCastInfo refuses one whose payload is incomplete.
    EXPECT_EQ(CountBitmapRecords(c.cast), c.bitmaps);
  }
  ASSERT_EQ(longCast.size(), 40000u);
  ViewerDocument doc;
  Hold(doc, longCast);
  // The last record starts beyond 32767, so an offset held in a signed 16-bit integer would not
  // reach it.
  ASSERT_EQ(GetCastInfo(doc, 1), 1);
  EXPECT_EQ(InfoOf(doc), (CastInfo{3, 3, 2, 8, 1}));
}

TEST(CastRecords, GetCastInfoReadsTheFields) {
  // Payload 28 bytes with the multi-bit flag, depth 8 and palette 0xFFFF.
  CastRecord flagged = BitmapRecord(0, 0, 16, 8, -1);
  // A 28-byte record without the flag: 1 bit, palette 0, offsets 24..27 unused.
  CastRecord plain = BitmapRecord(8, 2, 4, 8, 5);
  // Clears the multi-bit flag. Depth 8 and palette 5 stay in the payload but must be ignored,
  // giving depth 1 and palette 0.
  plain.payload[2] = 0x00;
  struct Case {
    const char* name;
    CastRecord record;
    CastInfo expected;
  };
  const std::vector<Case> cases{
      {"flagged 28-byte", flagged, {0, 0, 16, 8, -1}},
      {"flag clear in a 28-byte record", plain, {8, 2, 4, 1, 0}},
      {"24-byte record", BitmapRecord(33, 7, 6), {33, 7, 6, 1, 0}},
      {"edges off the origin", BitmapRecord(200, 100, 26, 8, 0, 10, 20), {200, 100, 26, 8, 0}},
      {"negative edges", BitmapRecord(5, 6, 2, 0, 0, -3, -4), {5, 6, 2, 1, 0}},
      // -32768 .. 32767 is 65535 wide, which wraps to -1 in 16 bits.
      {"wrapping width", BitmapRecord(-1, 1, 2, 0, 0, 0, -32768), {-1, 1, 2, 1, 0}},
      {"row bytes 0x7FFF", BitmapRecord(1, 1, 0x7FFF, 32, 0), {1, 1, 0x7FFF, 32, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerDocument doc;
    // The leading empty slot moves the record off offset 0, so the fields must be read relative to
    // the record.
    Hold(doc, CastData({OtherRecord(0), c.record, OtherRecord(0)}));
    ASSERT_EQ(GetCastInfo(doc, 0), 1);
    EXPECT_EQ(InfoOf(doc), c.expected);
  }
}

TEST(CastRecords, GetCastInfoCountsBitmapRecordsOnly) {
  ViewerDocument doc;
  Hold(doc, CastData({BitmapRecord(1, 1, 2), OtherRecord(26), OtherRecord(0),
                      BitmapRecord(2, 2, 2, 4, 1), OtherRecord(30), BitmapRecord(3, 3, 2, 8, 2)}));
  // Index 2 is the third bitmap record, reached by stepping over the lengths 26, 0 and 30. Asking
  // for index 1 afterwards shows that a lookup does not depend on where the one before ended.
  ASSERT_EQ(GetCastInfo(doc, 2), 1);
  EXPECT_EQ(InfoOf(doc), (CastInfo{3, 3, 2, 8, 2}));
  ASSERT_EQ(GetCastInfo(doc, 1), 1);
  EXPECT_EQ(InfoOf(doc), (CastInfo{2, 2, 2, 4, 1}));
  // Three bitmap records make 0 to 2 the valid range; 3 is the first index past it.
  for (std::int16_t n : {3, 4, -1, -32768, 32767}) {
    SCOPED_TRACE(n);
    // The successful lookups above filled the fields, so they are marked again before each
    // failure.
    MarkUntouched(doc);
    EXPECT_EQ(GetCastInfo(doc, n), 0);
    EXPECT_EQ(InfoOf(doc), kUntouched);
  }
}

TEST(CastRecords, GetCastInfoNeverReadsPastTheCastData) {
  // A 24-byte record flagged as multi-bit takes depth and palette from the
  // four bytes after it, which must be there.
  Bytes flagged24 = CastData({BitmapRecord(4, 4, 2)});
  // Byte 0 is the length, so this is payload byte 2, the one that holds the flag.
  flagged24[3] |= 0x80;
  Bytes followed = flagged24;
  PutBE16(followed, 8);
  PutBE16(followed, 3);
  Bytes partly = flagged24;
  // Only the depth is present here. The lookup must still fail as a whole and not store the part
  // it could read.
  PutBE16(partly, 8);
  const Bytes whole = CastData({BitmapRecord(4, 4, 2, 8, 0)});
  struct Case {
    const char* name;
    Bytes cast;
    std::int16_t result;
    CastInfo expected;
  };
  const std::vector<Case> cases{
      {"flagged 24-byte, followed by 4 bytes", followed, 1, {4, 4, 2, 8, 3}},
      {"flagged 24-byte at the end", flagged24, 0, kUntouched},
      {"flagged 24-byte, 2 bytes after", partly, 0, kUntouched},
      {"payload cut by one byte", Bytes(whole.begin(), whole.end() - 1), 0, kUntouched},
      {"only the length byte", Bytes{28}, 0, kUntouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerDocument doc;
    Hold(doc, c.cast);
    EXPECT_EQ(GetCastInfo(doc, 0), c.result);
    EXPECT_EQ(InfoOf(doc), c.expected);
  }
}

TEST(CastRecords, NoCastDataNoRecord) {
  ViewerDocument doc;
  MarkUntouched(doc);
  EXPECT_EQ(GetCastInfo(doc, 0), 0);
  // A block that is present but empty must answer like no block at all.
  doc.hCastData = Block::Obtain(0);
  EXPECT_EQ(GetCastInfo(doc, 0), 0);
  EXPECT_EQ(InfoOf(doc), kUntouched);
}

}  // namespace
}  // namespace vexil
