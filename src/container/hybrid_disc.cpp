#include "container/hybrid_disc.h"

#include <algorithm>

#include "document/ascii_case.h"
#include "document/movie_file.h"

namespace vexil {

namespace {

// How many first bytes of two movies of the same size must agree for them
// to count as one.
constexpr std::size_t kCompared = 4096;

// The path after the disc's own, in lower case (ASCII: ISO 9660 names are).
std::string OnDisc(const std::string& path, const std::string& discPath) {
  std::string out = path;
  if (!discPath.empty() && out.starts_with(discPath + "/")) out.erase(0, discPath.size() + 1);
  return LowerAscii(std::move(out));
}

bool SamePath(const std::string& mac, const std::string& iso) {
  if (mac == iso) return true;
  return mac.size() > iso.size() && mac.ends_with(iso) && mac[mac.size() - iso.size() - 1] == '/';
}

// The first bytes of a movie, read only when another movie's size matches.
class Print {
 public:
  explicit Print(const MovieSource& source) : source_(source), size_(SourceSize(source)) {}
  bool SameBytes(const Print& other) const {
    if (source_ == other.source_) return true;
    return size_ == other.size_ && head() == other.head();
  }

 private:
  const std::vector<std::uint8_t>& head() const {
    if (!read_) {
      read_ = true;
      MovieFile file(source_);
      head_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size_, kCompared)));
      head_.resize(file.is_open() ? file.Read(head_) : 0);
    }
    return head_;
  }

  const MovieSource& source_;
  std::uint64_t size_;
  mutable bool read_ = false;
  mutable std::vector<std::uint8_t> head_;
};

}  // namespace

std::vector<FoundMovie> IsoOnlyMovies(const std::vector<FoundMovie>& macSide,
                                      std::vector<FoundMovie> isoSide,
                                      const std::string& discPath) {
  std::vector<std::string> macPaths;
  std::vector<Print> macPrints;
  macPrints.reserve(macSide.size());
  for (const FoundMovie& mac : macSide) {
    macPaths.push_back(OnDisc(mac.innerPath, discPath));
    macPrints.emplace_back(mac.source);
  }
  std::vector<FoundMovie> isoOnly;
  for (FoundMovie& iso : isoSide) {
    const Print print(iso.source);
    const std::string path = OnDisc(iso.innerPath, discPath);
    bool shared = false;
    for (std::size_t i = 0; i < macSide.size() && !shared; ++i)
      shared = SamePath(macPaths[i], path) || macPrints[i].SameBytes(print);
    if (!shared) isoOnly.push_back(std::move(iso));
  }
  return isoOnly;
}

}  // namespace vexil
