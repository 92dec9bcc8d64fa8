// The files and folders of an HFS volume's catalog, each file with its path
// inside the volume rebuilt from the folders above it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "container/hfs_master_block.h"
#include "document/movie_source.h"

namespace vexil {

struct HfsCatalogFile {
  std::uint32_t id = 0;
  // Folders from the volume's root down, then the file's name; UTF-8, '/'
  // between them.
  std::string path;
  std::array<char, 4> type{};  // Finder info
  std::array<char, 4> creator{};
  std::uint32_t dataLength = 0;
  HfsExtentRecord dataExtents{};
  std::uint32_t resourceLength = 0;
  HfsExtentRecord resourceExtents{};
};

struct HfsCatalog {
  std::vector<HfsCatalogFile> files;
  // Why some of the catalog could not be read (the first reason), "" when all of it was.
  std::string problem;
};

// How deep folders may nest below the root, and how long a path may grow,
// before the catalog is taken for a hostile one.
inline constexpr int kMaxHfsFolderDepth = 64;
inline constexpr std::size_t kMaxHfsPathBytes = 1024;

HfsCatalog ReadHfsCatalog(const MovieSource& catalogFile);

// A name as shown: Mac Roman as UTF-8, with the '/' an HFS name may hold
// shown as ':', the one character no HFS name can hold (the system's own
// path separator), so it is never taken for a folder boundary. Control
// characters (the carriage return that ends every custom icon's "Icon"
// file) are shown as their Unicode control pictures, never as themselves.
std::string HfsNameToUtf8(std::span<const std::uint8_t> name);

}  // namespace vexil
