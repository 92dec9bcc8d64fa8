#include "export/output_names.h"

#include <cstdio>

#include "document/ascii_case.h"

namespace vexil {

std::string SafeFileName(std::string name) {
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '_';
  }
  return name;
}

std::filesystem::path ContainedPath(std::string_view path) {
  std::filesystem::path result;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    std::string part(path.substr(start, end - start));
    if (!part.empty() && part != "." && part != "..") {
      result /= SafeFileName(std::move(part));
    }
    start = end + 1;
  }
  return result;
}

std::string PictureFileName(std::string_view stem, int position, std::string_view extension) {
  char number[16];
  std::snprintf(number, sizeof number, "-%04d", position);
  std::string name(stem);
  name += number;
  name += extension;
  return name;
}

std::string NameRegistry::Claim(const std::filesystem::path& folder, const std::string& stem) {
  const std::lock_guard lock(mutex_);
  std::string candidate = stem;
  for (int suffix = 2;; ++suffix) {
    if (taken_.insert(LowerAscii((folder / candidate).generic_string())).second) return candidate;
    candidate = stem + "~" + std::to_string(suffix);
  }
}

}  // namespace vexil
