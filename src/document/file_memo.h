// A result worked out from a file, kept by each thread for as long as the
// file stays the same (its device, inode, size and modification time), so
// that what every picture of a run asks of the same file (a palette of
// another movie) is read once and not once per picture.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "document/movie_source.h"

namespace vexil {

template <typename Value>
class FileMemo {
 public:
  // The value for (source, key): kept when the file is unchanged, else made
  // by make() and kept. Sources that are not whole files on disk are not
  // kept.
  template <typename Make>
  const Value& Get(const MovieSource& source, std::int64_t key, Make&& make) {
    const std::optional<Identity> now = IdentityOf(source);
    if (!now) {
      uncached_ = make();
      return uncached_;
    }
    if (!kept_ || kept_->identity != *now || kept_->key != key || kept_->path != source.path)
      kept_ = Kept{source.path, key, *now, make()};
    return kept_->value;
  }

 private:
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const Identity&) const = default;
  };
  struct Kept {
    std::string path;
    std::int64_t key = 0;
    Identity identity;
    Value value;
  };

  static std::optional<Identity> IdentityOf(const MovieSource& source) {
    if (!source.wholeFile()) return std::nullopt;
    struct stat st {};
    if (::stat(source.path.c_str(), &st) != 0) return std::nullopt;
    return Identity{st.st_dev, st.st_ino, st.st_size,
                    std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec};
  }

  std::optional<Kept> kept_;
  Value uncached_{};
};

}  // namespace vexil
