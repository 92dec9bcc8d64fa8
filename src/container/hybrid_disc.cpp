#include "container/hybrid_disc.h"

#include <algorithm>
#include <array>
#include <optional>

#include "document/movie_file.h"

namespace vexil {

namespace {

// How many first bytes of two files of the same size must agree for them to
// count as one.
constexpr std::size_t kCompared = 4096;

std::string Folded(const std::string& path) {
  std::string out = path;
  std::transform(out.begin(), out.end(), out.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return out;
}

struct Print {
  std::uint64_t size = 0;
  std::vector<std::uint8_t> head;
};

std::optional<Print> PrintOf(const MovieSource& source) {
  MovieFile file(source);
  if (!file.is_open()) return std::nullopt;
  Print print;
  print.size = file.Size();
  print.head.resize(static_cast<std::size_t>(std::min<std::uint64_t>(print.size, kCompared)));
  print.head.resize(file.Read(print.head));
  return print;
}

bool SameBytes(const MovieSource& a, const std::optional<Print>& printA, const MovieSource& b,
               const std::optional<Print>& printB) {
  if (a == b) return true;
  if (!printA || !printB) return false;
  return printA->size == printB->size && printA->head == printB->head;
}

}  // namespace

std::vector<DiscFile> MergeHybridSides(std::vector<DiscFile> macSide,
                                       std::vector<DiscFile> isoSide) {
  std::vector<std::string> macPaths;
  std::vector<std::optional<Print>> macPrints;
  for (const DiscFile& mac : macSide) {
    macPaths.push_back(Folded(mac.file.path));
    macPrints.push_back(PrintOf(mac.file.data));
  }
  std::vector<DiscFile> merged = std::move(macSide);
  const std::size_t macCount = merged.size();
  for (DiscFile& iso : isoSide) {
    const std::optional<Print> print = PrintOf(iso.file.data);
    if (!iso.file.resource && (!print || print->size == 0)) continue;
    const std::string path = Folded(iso.file.path);
    bool shared = false;
    for (std::size_t i = 0; i < macCount && !shared; ++i)
      shared =
          macPaths[i] == path || SameBytes(merged[i].file.data, macPrints[i], iso.file.data, print);
    if (!shared) merged.push_back(std::move(iso));
  }
  return merged;
}

}  // namespace vexil
