// Owned byte buffers that stand in for the movable memory blocks of the
// original program. A block is either absent or present; a present block may
// hold 0 bytes. A block "that cannot be obtained" is a request above
// kBlockCeiling or one the allocator refuses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace vexil {

// The single ceiling for every block the program obtains. Real Director
// pictures stay far below it; fuzzing builds lower it so that tiny inputs
// cannot ask for huge pictures.
#ifdef VEXIL_BLOCK_CEILING
inline constexpr std::size_t kBlockCeiling = VEXIL_BLOCK_CEILING;
#else
inline constexpr std::size_t kBlockCeiling = std::size_t{256} * 1024 * 1024;
#endif

enum class Fill { Uninitialised, Zero };

class Block {
 public:
  Block() = default;  // absent
  Block(Block&&) noexcept = default;
  Block& operator=(Block&&) noexcept = default;
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  // Returns an absent block when the size is above the ceiling or memory is
  // short. Fill::Uninitialised leaves the contents unspecified, for blocks
  // that the caller overwrites whole.
  static Block Obtain(std::size_t size, Fill fill = Fill::Zero);

  bool present() const { return present_; }
  explicit operator bool() const { return present_; }
  std::size_t size() const { return size_; }
  std::uint8_t* data() { return data_.get(); }
  const std::uint8_t* data() const { return data_.get(); }
  std::span<std::uint8_t> bytes() { return {data_.get(), size_}; }
  std::span<const std::uint8_t> bytes() const { return {data_.get(), size_}; }

  // Grows or shrinks the block keeping its contents (new bytes are zero).
  // On failure the block is left as it was and false is returned.
  bool Resize(std::size_t size);

  // Releases the block; it is absent afterwards.
  void Release();

 private:
  std::unique_ptr<std::uint8_t[]> data_;
  std::size_t size_ = 0;
  bool present_ = false;
};

}  // namespace vexil
