// A hybrid CD carries two file systems over the same sectors: an HFS volume
// (behind an Apple partition map) for Macintosh and ISO 9660 for everything
// else. Each side may hold files the other lacks; most files are on both.
#pragma once

#include <string>
#include <vector>

#include "container/container_form.h"

namespace vexil {

// A file found on one side of a disc, with the name of the form that found it.
struct DiscFile {
  WrappedFile file;
  std::string form;
};

// The Macintosh side's files, then those of the ISO side that it does not
// share: not the same path (letter case aside), not the same bytes (the
// same pieces of the disc, or the same size and first bytes), and not an
// empty ISO name standing for a Macintosh file whose fork only HFS can see.
std::vector<DiscFile> MergeHybridSides(std::vector<DiscFile> macSide,
                                       std::vector<DiscFile> isoSide);

}  // namespace vexil
