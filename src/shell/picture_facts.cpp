#include "shell/picture_facts.h"

#include <QStringList>
#include <array>
#include <utility>

#include "document/byte_order.h"
#include "document/index_entry.h"
#include "document/movie_file.h"
#include "macmovie/dib_picture.h"
#include "macmovie/palette_choice.h"
#include "riffmovie/rmmp_layout.h"

namespace vexil::shell {

namespace {

std::string DecoderName(BitdDecoder decoder) {
  static const std::array<std::pair<BitdDecoder, const char*>, 9> kNames{{
      {Unpack1Raw, "raw 1-bit"},
      {Unpack1Packed, "packed 1-bit"},
      {Unpack4Packed, "packed 4-bit"},
      {Unpack8Raw, "raw 8-bit"},
      {Unpack8Packed, "packed 8-bit"},
      {Unpack16Raw, "raw 16-bit"},
      {Unpack16Packed, "packed 16-bit"},
      {Unpack32Raw, "raw 32-bit"},
      {Unpack32Packed, "packed 32-bit"},
  }};
  for (const auto& [known, name] : kNames)
    if (known == decoder) return name;
  return "unknown";
}

// The ID of the movie palette a 256-colour picture takes: the last whose ID
// answers ClutId, as the builders choose.
std::optional<std::uint16_t> AnsweringClut(const ViewerDocument& doc) {
  std::optional<std::uint16_t> found;
  for (int n = 0; n < doc.ClutCount; ++n)
    if (const auto entry = GetIndexEntry(doc.hClutIndex, static_cast<std::size_t>(n)))
      if (AnswersClutId(entry->id(), doc.ClutId)) found = entry->id();
  return found;
}

std::string PaletteName(const ViewerDocument& doc) {
  if (doc.PicDepth > 8) return "none";
  switch (doc.Palette.kind) {
    case PaletteOverride::Kind::BuiltIn:
      return doc.Palette.builtInName + " (chosen)";
    case PaletteOverride::Kind::MovieClut:
      return "CLUT " + std::to_string(doc.Palette.clutId) + " (chosen)";
    case PaletteOverride::Kind::OtherMovie:
      return "CLUT " + std::to_string(doc.Palette.clutId) + " of " + doc.Palette.otherMovie.path;
    case PaletteOverride::Kind::MovieChoice:
      break;
  }
  if (doc.PicDepth == 1) return "black and white";
  if (doc.PicDepth == 4) return doc.ClutId == 0 ? "fixed 16 colours" : "none (all black)";
  switch (ChoosePalette256(doc)) {
    case Palette256::GreyRamp:
      return "grey ramp";
    case Palette256::BuiltIn:
      return "system";
    case Palette256::MoviePalettes:
      if (const auto id = AnsweringClut(doc)) return "CLUT " + std::to_string(*id);
      return "no CLUT answers " + std::to_string(doc.ClutId) + " (all black)";
  }
  return "unknown";
}

// The stored length and decoder of a resource-fork bitmap: the BITD's
// 4-byte length before its bytes, and the decoder that length picks.
void ForkStorage(const ViewerDocument& doc, MovieFile& file, BitmapFacts& facts) {
  std::array<std::uint8_t, 4> length{};
  if (!file.Seek(facts.offset) || file.Read(length) != length.size()) {
    facts.problem = "the stored bitmap lies beyond the end of the file";
    return;
  }
  facts.storedBytes = ReadBE32(length, 0);
  const auto size = static_cast<std::uint32_t>(std::int32_t{doc.RowBytes} * doc.PicHeight);
  const DecoderChoice choice =
      ChooseDecoder(doc.PicDepth, static_cast<std::uint32_t>(facts.storedBytes), size);
  if (choice.decoder)
    facts.decoder = DecoderName(choice.decoder);
  else
    facts.problem = "no decoder for this depth and length";
}

// A RIFF bitmap is a stored DIB: the chunk's data size, and its compression.
void RiffStorage(MovieFile& file, BitmapFacts& facts) {
  std::array<std::uint8_t, rmmp::kChunkPrefix + 20> prefix{};
  if (!file.Seek(facts.offset) || file.Read(prefix) != prefix.size()) {
    facts.problem = "the stored bitmap lies beyond the end of the file";
    return;
  }
  facts.storedBytes = ReadLE32(prefix, 4);
  const std::uint32_t compression = ReadLE32(prefix, rmmp::kChunkPrefix + 16);
  facts.decoder = compression == 0   ? "stored DIB"
                  : compression == 1 ? "stored DIB, RLE8"
                  : compression == 2 ? "stored DIB, RLE4"
                                     : "stored DIB, compression " + std::to_string(compression);
}

}  // namespace

BitmapFacts FactsOfPosition(const ViewerDocument& doc, int position) {
  BitmapFacts facts;
  facts.position = position;
  const std::optional<IndexEntry> entry =
      position >= 0 && position < doc.BitmapCount
          ? GetIndexEntry(doc.hBitmapIndex, static_cast<std::size_t>(position))
          : std::nullopt;
  if (!entry) {
    facts.problem = "the end position names no bitmap";
    return facts;
  }
  facts.id = entry->id();
  facts.offset = entry->offset();
  facts.hasCastRecord = position < doc.CastBitmapCount;
  facts.width = doc.PicWidth;
  facts.height = doc.PicHeight;
  facts.rowBytes = doc.RowBytes;
  facts.depth = doc.PicDepth;
  facts.clutId = doc.ClutId;
  facts.palette = PaletteName(doc);
  MovieFile file(doc.Source);
  if (!file.is_open()) {
    facts.problem = "the movie cannot be read";
    return facts;
  }
  if (doc.Format == MovieFormat::Riff)
    RiffStorage(file, facts);
  else
    ForkStorage(doc, file, facts);
  return facts;
}

QString FactsText(const BitmapFacts& facts) {
  QStringList lines;
  const auto add = [&](const char* name, const QString& value) {
    lines << QStringLiteral("%1: %2").arg(QString::fromLatin1(name), value);
  };
  add("Position", QString::number(facts.position));
  if (!facts.problem.empty() && facts.offset == 0 && facts.id == 0) {
    add("Problem", QString::fromStdString(facts.problem));
    return lines.join('\n');
  }
  add("ID", QString::number(facts.id));
  add("Offset", QString::number(facts.offset));
  add("Size", QStringLiteral("%1 x %2").arg(facts.width).arg(facts.height));
  add("Depth", QStringLiteral("%1 bit").arg(facts.depth));
  add("RowBytes", QString::number(facts.rowBytes));
  add("ClutId", QString::number(facts.clutId));
  add("Palette", QString::fromStdString(facts.palette));
  add("Decoder", QString::fromStdString(facts.decoder.empty() ? "none" : facts.decoder));
  add("Stored bytes", QString::number(facts.storedBytes));
  if (!facts.problem.empty()) add("Problem", QString::fromStdString(facts.problem));
  return lines.join('\n');
}

}  // namespace vexil::shell
