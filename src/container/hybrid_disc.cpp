#include "container/hybrid_disc.h"

#include <algorithm>

#include "document/movie_file.h"

namespace vexil {

namespace {

// How many first bytes of two files of the same size must agree for them to
// count as one.
constexpr std::size_t kCompared = 4096;

std::string Folded(const std::string& path) {
  std::string out = path;
  std::transform(out.begin(), out.end(), out.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return out;
}

// The first bytes of a file, read only when another file's size matches.
class Print {
 public:
  explicit Print(const MovieSource& source) : source_(source), size_(SourceSize(source)) {}
  std::uint64_t size() const { return size_; }
  const std::vector<std::uint8_t>& head() const {
    if (!read_) {
      read_ = true;
      MovieFile file(source_);
      head_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size_, kCompared)));
      head_.resize(file.is_open() ? file.Read(head_) : 0);
    }
    return head_;
  }
  bool SameBytes(const Print& other) const {
    if (source_ == other.source_) return true;
    return size_ == other.size_ && head() == other.head();
  }

 private:
  const MovieSource& source_;
  std::uint64_t size_;
  mutable bool read_ = false;
  mutable std::vector<std::uint8_t> head_;
};

}  // namespace

std::vector<DiscFile> MergeHybridSides(std::vector<DiscFile> macSide,
                                       std::vector<DiscFile> isoSide) {
  std::vector<std::string> macPaths;
  std::vector<Print> macPrints;
  macPrints.reserve(macSide.size());
  for (const DiscFile& mac : macSide) {
    macPaths.push_back(Folded(mac.file.path));
    macPrints.emplace_back(mac.file.data);
  }
  std::vector<DiscFile> isoOnly;
  for (DiscFile& iso : isoSide) {
    const Print print(iso.file.data);
    if (!iso.file.resource && print.size() == 0) continue;
    const std::string path = Folded(iso.file.path);
    bool shared = false;
    for (std::size_t i = 0; i < macSide.size() && !shared; ++i)
      shared = macPaths[i] == path || macPrints[i].SameBytes(print);
    if (!shared) isoOnly.push_back(std::move(iso));
  }
  for (DiscFile& iso : isoOnly) macSide.push_back(std::move(iso));
  return macSide;
}

}  // namespace vexil
