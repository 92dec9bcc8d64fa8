#include "macmovie/cast_records.h"

#include <cstddef>
#include <optional>

#include "document/byte_order.h"

namespace vexil {

namespace {

// Payload offsets of the fields of a bitmap record.
constexpr std::size_t kRowBytesWord = 2;
constexpr std::size_t kTop = 4;
constexpr std::size_t kLeft = 6;
constexpr std::size_t kBottom = 8;
constexpr std::size_t kRight = 10;
constexpr std::size_t kDepth = 24;
constexpr std::size_t kClut = 26;
constexpr std::uint16_t kMultiBitFlag = 0x8000;

std::int16_t Signed(std::uint16_t v) {
  return static_cast<std::int16_t>(v);
}

}  // namespace

std::int16_t CountBitmapRecords(std::span<const std::uint8_t> castData) {
  std::int16_t count = 0;
  std::size_t pos = 0;
  while (pos < castData.size()) {
    const std::uint8_t length = castData[pos];
    if (IsBitmapRecordLength(length)) ++count;
    pos += std::size_t{length} + 1;
  }
  return count;
}

std::int16_t IndexCastRecords(ViewerDocument& doc) {
  CastRecordTable& table = doc.CastRecords;
  table = CastRecordTable{};
  if (!doc.hCastData.present()) return 0;
  const std::span<const std::uint8_t> data = doc.hCastData.bytes();
  for (std::size_t pos = 0; pos < data.size(); pos += std::size_t{data[pos]} + 1)
    if (IsBitmapRecordLength(data[pos]))
      table.bitmapRecords.push_back(static_cast<std::uint32_t>(pos));
  table.data = data.data();
  table.size = data.size();
  return static_cast<std::int16_t>(table.bitmapRecords.size());
}

namespace {

// The offset of the length byte of bitmap record n, from the table when it
// was made from these bytes, else by walking the records.
std::optional<std::size_t> BitmapRecordAt(const ViewerDocument& doc, std::size_t n) {
  const std::span<const std::uint8_t> data = doc.hCastData.bytes();
  const CastRecordTable& table = doc.CastRecords;
  if (table.data == data.data() && table.size == data.size() && !data.empty()) {
    if (n >= table.bitmapRecords.size()) return std::nullopt;
    return table.bitmapRecords[n];
  }
  std::size_t seen = 0;
  for (std::size_t pos = 0; pos < data.size(); pos += std::size_t{data[pos]} + 1)
    if (IsBitmapRecordLength(data[pos]) && seen++ == n) return pos;
  return std::nullopt;
}

}  // namespace

std::int16_t GetCastInfo(ViewerDocument& doc, std::int16_t n) {
  if (!doc.hCastData.present() || n < 0) return 0;
  const std::span<const std::uint8_t> data = doc.hCastData.bytes();
  const std::optional<std::size_t> at = BitmapRecordAt(doc, static_cast<std::size_t>(n));
  if (!at) return 0;
  const std::uint8_t length = data[*at];
  const std::size_t payload = *at + 1;
  // A record cut off by the end of the cast data is not used.
  if (payload + length > data.size()) return 0;
  const std::uint16_t rowWord = ReadBE16(data, payload + kRowBytesWord);
  const bool multiBit = (rowWord & kMultiBitFlag) != 0;
  // A 24-byte record flagged as multi-bit keeps its depth and palette in the
  // four bytes after it; they must be cast data too.
  if (multiBit && payload + kClut + 2 > data.size()) return 0;
  doc.RowBytes = Signed(rowWord & 0x7FFF);
  doc.PicWidth = Signed(static_cast<std::uint16_t>(ReadBE16(data, payload + kRight) -
                                                   ReadBE16(data, payload + kLeft)));
  doc.PicHeight = Signed(static_cast<std::uint16_t>(ReadBE16(data, payload + kBottom) -
                                                    ReadBE16(data, payload + kTop)));
  doc.PicDepth = multiBit ? Signed(ReadBE16(data, payload + kDepth)) : std::int16_t{1};
  doc.ClutId = multiBit ? Signed(ReadBE16(data, payload + kClut)) : std::int16_t{0};
  return 1;
}

}  // namespace vexil
