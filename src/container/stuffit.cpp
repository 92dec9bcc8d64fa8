#include "container/stuffit.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

#include "container/external_tool.h"
#include "container/unpacked_folder.h"
#include "document/block.h"
#include "document/movie_file.h"

namespace vexil {

namespace fs = std::filesystem;

namespace {

bool Starts(std::span<const std::uint8_t> head, std::size_t at, std::string_view text) {
  return head.size() >= at + text.size() &&
         std::equal(text.begin(), text.end(), head.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// Copies a source that is not a whole file (a fork, a member of another
// archive) into a file unar can open.
bool CopySource(const MovieSource& source, const fs::path& to) {
  MovieFile in(source);
  std::ofstream out(to, std::ios::binary);
  if (!in.is_open() || !out) return false;
  std::array<std::uint8_t, 64 * 1024> chunk{};
  for (std::size_t got; (got = in.Read(chunk)) > 0;)
    out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(got));
  return static_cast<bool>(out.flush());
}

}  // namespace

bool ProbeStuffIt(std::span<const std::uint8_t> head, const MovieSource&) {
  // Classic: "SIT!" or "ST" and two more characters ("ST46" ... "STi4"),
  // then the second signature at 10.
  if ((Starts(head, 0, "SIT!") || Starts(head, 0, "ST")) && Starts(head, 10, "rLau")) return true;
  return Starts(head, 0, "StuffIt (c)1997-");
}

Unwrapped UnwrapStuffIt(const MovieSource& source) {
  Unwrapped out;
  const std::string unar = FindOnPath("unar");
  if (unar.empty()) {
    out.problem = "install unar to open it";
    return out;
  }
  std::optional<PrivateFolder> folder = PrivateFolder::Make();
  if (!folder) {
    out.problem = "no temporary folder can be made to unpack it";
    return out;
  }
  // An absolute path cannot be taken for an option, whatever the name.
  std::error_code ec;
  fs::path archive = fs::absolute(source.path, ec);
  if (!source.wholeFile() || ec) {
    archive = folder->path() / "archive";
    if (!CopySource(source, archive)) {
      out.problem = "the archive cannot be copied for unar";
      return out;
    }
  }
  const fs::path unpacked = folder->path() / "unpacked";
  fs::create_directory(unpacked, ec);
  const std::uint64_t cap =
      std::min<std::uint64_t>(kBlockCeiling, kStuffItExpansion * SourceSize(source));
  // Quiet, no enclosing folder, forks as visible AppleDouble files, renamed
  // rather than asked about, and archives inside left for our own search.
  const ToolRun run = RunTool(
      unar, {"-q", "-D", "-r", "-nr", "-k", "visible", "-o", unpacked.string(), archive.string()},
      unpacked, ToolLimits{.bytes = cap});
  if (!run.started) {
    out.problem = "unar cannot be started";
    return out;
  }
  if (!run.stopped.empty()) {
    out.problem = "unar " + run.stopped;
    return out;
  }
  out = ReadUnpackedFolder(unpacked, cap);
  if (run.exitStatus != 0) {
    const std::string failed =
        "unar could not unpack all of it (exit status " + std::to_string(run.exitStatus) + ")";
    out.problem = out.problem.empty() ? failed : failed + "; " + out.problem;
  } else if (out.files.empty() && out.problem.empty()) {
    out.problem = "unar found nothing in it";
  }
  return out;
}

}  // namespace vexil
