// Names of the picture files of a run: a movie's place under the output
// folder, made from paths that may come from a hostile archive, and the
// guarantee that no two movies of one run share a name, compared without
// regard to case (output folders may be on case-blind disks).
#pragma once

#include <cstdint>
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

// The name of the imported file a picture keeps: the picture's own file
// name with the kept file's extension, and ".original" before it where that
// would be the picture's own name.
std::string KeptFileName(std::string_view pictureFileName, std::string_view extension);

// A picture file name made from a template of fields in braces: {movie}
// (the stem the movie's place gives), {pos} (the position, at least four
// digits, as the default names have it), {id} (the member or resource ID),
// {name} (the member's name, empty where movies have none), {kind} (the
// member's kind: "bitmap", "field", "script"...), {library} (its cast
// library's name). Other text is kept as it is; a '/' in it makes folders.
// An empty template means the default "{movie}-{pos}".
struct PictureNameFields {
  std::string_view movie;
  int position = 0;
  std::int32_t id = 0;
  std::string_view name;
  std::string_view kind = {};
  std::string_view library = {};
};

// Whether the template can make names: every brace opens a known field and
// is closed, and the literal text holds no '\\' (only '/' makes folders).
// False with a reason otherwise.
bool CheckNameTemplate(std::string_view nameTemplate, std::string& error);
// Whether the template's names need the member's name (so callers look it up
// only then).
bool NameTemplateUsesName(std::string_view nameTemplate);

// The file name for a picture. A member name cannot lead elsewhere: path
// separators, ':' and control characters become '_', and a name of only
// dots becomes "_". A result that is empty, or names nothing but dots,
// falls back to the default name; a long one is cut, whole UTF-8
// characters kept, to leave room for a clash suffix and the extension.
// Folders made by '/' are plain names: empty, "." and ".." parts are
// dropped, so the name never leads outside the movie's folder.
std::string TemplatePictureName(std::string_view nameTemplate, const PictureNameFields& fields,
                                std::string_view extension);

// The names of one folder's pictures: a name already given there, compared
// without regard to case, gets "~2", "~3", ... before its extension.
class PictureNameSet {
 public:
  // The name taken; `renamed` tells whether it differs from the one asked.
  std::string Claim(const std::string& fileName, bool& renamed);

 private:
  std::set<std::string> taken_;
};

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
