// Where each bitmap record of the cast data starts, found once when a movie
// is loaded so that looking up record n needs no walk of the records before
// it. The table knows which bytes it was made from; for any other cast data
// it does not apply and the records are walked as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexil {

struct CastRecordTable {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  // Offset of the length byte of bitmap record n, for every bitmap record,
  // the last one included when its payload runs past the end.
  std::vector<std::uint32_t> bitmapRecords;
};

}  // namespace vexil
