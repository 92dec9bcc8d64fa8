/*
 * Turns stored bitmap rows into bottom-up DIB rows. The nine entry points only pick a Plan; Decode
 * does the work: it checks the sizes, reads the stored bytes, expands packed ones and hands the
 * finished block to the document. Packed rows of 1, 4 and 8 bits are expanded straight into the
 * output, while the other forms go through LayRows, which flips, converts and pads them. The
 * document's hDibBits is set only as the last step, so a failure at any point leaves it absent.
 */
#include "macmovie/bitd_decoders.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "bmp/dib.h"
#include "document/block.h"
#include "document/output_bound.h"
#include "document/reason.h"
#include "macmovie/packbits.h"
#include "macmovie/pixel_convert.h"

namespace vexil {

namespace {

// One output row from `avail` bytes of its stored row; returns the bytes
// written, the rest of the row is zeroed by the caller.
template <RowForm form>
std::size_t FillRow(const std::uint8_t* in, std::size_t avail, std::size_t units,
                    std::uint8_t* out) {
  // Here units counts bytes, in the other forms pixels.
  if constexpr (form == RowForm::Copy) {
    const std::size_t len = std::min(avail, units);
    if (len) std::memcpy(out, in, len);
    return len;
  } else if constexpr (form == RowForm::Xrgb) {
    // Only whole pixels are converted: 10 available bytes hold two 4-byte pixels, so 6 bytes are
    // written and the last 2 are ignored.
    const std::size_t pixels = std::min(avail / 4, units);
    ConvertXrgb(in, pixels, out);
    return 3 * pixels;
  } else {
    const std::size_t pixels = std::min(avail / 2, units);
    if constexpr (form == RowForm::Rgb555Fill)
      ConvertRgb555Fill(in, pixels, out);
    else
      ConvertRgb555Shift(in, pixels, out);
    return 3 * pixels;
  }
}

template <RowForm form>
void LayRowsOf(std::span<const std::uint8_t> stored, std::size_t rowBytes, std::size_t height,
               RowShape shape, std::uint8_t* out) {
  for (std::size_t i = 0; i < height; ++i) {
    // With 3 rows of 10 bytes, output row 0 reads from offset 20. If only 25 bytes are stored,
    // that row has 5 available; a row starting past the end has none and becomes all zeros.
    const std::size_t at = (height - 1 - i) * rowBytes;  // bottom row first
    const std::size_t avail = at < stored.size() ? std::min(rowBytes, stored.size() - at) : 0;
    std::uint8_t* row = out + i * shape.stride;
    const std::size_t written =
        avail ? FillRow<form>(stored.data() + at, avail, shape.units, row) : 0;
    // Covers the padding as well as missing pixels. It is needed because Decode obtains the output
    // block uninitialised.
    std::memset(row + written, 0, shape.stride - written);
  }
}

// What sets one decoder apart from another. For the 16- and 32-bit forms depth serves only the
// messages, as their output is 24 bits deep whatever it says; standardReading has no effect on raw
// data.
struct Plan {
  RowForm form;
  std::size_t depth;
  bool packed;
  bool standardReading;  // which PackBits reading a packed form uses
};

std::string SizeText(std::size_t width, std::size_t height, std::size_t depth) {
  return std::to_string(width) + " x " + std::to_string(height) + " at " + std::to_string(depth) +
         " bits";
}

std::int16_t Decode(ViewerDocument& doc, MovieFile& file, std::uint32_t n, const Plan& plan) {
  doc.hDibBits.Release();  // first, so that every failure leaves it absent
  if (doc.PicWidth < 0 || doc.PicHeight < 0 || doc.RowBytes < 0)
    return Fail(doc, Outcome::Refused,
                "the cast record gives a negative width, height or RowBytes");
  const auto width = static_cast<std::size_t>(doc.PicWidth);
  const auto height = static_cast<std::size_t>(doc.PicHeight);
  const auto rowBytes = static_cast<std::size_t>(doc.RowBytes);
  // With 16-bit fields these products stay far below 2^64.
  const std::size_t storedSize = rowBytes * height;
  const RowShape shape = ShapeOfRow(plan.form, width, plan.depth);
  const std::size_t outSize = shape.stride * height;
  // The stored size is capped for packed data because a block of that size may be obtained to
  // expand into. A raw picture's read is limited by the file's remaining bytes instead.
  if (outSize > kBlockCeiling || (plan.packed && storedSize > kBlockCeiling))
    return Fail(doc, Outcome::Refused,
                "a picture of " + SizeText(width, height, plan.depth) +
                    " is larger than any this program builds");

  // Never more than the file holds; raw forms use only the stored rows.
  std::uint64_t want = plan.packed ? n : std::min<std::uint64_t>(n, storedSize);
  want = std::min(want, file.Remaining());
  // What the stored bytes can produce bounds what is obtained for them.
  const std::size_t largest = std::max(outSize, plan.packed ? storedSize : 0);
  if (!WithinOutputBound(largest, want))
    return Fail(doc, Outcome::Refused,
                "a picture of " + SizeText(width, height, plan.depth) + " cannot come from " +
                    CountOf(want, "stored byte"));
  Block source = Block::Obtain(static_cast<std::size_t>(want), Fill::Uninitialised);
  if (!source) return Fail(doc, Outcome::NoMemory, "not enough memory for the picture");
  const std::size_t got = file.Read(source.bytes());
  // The view covers what was really read, which may be less than asked for, and it points into
  // source. For raw data the test below allows less than one row to be missing: of 3 rows of 10
  // bytes, 21 bytes pass and 20 are refused.
  std::span<const std::uint8_t> rows = source.bytes().first(got);
  // Raw rows cut off by the end of the file: a partial last row is padded
  // with zeros, anything shorter is refused.
  if (!plan.packed && outSize > 0 && got < storedSize &&
      storedSize - got >= std::max<std::size_t>(rowBytes, 1))
    return Fail(doc, Outcome::Damaged,
                "the picture's rows are cut off by the end of the file (" + std::to_string(got) +
                    " of " + CountOf(storedSize, "byte") + " are there)");

  if (plan.packed && plan.form == RowForm::Copy) {
    // Copied rows need no block of stored rows: the stream goes straight
    // into the output rows.
    Block out = Block::Obtain(outSize, Fill::Uninitialised);
    if (!out) return Fail(doc, Outcome::NoMemory, "not enough memory for the picture");
    // Stored and output row lengths are passed separately because they can differ in either
    // direction.
    const DibRows target{out.bytes(), rowBytes, height, shape.stride, shape.units};
    if (plan.standardReading)
      UnpackRowsStandard(rows, target);
    else
      UnpackRowsLongRuns(rows, target);
    doc.hDibBits = std::move(out);
    return 1;
  }

  Block unpacked;
  if (plan.packed) {
    unpacked = Block::Obtain(storedSize, Fill::Uninitialised);
    if (!unpacked) return Fail(doc, Outcome::NoMemory, "not enough memory for the picture");
    const std::size_t filled = plan.standardReading ? UnpackBitsStandard(rows, unpacked.bytes())
                                                    : UnpackBitsLongRuns(rows, unpacked.bytes());
    // A packed stream that ends early is not refused: if it fills 60 of 100 bytes, the other 40
    // become zeros rather than uninitialised memory.
    std::memset(unpacked.data() + filled, 0, storedSize - filled);
    source.Release();  // at most two blocks at once
    // Until this line rows still points into the released source, so nothing may read it in
    // between.
    rows = unpacked.bytes();
  }

  Block out = Block::Obtain(outSize, Fill::Uninitialised);
  if (!out) return Fail(doc, Outcome::NoMemory, "not enough memory for the picture");
  LayRows(plan.form, rows, rowBytes, height, shape, out.bytes());
  doc.hDibBits = std::move(out);
  return 1;
}

}  // namespace

RowShape ShapeOfRow(RowForm form, std::size_t width, std::size_t depth) {
  if (form == RowForm::Copy) {
    // The DIB row of the width; a wider stored row is cut to it.
    const auto stride = static_cast<std::size_t>(
        dib::RowSize(static_cast<std::int64_t>(width), static_cast<std::uint32_t>(depth)));
    // An 8-bit picture 10 wide has a stride of 12. A stored row of 14 bytes loses its last 2, one
    // of 12 is copied whole, pad bytes included, and one of 10 gets 2 zeros.
    return {stride, stride};
  }
  // Three pixels make 9 bytes, padded to a stride of 12; units stays at 3 pixels.
  return {static_cast<std::size_t>(dib::RowSize(static_cast<std::int64_t>(width), 24)), width};
}

// The size test divides rather than multiplies, so a huge height cannot overflow it. When out is
// too small the function returns without writing or reporting anything; Decode passes a block of
// exactly stride times height.
void LayRows(RowForm form, std::span<const std::uint8_t> stored, std::size_t rowBytes,
             std::size_t height, RowShape shape, std::span<std::uint8_t> out) {
  // Nothing is written outside out, nor past the end of any row.
  if (shape.stride != 0 && out.size() / shape.stride < height) return;
  // Keeps a row's pixels within its stride whatever shape the caller gives: a stride of 12 cuts 10
  // pixels to 4. Without it the count of bytes to zero in LayRowsOf could wrap below zero.
  shape.units = std::min(shape.units, form == RowForm::Copy ? shape.stride : shape.stride / 3);
  // The form is chosen once here, so the row loop is compiled for each form and does not test it
  // per row.
  switch (form) {
    case RowForm::Copy:
      return LayRowsOf<RowForm::Copy>(stored, rowBytes, height, shape, out.data());
    case RowForm::Rgb555Fill:
      return LayRowsOf<RowForm::Rgb555Fill>(stored, rowBytes, height, shape, out.data());
    case RowForm::Rgb555Shift:
      return LayRowsOf<RowForm::Rgb555Shift>(stored, rowBytes, height, shape, out.data());
    case RowForm::Xrgb:
      return LayRowsOf<RowForm::Xrgb>(stored, rowBytes, height, shape, out.data());
  }
}

std::int16_t Unpack1Raw(ViewerDocument& doc, MovieFile& file, std::uint32_t n) {
  return Decode(doc, file, n, {RowForm::Copy, 1, false, false});
}
// The packed 1- and 4-bit forms use the long-run PackBits reading.
std::int16_t Unpack1Packed(ViewerDocument& doc, MovieFile& file, std::uint32_t n) {
  return Decode(doc, file, n, {RowForm::Copy, 1, true, false});
}
std::int16_t Unpack4Packed(ViewerDocument& doc, MovieFile& file, std::uint32_t n) {
  return Decode(doc, file, n, {RowForm::Copy, 4, true, false});
}
std::int16_t Unpack8Raw(ViewerDocument& doc, MovieFile& file, std::uint32_t n) {
  return Decode(doc, file, n, {RowForm::Copy, 8, false, false});
}
// The only decoder that uses the standard PackBits reading.
std::int16_t Unpack8Packed(ViewerDocument& doc, MovieFile& file, std::uint32_t n) {
  return Decode(doc, file, n, {RowForm::Copy, 8, true, true});
}
// Raw 16-bit pixels are widened by filling, so a 5-bit 31 becomes 255 and 16 becomes 132.
std::int16_t Unpack16Raw(ViewerDocument& doc, MovieFile& file, std::uint32_t n) {
  return Decode(doc, file, n, {RowForm::Rgb555Fill, 16, false, false});
}
// Packed 16-bit pixels are only shifted, so 31 becomes 248 and 16 becomes 128; the same stored
// value therefore gives a slightly darker colour than in the raw form.
std::int16_t Unpack16Packed(ViewerDocument& doc, MovieFile& file, std::uint32_t n) {
  return Decode(doc, file, n, {RowForm::Rgb555Shift, 16, true, false});
}
std::int16_t Unpack32Raw(ViewerDocument& doc, MovieFile& file, std::uint32_t n) {
  return Decode(doc, file, n, {RowForm::Xrgb, 32, false, false});
}
// The stream is expanded into a block of whole stored rows first, since the pixels can be
// converted only once their bytes are unpacked.
std::int16_t Unpack32Packed(ViewerDocument& doc, MovieFile& file, std::uint32_t n) {
  return Decode(doc, file, n, {RowForm::Xrgb, 32, true, false});
}

}  // namespace vexil
