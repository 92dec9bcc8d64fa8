// The entries of a chunk table by chunk number. A plain file numbers its
// chunks 0, 1, 2, ... as its mmap lists them; a compressed file by resource
// id, and those are sparse (they are the authoring file's chunk numbers, most
// of them freed: ids run to 19,661 in a map of 2,878). The entries are held
// in ascending number, so that memory grows with the chunks a file holds and
// never with a number it names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vexil::rifx {

template <typename Entry>
class NumberedEntries {
 public:
  struct Numbered {
    std::uint32_t number = 0;
    Entry entry;
  };

  // Adds the chunk numbered one past the last one held (0 for the first).
  void Append(const Entry& e) { held_.push_back({held_.empty() ? 0 : held_.back().number + 1, e}); }
  // Adds chunk `number`, which must lie above every number held; false
  // (and nothing added) otherwise.
  bool Add(std::uint32_t number, const Entry& e) {
    if (!held_.empty() && number <= held_.back().number) return false;
    held_.push_back({number, e});
    return true;
  }
  void reserve(std::size_t n) { held_.reserve(n); }

  // The entry of chunk `number`, whatever its tag; nothing when no entry has
  // that number.
  const Entry* At(std::uint32_t number) const {
    const std::optional<std::size_t> i = IndexOf(number);
    return i ? &held_[*i].entry : nullptr;
  }
  Entry* At(std::uint32_t number) {
    const std::optional<std::size_t> i = IndexOf(number);
    return i ? &held_[*i].entry : nullptr;
  }
  // Where chunk `number` stands among the entries (0 to size() - 1), for
  // marks kept per chunk; nothing when no entry has that number.
  std::optional<std::size_t> IndexOf(std::uint32_t number) const {
    // A plain file's numbers are the indexes themselves.
    if (number < held_.size() && held_[number].number == number) return number;
    std::size_t low = 0, high = held_.size();
    while (low < high) {
      const std::size_t mid = low + (high - low) / 2;
      if (held_[mid].number < number)
        low = mid + 1;
      else
        high = mid;
    }
    if (low < held_.size() && held_[low].number == number) return low;
    return std::nullopt;
  }

  std::size_t size() const { return held_.size(); }
  bool empty() const { return held_.empty(); }
  const Numbered& operator[](std::size_t index) const { return held_[index]; }
  auto begin() const { return held_.begin(); }
  auto end() const { return held_.end(); }
  auto begin() { return held_.begin(); }
  auto end() { return held_.end(); }

 private:
  std::vector<Numbered> held_;
};

}  // namespace vexil::rifx
