/*
 * Checks the storage beneath a loaded movie: integers read in a fixed byte order, blocks that can
 * be absent or present with no bytes, and six-byte index entries packed into a block. A
 * ViewerDocument owns such blocks, and whether it counts as loaded follows from them.
 */
#include <gtest/gtest.h>

#include <array>

#include "document/block.h"
#include "document/byte_order.h"
#include "document/index_entry.h"
#include "document/viewer_document.h"

namespace vexil {
namespace {

TEST(ByteOrder, SwapsAndReads) {
  EXPECT_EQ(SwapShort(0x1234), 0x3412);
  const std::array<std::uint8_t, 4> bytes{0x00, 0x00, 0x01, 0x00};
  std::uint32_t native = 0;
  // Gives 0x00010000, which swaps to 0x00000100, the 256 that ReadBE32 finds directly.
  for (int i = 3; i >= 0; --i) native = native << 8 | bytes[i];  // little-endian host view
  EXPECT_EQ(SwapLong(native), 256u);
  EXPECT_EQ(ReadBE32(bytes, 0), 256u);
  // Bytes beyond the span read as zero.
  EXPECT_EQ(ReadBE16(bytes, 3), 0x0000);
  EXPECT_EQ(ReadLE32(bytes, 2), 0x0001u);
}

TEST(Block, AbsentEmptyAndCeiling) {
  Block absent;
  EXPECT_FALSE(absent.present());
  Block empty = Block::Obtain(0);
  EXPECT_TRUE(empty.present());
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_FALSE(Block::Obtain(kBlockCeiling + 1).present());

  Block grown = Block::Obtain(2);
  grown.bytes()[0] = 7;
  // Growing keeps the old bytes and fills the new ones with zero.
  ASSERT_TRUE(grown.Resize(6));
  EXPECT_EQ(grown.bytes()[0], 7);
  EXPECT_EQ(grown.bytes()[5], 0);
  grown.Release();
  EXPECT_FALSE(grown.present());
}

TEST(IndexEntry, PackedSixBytes) {
  Block index = Block::Obtain(2 * kIndexEntrySize);
  ASSERT_TRUE(PutIndexEntry(index, 1, IndexEntry::Make(0xFFFF, 0x12345678)));
  // Entry 2 would need bytes 12 to 17 of a 12-byte block, so it is refused.
  EXPECT_FALSE(PutIndexEntry(index, 2, IndexEntry::Make(1, 1)));
  const auto e = GetIndexEntry(index, 1);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->id(), 0xFFFF);
  EXPECT_EQ(e->offset(), 0x12345678u);
  EXPECT_EQ(index.bytes()[6], 0xFF);
  EXPECT_FALSE(GetIndexEntry(index, 2));
}

TEST(ViewerDocument, StartsEmptyAndTearsDown) {
  ViewerDocument doc;
  EXPECT_EQ(doc.Forward, 1);
  EXPECT_EQ(doc.CurIndex, 0);
  EXPECT_EQ(doc.BitmapCount, 0);
  EXPECT_FALSE(doc.MovieLoaded());
  EXPECT_FALSE(doc.PicturePresent());
  // Teardown must also work on a document that holds no blocks.
  doc.Teardown();  // nothing to release
  doc.hCastData = Block::Obtain(1);
  doc.hBitmapIndex = Block::Obtain(6);
  EXPECT_TRUE(doc.MovieLoaded());
  doc.Teardown();
  EXPECT_FALSE(doc.MovieLoaded());
}

}  // namespace
}  // namespace vexil
