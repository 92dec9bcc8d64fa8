// The files of an ISO 9660 image, read from its own directory records: each
// file is one or more contiguous runs of the image's sectors, so it becomes
// pieces of the image's source and nothing is decoded or copied. Names come
// from Rock Ridge where the image carries it, else from the Joliet tree,
// else from the primary tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/movie_source.h"

namespace vexil {

struct IsoFile {
  std::string path;                // '/' between folders, as stored (UTF-8)
  std::vector<ByteExtent> pieces;  // in the image, in order
  // An Apple "associated file": the resource fork of the file of the same
  // name that follows it.
  bool associated = false;
};

struct IsoVolume {
  std::vector<IsoFile> files;
  // Why the image, or some of its files, could not be read (English, one
  // line, no image name); files holds what could.
  std::string problem;
};

// The sectors holding the first volume descriptors, each of 2048 bytes.
inline constexpr std::uint64_t kIsoSectorSize = 2048;
inline constexpr std::uint64_t kIsoFirstDescriptor = 16;

IsoVolume ReadIsoVolume(const MovieSource& image);

}  // namespace vexil
