/*
 * Reads a shape's fixed big-endian record into ShapeFacts, and draws such facts as a small SVG
 * document. The record yields colours as indices only, so a caller who wants true colours must
 * fill in the RGB value between the two steps; without it the drawing uses black.
 */
#include "members/shape_record.h"

#include <algorithm>
#include <cstdio>

#include "document/byte_order.h"

namespace vexil::members {

namespace {

std::string Colour(std::optional<std::uint32_t> rgb, std::uint32_t otherwise) {
  char text[8];
  // The mask keeps six hex digits, so "#", the digits and the closing zero fill the 8 bytes
  // exactly: 0xFF001122 gives "#001122".
  std::snprintf(text, sizeof text, "#%06x", rgb.value_or(otherwise) & 0xFFFFFFu);
  return text;
}

}  // namespace

std::string ShapeTypeName(std::uint16_t type) {
  switch (type) {
    case 1:
      return "rect";
    case 2:
      return "roundRect";
    case 3:
      return "oval";
    case 4:
      return "line";
    default:
      return "type " + std::to_string(type);
  }
}

bool ReadShapeRecord(std::span<const std::uint8_t> r, bool signedColours, ShapeFacts& s,
                     std::string& reason) {
  // This one test covers all the reads below, which go up to byte 16.
  if (r.size() < kShapeRecordSize) {
    reason = "its shape record of " + std::to_string(r.size()) + " bytes is cut short";
    return false;
  }
  s.shapeType = ReadBE16(r, 0);
  // Coordinates may be negative, so the 16 bits are read as signed: 0xFFF6 is -10.
  s.top = static_cast<std::int16_t>(ReadBE16(r, 2));
  s.left = static_cast<std::int16_t>(ReadBE16(r, 4));
  s.bottom = static_cast<std::int16_t>(ReadBE16(r, 6));
  s.right = static_cast<std::int16_t>(ReadBE16(r, 8));
  s.pattern = ReadBE16(r, 10);
  // The byte 0xFF becomes -1 when signed and 255 when not, so the caller must know which form its
  // record uses.
  s.foreColor = signedColours ? static_cast<std::int8_t>(r[12]) : r[12];
  s.backColor = signedColours ? static_cast<std::int8_t>(r[13]) : r[13];
  s.fill = r[14];
  s.lineSize = r[15];
  s.lineDirection = r[16];
  return true;
}

std::string ShapeSvg(const ShapeFacts& s) {
  // A rectangle with its edges swapped gets size 0 rather than a negative one.
  const int width = std::max(0, s.right - s.left);
  const int height = std::max(0, s.bottom - s.top);
  const std::string fore = Colour(s.foreRgb, 0x000000);
  const std::string fill = s.fill != 0 ? fore : "none";
  const double stroke = s.lineSize;
  const std::string w = std::to_string(width), h = std::to_string(height);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
  char shape[512];
  // SVG centres a stroke on the outline, so the shape is inset by half the stroke to stay within
  // the canvas. Width 100 with stroke 4 starts at 2 and is 96 wide; a stroke wider than the box
  // leaves 0.
  const double half = stroke / 2;
  const double iw = std::max(0.0, width - stroke), ih = std::max(0.0, height - stroke);
  const std::string paint = "fill=\"" + fill + "\" stroke=\"" + (stroke > 0 ? fore : "none") +
                            "\" stroke-width=\"" + std::to_string(s.lineSize) + "\"";
  switch (s.shapeType) {
    case 2:
      std::snprintf(shape, sizeof shape,
                    "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" %s/>\n", half,
                    half, iw, ih, std::min(width, height) / 4.0, paint.c_str());
      break;
    case 3:
      std::snprintf(shape, sizeof shape,
                    "  <ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" %s/>\n", width / 2.0,
                    height / 2.0, iw / 2, ih / 2, paint.c_str());
      break;
    case 4: {
      // Direction 6 runs from the bottom left up; the rest from the top left down.
      const bool up = s.lineDirection == 6;
      // A line size of 0 is still drawn 1 wide, as a line has no fill to show.
      std::snprintf(shape, sizeof shape,
                    "  <line x1=\"0\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"%s\" "
                    "stroke-width=\"%d\"/>\n",
                    up ? height : 0, width, up ? 0 : height, fore.c_str(),
                    std::max<int>(1, s.lineSize));
      break;
    }
    // Type 1 lands here, and so does any unknown type, drawn as a plain rectangle.
    default:
      std::snprintf(shape, sizeof shape,
                    "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" %s/>\n", half, half, iw,
                    ih, paint.c_str());
      break;
  }
  out += shape;
  out += "</svg>\n";
  return out;
}

}  // namespace vexil::members
