// Turns the document's DIB picture (header block with colour table, bits
// block) into a QImage, the form Qt paints. Qt displays have no hardware
// palette, so every depth becomes 32-bit RGB.
#pragma once

#include <QImage>
#include <cstdint>
#include <optional>
#include <span>

namespace vexil::shell {

// The picture the header describes, or nothing when the header names a depth
// or compression that cannot be shown, or a size too large to hold. A
// picture of zero width or height gives a null QImage: nothing to draw.
//
// Rows are bottom-up for a positive biHeight and top-down for a negative one.
// Neither block is ever read beyond its end: pixels whose bytes the bits
// block does not hold, and colour-table entries the header block does not
// hold, are black. RLE8 and RLE4 pixels that the stream does not reach are
// black too.
//
// With alpha (a byte a pixel, top row first, straight, as the document's
// hDibAlpha holds it) of exactly width x height bytes, the image is ARGB32
// and drawn over what lies beneath it; other alpha is ignored.
std::optional<QImage> DibToImage(std::span<const std::uint8_t> header,
                                 std::span<const std::uint8_t> bits,
                                 std::span<const std::uint8_t> alpha = {});

}  // namespace vexil::shell
