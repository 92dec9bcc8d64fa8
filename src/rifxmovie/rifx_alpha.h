// The alpha of Director 6-10 pictures: a member's ALFA chunk, 8 bits a pixel
// in rows of an even count of bytes, stored raw or PackBits-packed like the
// picture rows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "document/movie_file.h"
#include "document/viewer_document.h"
#include "rifxmovie/rifx_cast.h"

namespace vexil::rifx {

// The row length of the member's ALFA rows: its width, made even.
std::uint32_t AlfaRowBytes(const BitmapMember& m);

// The alpha of every pixel, top row first (width x height bytes); false
// with a reason when the stored bytes do not give the rows whole.
bool UnpackAlfa(const BitmapMember& m, std::span<const std::uint8_t> stored,
                std::vector<std::uint8_t>& alpha, std::string& reason);

// Gives the built picture its alpha by the member's use-alpha flag: its ALFA
// chunk when that holds bytes, else the A plane of its 32-bit rows (aPlane,
// width x height bytes, top row first, empty when there is none); without
// the flag the picture stays opaque. False with a reason when the ALFA
// chunk cannot be read or unpacked.
bool SetMemberAlpha(ViewerDocument& doc, MovieFile& file, const CastLibrary& lib,
                    const BitmapMember& m, std::vector<std::uint8_t>&& aPlane, std::string& reason);

}  // namespace vexil::rifx
