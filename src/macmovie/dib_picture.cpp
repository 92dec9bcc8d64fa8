/*
 * Builds the picture of one bitmap in a Macintosh resource fork: a header with its colour table,
 * then the pixel bits. The document carries the state between steps, so the cast record must be
 * read before the header is made, and the header must exist before a decoder runs. The open file
 * is shared too: the palette step may move its position, so the build seeks to the bitmap data
 * afterwards and leaves the file just past the length word for the decoder.
 */
#include "macmovie/dib_picture.h"

#include <array>
#include <cerrno>
#include <string>

#include "bmp/dib.h"
#include "document/byte_order.h"
#include "document/index_entry.h"
#include "document/reason.h"
#include "macmovie/cast_records.h"
#include "macmovie/mac_palettes.h"

namespace vexil {

namespace {

// Both the value required in the fork's first big-endian word (bytes 00 00 01 00) and the size of
// the buffer read to check it.
constexpr std::uint32_t kForkDataOffset = 256;

// The end of every build from the point where the picture is being
// replaced: a failed build leaves no header behind.
std::int16_t Finish(ViewerDocument& doc, std::int16_t result) {
  // Any other result passes through unchanged, so a decoder's return value can be wrapped
  // directly.
  if (result == 0) doc.hDibHeader.Release();
  return result;
}

}  // namespace

DecoderChoice ChooseDecoder(std::int16_t depth, std::uint32_t n, std::uint32_t size) {
  // A stored length below the unpacked size means packed data. With 10 bytes a row and 4 rows the
  // size is 40: n = 30 is packed, while n = 40 or 50 is raw at depths 1, 8 and 32. At depth 16, n
  // = 50 counts as packed.
  const bool shorter = n < size;
  switch (depth) {
    case 1:
      return {shorter ? Unpack1Packed : Unpack1Raw, {}};
    case 4:
      if (shorter) return {Unpack4Packed, {}};
      return {nullptr, kUncompressed4BitText};
    case 8:
      return {shorter ? Unpack8Packed : Unpack8Raw, {}};
    case 16:
      // Raw only at exactly the unpacked size; a longer stream is packed too.
      return {n == size ? Unpack16Raw : Unpack16Packed, {}};
    case 32:
      return {shorter ? Unpack32Packed : Unpack32Raw, {}};
    default:
      return {nullptr, kUnsupportedDepthText};
  }
}

std::int16_t MakeDIBHeader(ViewerDocument& doc, MovieFile& file) {
  // The old header goes first, so each failure exit below leaves hDibHeader absent.
  doc.hDibHeader.Release();
  const std::uint32_t entries = dib::ColourEntries(doc.PicDepth);
  // At depth 8 this is 40 + 4 x 256 = 1064 bytes. The zero fill matters: fields and colours that
  // are not written below must read as 0.
  Block header = Block::Obtain(dib::kInfoHeaderSize + dib::kRgbQuadSize * entries, Fill::Zero);
  if (!header) return Fail(doc, Outcome::NoMemory, "not enough memory for the picture's header");
  const std::span<std::uint8_t> h = header.bytes();
  WriteLE32(h, dib::kBiSize, dib::kInfoHeaderSize);
  // Sign-extended: a negative height stays negative.
  WriteLE32(h, dib::kBiWidth, static_cast<std::uint32_t>(std::int32_t{doc.PicWidth}));
  WriteLE32(h, dib::kBiHeight, static_cast<std::uint32_t>(std::int32_t{doc.PicHeight}));
  WriteLE16(h, dib::kBiPlanes, 1);
  // Depths 16 and 32 are declared as 24 bits, so their pixel rows must hold three bytes a pixel.
  WriteLE16(h, dib::kBiBitCount,
            static_cast<std::uint16_t>(doc.PicDepth <= 8 ? doc.PicDepth : std::int16_t{24}));
  // biCompression, biSizeImage, the resolutions and the colour counts stay 0.
  const ChosenPalette chosen =
      WriteChosenPalette(doc, file, MovieFormat::ResourceFork, kMacBuilderTables, h);
  if (chosen == ChosenPalette::Failed) return 0;
  // The movie's own rules apply only when no chosen palette has supplied the table.
  if (chosen == ChosenPalette::MovieChoice) switch (doc.PicDepth) {
      case 8:
        SetPalette256(doc, file, h);
        break;
      case 4:
        // The result is not needed: when ClutId is not 0 nothing is written and the sixteen
        // entries stay black.
        SetPalette16(doc, h);
        break;
      case 1:
        SetPaletteMono(doc, h);
        break;
      default:
        break;  // any table stays black
    }
  // Handed over only once complete, so the document does not hold a half-made header.
  doc.hDibHeader = std::move(header);
  return 1;
}

std::int16_t MakeDIBPicture(ViewerDocument& doc, const MovieSource& source, MessageSink& sink) {
  MovieFile file(source);
  // errno still belongs to the failed open here; a call placed in between could overwrite it.
  if (!file.is_open()) return Fail(doc, Outcome::CannotRead, OpenFailure(source, errno));
  return MakeDIBPicture(doc, file, sink);
}

std::int16_t MakeDIBPicture(ViewerDocument& doc, MovieFile& file, MessageSink& sink) {
  ClearReason(doc);
  std::array<std::uint8_t, kForkDataOffset> forkHeader{};
  // Four bytes are enough for the test, so a file shorter than the buffer can still pass. Failing
  // here returns without Finish, and the previous header is kept.
  if (!file.Seek(0) || file.Read(forkHeader) < 4 || ReadBE32(forkHeader, 0) != kForkDataOffset)
    return Fail(doc, Outcome::NotThisKind, "not a Director resource fork");

  std::optional<IndexEntry> entry;
  // The sign is tested before the cast, because -1 as a size_t would become a huge position.
  if (doc.CurIndex >= 0 && doc.CurIndex < doc.BitmapCount)
    entry = GetIndexEntry(doc.hBitmapIndex, static_cast<std::size_t>(doc.CurIndex));
  if (!entry) {
    Fail(doc, Outcome::Refused, "no bitmap at position " + std::to_string(doc.CurIndex));
    return Finish(doc, 0);
  }

  // Without a cast record the current picture stays as it was.
  if (!GetCastInfo(doc, doc.CurIndex))
    return Fail(doc, Outcome::Damaged, "the cast holds no whole bitmap record for this position");
  if (!MakeDIBHeader(doc, file)) return Finish(doc, 0);

  // A length that cannot be read whole ends the build.
  std::array<std::uint8_t, 4> length{};
  if (!file.Seek(entry->offset()) || file.Read(length) != length.size()) {
    Fail(doc, Outcome::Damaged,
         "the BITD data at byte " + std::to_string(entry->offset()) +
             " is cut off by the end of the file");
    return Finish(doc, 0);
  }
  const std::uint32_t n = ReadBE32(length, 0);
  // The product is taken as signed and then viewed as unsigned. A negative height therefore gives
  // a very large size, and nearly any n counts as shorter: 10 x -1 becomes 4294967286.
  const auto size = static_cast<std::uint32_t>(std::int32_t{doc.RowBytes} * doc.PicHeight);

  const DecoderChoice choice = ChooseDecoder(doc.PicDepth, n, size);
  // The sink gets the fixed text for the user, while the document keeps a separate reason that
  // names the depth.
  if (!choice.decoder) {
    sink.Show(choice.message, kMakeDIBPictureCaption, MessageStyle::Ok);
    Fail(doc, Outcome::Unsupported,
         doc.PicDepth == 4 ? "4-bit pictures stored uncompressed are not supported"
                           : "pictures of " + std::to_string(doc.PicDepth) +
                                 " bits are not supported (1, 4, 8, 16 and 32 are)");
    return Finish(doc, 0);
  }
  // The decoder goes on reading from the byte after the length word. If it returns 0, the header
  // made above is dropped again.
  return Finish(doc, choice.decoder(doc, file, n));
}

}  // namespace vexil
