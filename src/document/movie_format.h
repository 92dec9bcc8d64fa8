// The kinds of movie the readers know, as found from a file's bytes.
#pragma once

#include <string_view>

namespace vexil {

enum class MovieFormat {
  None,          // the bytes say nothing: the file's extension decides
  ResourceFork,  // a Macintosh resource fork (Director 2 and 3)
  Riff,          // "RIFF" ... "RMMP" (Windows Director 2 and 3)
  // "RIFX"/"XFIR" ... "MV93" (Director 4 and later), and the compressed
  // "FGDM"/"FGDC" form of the same chunks
  Rifx,
};

constexpr std::string_view FormatName(MovieFormat format) {
  switch (format) {
    case MovieFormat::ResourceFork:
      return "resource fork";
    case MovieFormat::Riff:
      return "RIFF";
    case MovieFormat::Rifx:
      return "RIFX";
    case MovieFormat::None:
      break;
  }
  return "unknown";
}

}  // namespace vexil
