// Bitmap members whose picture is a file of its own (linked media): the
// movie keeps only the path of the machine it was made on, so the file is
// looked for beside the movie by its last path element, without regard to
// case, and a BMP found there stands for the member's picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/neighbour_files.h"
#include "document/viewer_document.h"
#include "rifxmovie/rifx_cast.h"

namespace vexil::rifx {

// The files of a movie's folder and of its subfolders one level down, on
// disk or inside the movie's container, listed at the first look and kept
// while the movie is open.
class LinkedFiles {
 public:
  explicit LinkedFiles(MovieSource movie) : movie_(std::move(movie)) {}

  // The file named as the stored path's last element: in the movie's folder
  // first, then in its subfolders by name; nothing when there is none.
  std::optional<NeighbourFile> Find(std::string_view storedPath);
  // Where Find looked, for people: "PAL.BMP in /movies and its subfolders".
  std::string Searched(std::string_view storedPath) const;

 private:
  MovieSource movie_;
  bool listed_ = false;
  std::vector<NeighbourFile> files_;  // the folder's own first, then by subfolder
};

// A member linked to a file, with no picture data in the movie.
bool IsLinkedWithoutData(const BitmapMember& m);

// What the facts say of a linked member: the BMP file that shows it, or why
// none does (the path searched, or the file found that is no BMP).
struct LinkedLookup {
  std::optional<NeighbourFile> file;
  // The picture's size and depth as the file's header gives them.
  std::int32_t width = 0, height = 0;
  std::uint16_t bitCount = 0;
  std::string problem;
};
LinkedLookup LookUpLinked(const BitmapMember& m, LinkedFiles& files);

// Builds the member's picture from its file into the document, as
// MakeRifxPicture does from the movie's data: 1, or 0 with the reason.
std::int16_t MakeLinkedPicture(ViewerDocument& doc, const BitmapMember& m, LinkedFiles& files);

}  // namespace vexil::rifx
