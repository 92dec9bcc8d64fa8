/*
 * Walks the leaf level of a B-tree file and passes each raw record to a visitor, which can split
 * it into key and data. The header node gives the first leaf, and each leaf's forward link gives
 * the next until a link of 0. Every number taken from the file is checked before it is used as an
 * index, and the first fault ends the walk with a sentence; records visited before it stay
 * delivered.
 */
#include "container/hfs_btree.h"

#include <array>
#include <vector>

#include "document/byte_order.h"
#include "document/movie_file.h"

namespace vexil {

namespace {

constexpr std::size_t kDescriptorLength = 14;
constexpr std::int8_t kLeafNode = -1;
constexpr std::int8_t kHeaderNode = 1;

std::int8_t NodeKind(std::span<const std::uint8_t> node) {
  // The kind is a signed byte: 0xFF reads as -1, a leaf.
  return static_cast<std::int8_t>(node[8]);
}

std::string Sentence(std::string_view treeName, const std::string& rest) {
  return std::string(treeName) + " " + rest;
}

}  // namespace

std::optional<HfsRecord> SplitHfsRecord(std::span<const std::uint8_t> record) {
  if (record.empty()) return std::nullopt;
  const std::size_t keyEnd = 1 + std::size_t{record[0]};
  // Rounds up to even: a key length of 6 ends the key at 7 and starts the data at 8, while a
  // length of 7 ends it at 8 with no padding.
  const std::size_t dataStart = (keyEnd + 1) & ~std::size_t{1};
  if (dataStart > record.size()) return std::nullopt;
  return HfsRecord{record.subspan(1, keyEnd - 1), record.subspan(dataStart)};
}

std::string VisitHfsLeaves(const MovieSource& tree, std::string_view treeName,
                           const HfsLeafVisitor& visit) {
  MovieFile file(tree);
  if (!file.is_open()) return Sentence(treeName, "cannot be read");
  const std::uint64_t nodeCount = file.Size() / kHfsNodeSize;
  std::array<std::uint8_t, kHfsNodeSize> node{};
  // Every call overwrites the one node buffer, so a span given to the visitor holds good only
  // during that call.
  auto readNode = [&](std::uint64_t n) {
    return n < nodeCount && file.Seek(n * kHfsNodeSize) && file.Read(node) == node.size();
  };

  if (!readNode(0)) return Sentence(treeName, "is too short to hold its header node");
  if (NodeKind(node) != kHeaderNode) return Sentence(treeName, "does not start with a header node");
  const std::span<const std::uint8_t> header = std::span(node).subspan(kDescriptorLength);
  const std::uint16_t nodeSize = ReadBE16(header, 18);
  if (nodeSize != kHfsNodeSize)
    return Sentence(treeName, "has nodes of " + std::to_string(nodeSize) + " bytes, not 512");

  // Each leaf is visited once: a chain that comes back to a node it has
  // passed is a loop, and the walk ends there.
  std::vector<bool> seen(nodeCount, false);
  // The first leaf's number is taken from the header before the buffer is reused; the step reads
  // the link of the leaf just visited.
  for (std::uint64_t n = ReadBE32(header, 10); n != 0; n = ReadBE32(node, 0)) {
    const std::string where = "node " + std::to_string(n);
    // Must come before the lookup in seen, which has one entry per node.
    if (n >= nodeCount) return Sentence(treeName, where + " lies beyond the end of its file");
    if (seen[n]) return Sentence(treeName, "leaf chain loops back to " + where);
    seen[n] = true;
    if (!readNode(n)) return Sentence(treeName, where + " cannot be read");
    if (NodeKind(node) != kLeafNode)
      return Sentence(treeName, where + " in the leaf chain is no leaf");

    // The record offsets stand at the node's end, last first, followed (in
    // that backward order) by the offset of the free space.
    const std::size_t count = ReadBE16(node, 10);
    // Wraps round for an absurd count, but is not used until the next check has limited count to
    // 248.
    const std::size_t offsetsStart = kHfsNodeSize - 2 * (count + 1);
    if (2 * (count + 1) > kHfsNodeSize - kDescriptorLength)
      return Sentence(treeName, where + " claims " + std::to_string(count) + " records");
    auto offsetOf = [&](std::size_t i) { return ReadBE16(node, kHfsNodeSize - 2 * (i + 1)); };
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t from = offsetOf(i);
      // For the last record this is the free-space offset. With 3 records the offsets fill bytes
      // 504 to 511: record 0's stands at 510, the free space's at 504.
      const std::size_t to = offsetOf(i + 1);
      if (from < kDescriptorLength || to < from || to > offsetsStart)
        return Sentence(treeName, where + " has a record outside the node");
      visit(std::span<const std::uint8_t>(node).subspan(from, to - from));
    }
  }
  return {};
}

}  // namespace vexil
