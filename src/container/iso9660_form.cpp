#include "container/iso9660_form.h"

#include <array>
#include <cstring>

#include "container/archive_names.h"
#include "container/iso9660_volume.h"
#include "document/movie_file.h"

namespace vexil {

namespace {

bool ProbeIso9660(std::span<const std::uint8_t>, const MovieSource& source) {
  return CarriesIso9660(source);
}

Unwrapped UnwrapIso9660(const MovieSource& source) {
  IsoVolume volume = ReadIsoVolume(source);
  Unwrapped out;
  out.problem = std::move(volume.problem);
  for (std::size_t i = 0; i < volume.files.size(); ++i) {
    const IsoFile& file = volume.files[i];
    const std::string path = SafeInnerPath(file.path);
    if (path.empty()) continue;
    WrappedFile wrapped{path, PiecesOf(source, file.pieces), std::nullopt};
    // Apple's extensions store a resource fork as an associated file just
    // before its data fork, under the same name.
    if (file.associated && i + 1 < volume.files.size() && !volume.files[i + 1].associated &&
        volume.files[i + 1].path == file.path) {
      wrapped.resource = std::move(wrapped.data);
      wrapped.data = PiecesOf(source, volume.files[i + 1].pieces);
      ++i;
    }
    out.files.push_back(std::move(wrapped));
  }
  PairAppleDoubleSidecars(out.files);
  return out;
}

}  // namespace

bool CarriesIso9660(const MovieSource& source) {
  MovieFile file(source);
  if (!file.is_open()) return false;
  // Sectors 16 to 18: the first volume descriptors, each with its
  // identifier one byte in.
  for (const std::uint64_t sector : {16, 17, 18}) {
    std::array<std::uint8_t, 5> id{};
    if (!file.Seek(sector * kIsoSectorSize + 1) || file.Read(id) != id.size()) return false;
    if (std::memcmp(id.data(), "CD001", id.size()) == 0) return true;
  }
  return false;
}

ContainerForm Iso9660Form() {
  return {"ISO 9660", &ProbeIso9660, &UnwrapIso9660};
}

}  // namespace vexil
