// What the status bar says of the picture pixel under the pointer: where it
// is, its palette index for pictures of 8 bits or fewer, its colour and its
// alpha.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>

namespace vexil::shell {

// The colour-table index of pixel (x, y) (from the top row) of an
// uncompressed DIB of 8 bits per pixel or fewer; nothing for other DIBs and
// for a pixel the blocks do not hold.
std::optional<int> DibPaletteIndex(std::span<const std::uint8_t> header,
                                   std::span<const std::uint8_t> bits, QPoint pixel);

// "x 12, y 4  ·  index 17  ·  RGB 255, 0, 128 (#FF0080)  ·  alpha 255"; the
// index part only where there is one.
QString PixelProbeText(QPoint pixel, std::optional<int> index, QRgb colour);

}  // namespace vexil::shell
