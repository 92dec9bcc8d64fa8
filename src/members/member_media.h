// Media members kept as another program's file inside the movie: where in
// the member's chunk that file starts and ends. Flash, flash components
// and vector shapes: "XMED" = u32 total, u32 1, u32 n, then n bytes of SWF.
// Fonts: the whole "XMED", a PFR starting "PFR1". Shockwave 3D: "3DEM",
// u32 total, u32 2, u32 n, then n bytes of W3D starting "IFX\0". PICT and
// OLE (a compound file) are their whole chunk.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "members/member_kind.h"

namespace vexil::members {

struct MediaCut {
  std::size_t offset = 0;
  std::size_t length = 0;
  std::string description;  // "SWF FWS v4 at XMED+12"
  std::string problem;      // why the bytes are not what the kind keeps
};

MediaCut CutXtraMedia(MemberKind kind, std::span<const std::uint8_t> xmed);

// Why a PICT or OLE chunk cannot be the file, or empty.
std::string CheckStoredMedia(MemberKind kind, std::span<const std::uint8_t> data);

}  // namespace vexil::members
