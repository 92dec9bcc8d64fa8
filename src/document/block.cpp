#include "document/block.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vexil {

namespace {

std::unique_ptr<std::uint8_t[]> Allocate(std::size_t size, Fill fill) {
  if (size > kBlockCeiling) return nullptr;
  // One byte at least, so that a present block of 0 bytes has storage too.
  const std::size_t bytes = std::max<std::size_t>(size, 1);
  std::unique_ptr<std::uint8_t[]> data;
  try {
    data = std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;  // the block cannot be obtained
  }
  if (fill == Fill::Zero) std::memset(data.get(), 0, bytes);
  return data;
}

}  // namespace

Block Block::Obtain(std::size_t size, Fill fill) {
  Block block;
  block.data_ = Allocate(size, fill);
  if (block.data_) {
    block.size_ = size;
    block.present_ = true;
  }
  return block;
}

bool Block::Resize(std::size_t size) {
  auto grown = Allocate(size, Fill::Zero);
  if (!grown) return false;
  if (data_) std::memcpy(grown.get(), data_.get(), std::min(size, size_));
  data_ = std::move(grown);
  size_ = size;
  present_ = true;
  return true;
}

void Block::Release() {
  data_.reset();
  size_ = 0;
  present_ = false;
}

}  // namespace vexil
