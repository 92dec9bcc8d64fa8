// One wrapper, archive or disk image form: how to recognise it and how to
// list the files it holds. Each form lives in a file of its own and is listed
// once in container_forms.cpp, in detection order.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/movie_source.h"

namespace vexil {

// How much of a file's start every probe is given.
inline constexpr std::size_t kProbeLength = 2048;

// One file found inside a container.
struct WrappedFile {
  // Path inside the container, UTF-8, '/' between folders; empty when the
  // container holds a single unnamed file (a MacBinary's own fork).
  std::string path;
  // The data fork, or the file's only bytes.
  MovieSource data;
  // The resource fork, where the container keeps one.
  std::optional<MovieSource> resource;
};

// A file a container holds that is no movie and is never looked into, but
// is named where the container's contents are listed (a projector's Xtras).
struct OtherFile {
  std::string path;  // as WrappedFile::path
  std::string kind;  // "Xtra", ...
  // Its bytes, where the container's movies may name it (a projector's
  // bound cast is its movies' external library).
  std::optional<MovieSource> source = std::nullopt;
};

struct Unwrapped {
  std::vector<WrappedFile> files;
  // Why the container could not be read, or was read only in part (English,
  // one line, no file name: the caller adds it).
  std::string problem;
  // What is worth a word but loses nothing: a checksum that disagrees with
  // a volume that still reads soundly.
  std::string warning = {};
  std::vector<OtherFile> others = {};
};

struct ContainerForm {
  std::string_view name;  // "MacBinary", "HFS volume", ...
  // True when the bytes are this form; head is the source's first bytes (up
  // to kProbeLength). A probe may read further through source.
  bool (*probe)(std::span<const std::uint8_t> head, const MovieSource& source);
  Unwrapped (*unwrap)(const MovieSource& source);
};

// The forms in the order they are tried.
std::span<const ContainerForm> ContainerForms();

}  // namespace vexil
