// Finds the movies in a file as a person has it: a bare movie, a movie in a
// wrapper (MacBinary, AppleDouble, BinHex, ...), or many movies on a disk
// image or in an archive. Each level that is unwrapped is looked at again,
// down to a fixed depth.
#pragma once

#include <cstdint>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "container/container_form.h"
#include "document/block.h"
#include "document/movie_format.h"
#include "document/movie_source.h"

namespace vexil {

struct FoundMovie {
  // Path inside the container ('/' between folders, UTF-8); empty for a
  // movie that is the file itself or its only content.
  std::string innerPath;
  MovieFormat format = MovieFormat::None;
  MovieSource source;
  // The wrappers around it, outermost first ("zip", "MacBinary").
  std::vector<std::string> wrappers;
};

struct FoundMovies {
  std::vector<FoundMovie> movies;
  // What the containers hold beside their movies that is worth naming;
  // paths as innerPath.
  std::vector<OtherFile> others;
  // True when the file was a container of some form, even an empty one.
  bool container = false;
  // Why a container gave nothing, or gave only part of what it holds
  // (English, one line each).
  std::vector<std::string> problems;
  // Doubts that lose nothing (a checksum that disagrees), one line each.
  std::vector<std::string> warnings;
};

// How deep wrappers may nest: a DiskCopy image in MacBinary in a zip is 3.
inline constexpr int kMaxNesting = 4;

// What one search may spend, so that a nesting bomb (archives of archives,
// each many times over) ends with a problem instead of a hang.
struct SearchLimits {
  int nesting = kMaxNesting;
  // Files looked at, at every level together: well above the files of a
  // CD-ROM's two sides.
  std::uint64_t files = 100000;
  // Bytes decoded into memory (archive members, decoded wrappers), together;
  // each is dropped once looked at, so this bounds time, not memory. Enough
  // for every member of a DVD image.
  std::uint64_t decodedBytes = std::uint64_t{32} * kBlockCeiling;
};

FoundMovies FindMovies(const std::string& path, std::stop_token stop = {});

// The same search over any source, trying the given forms in order (tests
// pass forms of their own). Asked to stop (a signal), the search ends at its
// next file, folder or archive entry.
FoundMovies FindMovies(const MovieSource& source, std::span<const ContainerForm> forms,
                       const SearchLimits& limits = {}, std::stop_token stop = {});

}  // namespace vexil
