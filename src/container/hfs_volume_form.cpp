/*
 * Opens an HFS volume and hands on its files with their forks as ranges of the volume. The master
 * block leads to the overflow records, those and the master block to the catalog, and the catalog
 * to each file's forks. A volume of another kind or without a reachable catalog yields no files,
 * while later trouble costs only the forks it touches. The first problem met is the one reported,
 * even beside files that were read.
 */
#include "container/hfs_volume_form.h"

#include <array>

#include "container/hfs_catalog.h"
#include "container/hfs_forks.h"
#include "container/hfs_master_block.h"
#include "document/movie_file.h"

namespace vexil {

namespace {

// `problem` must read on from the name, as in: the data fork of "Games/Intro" is missing some of
// its blocks.
std::string ForkProblem(const HfsCatalogFile& file, HfsFork fork, const std::string& problem) {
  return std::string(fork == HfsFork::Data ? "the data fork" : "the resource fork") + " of \"" +
         file.path + "\" " + problem;
}

}  // namespace

bool ProbeHfsVolume(std::span<const std::uint8_t> head, const MovieSource&) {
  return VolumeKindOf(head) != VolumeKind::None;
}

Unwrapped UnwrapHfsVolume(const MovieSource& source) {
  Unwrapped out;
  std::array<std::uint8_t, kMasterBlockOffset + kMasterBlockLength> start{};
  {
    MovieFile file(source);
    if (!file.is_open() || file.Read(start) != start.size()) {
      out.problem = "the volume is too short to hold its master directory block";
      return out;
    }
  }
  switch (VolumeKindOf(start)) {
    case VolumeKind::Hfs:
      break;
    case VolumeKind::HfsPlus:
      out.problem = "HFS Plus volumes are not supported";
      return out;
    case VolumeKind::Mfs:
      out.problem = "MFS volumes are not supported";
      return out;
    case VolumeKind::None:
      out.problem = "the volume has no HFS master directory block";
      return out;
  }
  const HfsMasterBlock mdb = ParseHfsMasterBlock(std::span(start).subspan(kMasterBlockOffset));
  HfsForkMap forks(source, mdb);
  // Must come before the other Locate calls, which look up the records it loads. Its failure is
  // only noted, since forks of up to three runs can still be found.
  std::string problem = forks.LoadOverflow();
  auto note = [&](const std::string& text) {
    if (problem.empty()) problem = text;
  };

  const HfsForkMap::Located catalogFile =
      forks.Locate(kCatalogFileId, HfsFork::Data, mdb.catalogFileExtents, mdb.catalogFileSize);
  if (!catalogFile.problem.empty()) {
    note("the catalog " + catalogFile.problem);
    out.problem = problem;
    return out;
  }
  HfsCatalog catalog = ReadHfsCatalog(forks.Source(catalogFile.pieces));
  if (!catalog.problem.empty()) note(catalog.problem);

  for (const HfsCatalogFile& file : catalog.files) {
    // With both lengths 0 there are no bytes to hand on, so the file is left out without a
    // problem.
    if (file.dataLength == 0 && file.resourceLength == 0) continue;
    const auto data = forks.Locate(file.id, HfsFork::Data, file.dataExtents, file.dataLength);
    const auto resource =
        forks.Locate(file.id, HfsFork::Resource, file.resourceExtents, file.resourceLength);
    if (!data.problem.empty()) note(ForkProblem(file, HfsFork::Data, data.problem));
    if (!resource.problem.empty()) note(ForkProblem(file, HfsFork::Resource, resource.problem));
    // A file keeps whichever fork can be read.
    if (data.pieces.empty() && resource.pieces.empty()) continue;
    // When only the resource fork was found, the data source is built from no pieces.
    WrappedFile wrapped{file.path, forks.Source(data.pieces), std::nullopt};
    if (!resource.pieces.empty()) wrapped.resource = forks.Source(resource.pieces);
    out.files.push_back(std::move(wrapped));
  }
  out.problem = std::move(problem);
  return out;
}

}  // namespace vexil
