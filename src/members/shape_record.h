// Shape members (type 8): the record (u16 shape type, rect top, left,
// bottom, right, u16 pattern, u8 fore and back colour, u8 fill, line size
// and line direction; Director 3 keeps the colours signed), and the shape
// drawn as SVG at its size in its colours.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "members/cast_member.h"

namespace vexil::members {

inline constexpr std::size_t kShapeRecordSize = 17;

// False with a reason when the record is shorter than its fields.
bool ReadShapeRecord(std::span<const std::uint8_t> record, bool signedColours, ShapeFacts& shape,
                     std::string& reason);

// The SVG document of the shape. The stroke is the line size as stored
// and a rounded rectangle's corners have a quarter of its shorter side as
// radius: neither is known from the files. Colours not resolved through a
// palette are drawn black (fore) and white (back).
std::string ShapeSvg(const ShapeFacts& shape);

}  // namespace vexil::members
