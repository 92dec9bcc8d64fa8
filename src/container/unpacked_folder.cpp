/*
 * Turns a folder of unpacked files into wrapped files held in memory. One pass lists the regular
 * files, a second reads them in path order and joins AppleDouble forks to their owners in a map
 * keyed by relative path, and a last one moves the map's entries into the result.
 */
#include "container/unpacked_folder.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "container/apple_single.h"
#include "document/byte_order.h"

namespace vexil {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kAppleDoubleMagic = 0x00051607;

SharedBytes ReadWhole(const fs::path& file, std::uint64_t size) {
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(size));
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size));
  // Cut to what was really read: a file that cannot be opened or has shrunk gives fewer bytes, not
  // trailing zeros.
  bytes->resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// The file whose fork an AppleDouble file at this relative path holds, or
// empty when the name is no fork's name.
std::string ForkOwner(const fs::path& relative) {
  // Both docs/._Intro and docs/Intro.rsrc give docs/Intro, in the same forward-slash form as the
  // map's keys.
  const std::string name = relative.filename().string();
  std::string owner;
  if (name.size() > 2 && name.starts_with("._"))
    owner = name.substr(2);
  else if (name.size() > 5 && name.ends_with(".rsrc"))
    owner = name.substr(0, name.size() - 5);
  if (owner.empty()) return {};
  return (relative.parent_path() / owner).generic_string();
}

// The two halves of one file, which may arrive in either order; data stays null when only a fork
// turns up.
struct Pending {
  SharedBytes data;
  std::optional<MovieSource> resource;
};

}  // namespace

Unwrapped ReadUnpackedFolder(const fs::path& root, std::uint64_t cap) {
  Unwrapped out;
  struct Found {
    fs::path full;
    std::string relative;
    std::uint64_t size;
  };
  std::vector<Found> found;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    // Links are tested first, because is_regular_file follows a link to its target.
    if (it->is_symlink(fileEc) || !it->is_regular_file(fileEc)) continue;
    const std::uint64_t size = it->file_size(fileEc);
    if (fileEc) continue;
    found.push_back({it->path(), fs::relative(it->path(), root, fileEc).generic_string(), size});
  }
  // Directory order is unspecified; sorting makes it repeatable which files fit under the cap.
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return a.relative < b.relative; });

  std::map<std::string, Pending> files;
  std::uint64_t total = 0;
  for (const Found& f : found) {
    // The first file that does not fit ends the reading: with a cap of 100 and sizes 60, 50 and
    // 10, only the 60 is read. Fork files count too.
    if (total + f.size > cap) {
      out.problem =
          "what it holds is larger than " + std::to_string(cap) + " bytes; the rest is left out";
      break;
    }
    total += f.size;
    SharedBytes bytes = ReadWhole(f.full, f.size);
    const std::string owner = ForkOwner(f.relative);
    // The name alone is not enough: without the magic number a .rsrc file is kept as a data file
    // of its own.
    if (!owner.empty() && ReadBE32(*bytes, 0) == kAppleDoubleMagic) {
      Unwrapped fork = UnwrapAppleSingle(MovieSource::Memory(bytes, f.relative));
      if (!fork.files.empty() && fork.files.front().resource)
        files[owner].resource = fork.files.front().resource;
      if (!fork.problem.empty() && out.problem.empty()) out.problem = fork.problem;
      continue;
    }
    files[f.relative].data = std::move(bytes);
  }
  for (auto& [path, pending] : files) {
    WrappedFile file;
    file.path = path;
    // A file with an empty data fork comes out as its fork alone.
    file.data = pending.data ? MovieSource::Memory(pending.data, path)
                             : MovieSource::Memory(std::make_shared<std::vector<std::uint8_t>>());
    file.resource = std::move(pending.resource);
    out.files.push_back(std::move(file));
  }
  return out;
}

}  // namespace vexil
