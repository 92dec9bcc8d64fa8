// Names of the picture files of a run: a movie's place under the output
// folder, made from paths that may come from a hostile archive, and the
// guarantee that no two movies of one run share a name, compared without
// regard to case (output folders may be on case-blind disks).
#pragma once

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace vexil {

// The name with every control character (a newline, a tab, NUL) replaced by
// '_': such names come from archives and disks, and a file named with them
// is hard to handle and misleads whatever lists it.
std::string SafeFileName(std::string name);

// A relative path made of the parts of a '/'- or '\'-separated path that
// name something: empty, "." and ".." parts are dropped, and so is any root,
// so the result never leads outside the folder it is joined to; each part
// is a SafeFileName.
std::filesystem::path ContainedPath(std::string_view path);

// "<stem>-NNNN<extension>": the position with at least four digits.
std::string PictureFileName(std::string_view stem, int position, std::string_view extension);

// The places (folder and stem) taken so far in a run.
class NameRegistry {
 public:
  // Takes folder/stem for a movie, or folder/stem~2, ~3, ... when another
  // movie holds that place already. Returns the stem taken.
  std::string Claim(const std::filesystem::path& folder, const std::string& stem);

 private:
  std::mutex mutex_;
  std::set<std::string> taken_;  // folder/stem, ASCII letters folded to lower case
};

}  // namespace vexil
