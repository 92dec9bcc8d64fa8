// PNG files of built pictures, through libpng: pictures of 8 bits or fewer
// as palette images with their exact colour table, others as RGB; a chosen
// colour made transparent through the palette's alpha table or an alpha
// channel.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "export/dib_pixels.h"
#include "export/export_options.h"

namespace vexil {

// The pixels as RGBA rows (4 bytes a pixel, top row first), with their own
// alpha where given (width x height bytes) and the chosen colour cleared.
std::vector<std::uint8_t> RgbaRows(const DibPixels& pixels, std::span<const std::uint8_t> alpha,
                                   const std::optional<Transparency>& transparency);

// The bytes of a PNG file of the pixels; false with a reason when libpng
// refuses them. A picture with its own alpha (width x height bytes, top row
// first, straight) becomes RGBA whatever its depth; a chosen transparent
// colour then clears its pixels too.
bool EncodePng(const DibPixels& pixels, const std::optional<Transparency>& transparency,
               std::vector<std::uint8_t>& file, std::string& reason,
               std::span<const std::uint8_t> alpha = {});

}  // namespace vexil
