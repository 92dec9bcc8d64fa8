/*
 * Gathers what can be told about each bitmap position without building the picture. For movies
 * other than Rifx, Describe finds the index entry, has GetCastInfo load the position's cast record
 * into the document, copies those values out, and then looks at the stored bytes in the file. The
 * document's cast fields are thus shared working state, which CastValuesKept restores once the
 * describing is done. Rifx movies go to describers of their own. A missing chosen palette is added
 * last, for both kinds.
 */
#include "viewer/bitmap_listing.h"

#include <array>
#include <optional>
#include <string>

#include "bmp/dib.h"
#include "document/byte_order.h"
#include "document/index_entry.h"
#include "document/movie_file.h"
#include "macmovie/bitd_decoders.h"
#include "macmovie/cast_records.h"
#include "macmovie/dib_picture.h"
#include "macmovie/palette_choice.h"
#include "palettes/chosen_palette.h"
#include "riffmovie/rmmp_layout.h"
#include "rifxmovie/rifx_facts.h"
#include "viewer/movie_kind.h"

namespace vexil {

namespace {

// The cast values that describing a position overwrites, put back after.
class CastValuesKept {
 public:
  // Keeps a reference to the document, which must outlive this object.
  explicit CastValuesKept(ViewerDocument& doc)
      : doc_(doc),
        width_(doc.PicWidth),
        height_(doc.PicHeight),
        depth_(doc.PicDepth),
        rowBytes_(doc.RowBytes),
        clutId_(doc.ClutId) {}
  // Runs on every way out of the scope, so an exception while describing also puts the values
  // back.
  ~CastValuesKept() {
    doc_.PicWidth = width_;
    doc_.PicHeight = height_;
    doc_.PicDepth = depth_;
    doc_.RowBytes = rowBytes_;
    doc_.ClutId = clutId_;
  }
  // A copy would write the saved values back a second time, when it ends itself.
  CastValuesKept(const CastValuesKept&) = delete;
  CastValuesKept& operator=(const CastValuesKept&) = delete;

 private:
  ViewerDocument& doc_;
  std::int16_t width_, height_, depth_, rowBytes_, clutId_;
};

// The reader that loaded the movie: its found format, else the extension.
MovieFormat LoadedFormat(const ViewerDocument& doc) {
  // The result is never None: a movie without a found format becomes Riff or ResourceFork by its
  // extension.
  if (doc.Format != MovieFormat::None) return doc.Format;
  return IsRiffExtension(doc.FileExt) ? MovieFormat::Riff : MovieFormat::ResourceFork;
}

std::string ChosenPalette(const PaletteOverride& choice) {
  switch (choice.kind) {
    case PaletteOverride::Kind::BuiltIn:
      return choice.builtInName + " (chosen)";
    case PaletteOverride::Kind::MovieClut:
      return "CLUT " + std::to_string(choice.clutId) + " (chosen)";
    case PaletteOverride::Kind::OtherMovie:
      return "CLUT " + std::to_string(choice.clutId) + " of " + choice.otherMovie.path +
             " (chosen)";
    case PaletteOverride::Kind::MovieChoice:
      break;
  }
  return {};
}

// The movie palette whose ID answers ClutId, the last in index order.
std::optional<std::uint16_t> AnsweringPalette(const ViewerDocument& doc) {
  std::optional<std::uint16_t> found;
  // A negative count is raised to 0 before the cast, which would otherwise turn -1 into a huge
  // number of rounds.
  for (std::size_t n = 0; n < static_cast<std::size_t>(std::max<int>(doc.ClutCount, 0)); ++n) {
    const std::optional<IndexEntry> entry = GetIndexEntry(doc.hClutIndex, n);
    if (!entry) break;
    // The loop goes on after a match, so that a later entry with an answering ID replaces an
    // earlier one.
    if (AnswersClutId(entry->id(), doc.ClutId)) found = entry->id();
  }
  return found;
}

// The table the picture gets by the movie's rules (both kinds of movie
// choose alike; the two-entry tables differ in order).
std::string PaletteOf(const ViewerDocument& doc, bool riff) {
  // A chosen palette counts only for depths from 0 to 8. Pictures of 16 or 32 bits fall through to
  // "none" whatever was chosen.
  if (doc.PicDepth >= 0 && doc.PicDepth <= 8 &&
      doc.Palette.kind != PaletteOverride::Kind::MovieChoice)
    return ChosenPalette(doc.Palette);
  switch (doc.PicDepth) {
    case 1:
      return riff ? "mono (black, white)" : "mono (white, black)";
    case 4:
      // Only palette 0 has a table at this depth; a ClutId of 5 is reported as black.
      if (doc.ClutId == 0) return "16 colours";
      return "black (no 16-colour table for palette " + std::to_string(doc.ClutId) + ")";
    case 8:
      switch (ChoosePalette256(doc)) {
        case Palette256::GreyRamp:
          return "grey ramp";
        case Palette256::BuiltIn:
          return "system";
        case Palette256::MoviePalettes:
          // ChoosePalette256 only says that the movie's palettes are to be searched. The search
          // can still find nothing, and the picture is then reported as black.
          if (const std::optional<std::uint16_t> id = AnsweringPalette(doc))
            return "CLUT " + std::to_string(*id);
          return "black (no palette answers " + std::to_string(doc.ClutId) + ")";
      }
      break;
    default:
      break;
  }
  return "none";
}

std::string DecoderName(BitdDecoder decoder) {
  struct Named {
    BitdDecoder decoder;
    const char* name;
  };
  static constexpr Named kNames[] = {
      {Unpack1Raw, "raw 1-bit"},         {Unpack1Packed, "packed 1-bit"},
      {Unpack4Packed, "packed 4-bit"},   {Unpack8Raw, "raw 8-bit"},
      {Unpack8Packed, "packed 8-bit"},   {Unpack16Raw, "raw 16-bit"},
      {Unpack16Packed, "packed 16-bit"}, {Unpack32Raw, "raw 32-bit"},
      {Unpack32Packed, "packed 32-bit"}};
  // Decoders are told apart by comparing them with this table, so one that ChooseDecoder returns
  // without a row here is listed as "unknown".
  for (const Named& named : kNames)
    if (named.decoder == decoder) return named.name;
  return "unknown";
}

// Problems are worded for people, in English: they end up in diagnostics.
std::string DepthProblem(std::int16_t depth, std::string_view seedMessage) {
  // The message that came with the refusal is the only thing that tells this case from an
  // unsupported depth.
  if (seedMessage == kUncompressed4BitText) return "uncompressed 4-bit pictures are not supported";
  return "a depth of " + std::to_string(depth) + " bits is not supported (1, 4, 8, 16 and 32 are)";
}

// Reads the big-endian length in front of the bitmap and asks ChooseDecoder which decoder it calls
// for. The read also moves the file past the length, which the last check relies on.
void DescribeMacStorage(ViewerDocument& doc, MovieFile& file, BitmapFacts& facts) {
  std::array<std::uint8_t, 4> length{};
  if (!file.Seek(facts.offset) || file.Read(length) != length.size()) {
    facts.problem = "the bitmap's length lies beyond the end of the file";
    return;
  }
  const std::uint32_t n = ReadBE32(length, 0);
  facts.storedBytes = n;
  // Without a cast record the document's size and depth do not belong to this position, so no
  // decoder can be chosen from them. The stored length is still reported.
  if (!facts.hasCastRecord) return;
  // The size of the rows once unpacked: 64 row bytes by 100 rows give 6400. ChooseDecoder weighs
  // it with the stored length n.
  const auto size = static_cast<std::uint32_t>(std::int32_t{doc.RowBytes} * doc.PicHeight);
  const DecoderChoice choice = ChooseDecoder(doc.PicDepth, n, size);
  if (!choice.decoder) {
    facts.decoder = "none";
    facts.problem = DepthProblem(doc.PicDepth, choice.message);
    return;
  }
  facts.decoder = DecoderName(choice.decoder);
  if (n > file.Remaining())
    facts.problem = "the bitmap's " + std::to_string(n) + " bytes run past the end of the file";
}

std::string CompressionName(std::uint32_t compression) {
  switch (compression) {
    case dib::kBiRgb:
      return "stored DIB";
    case dib::kBiRle8:
      return "stored DIB, RLE8";
    case dib::kBiRle4:
      return "stored DIB, RLE4";
    case dib::kBiBitfields:
      return "stored DIB, bit fields";
    default:
      return "stored DIB, compression " + std::to_string(compression);
  }
}

void DescribeRiffStorage(MovieFile& file, BitmapFacts& facts) {
  std::array<std::uint8_t, rmmp::kChunkPrefix + dib::kInfoHeaderSize> head{};
  // One read takes in the chunk prefix and the picture header. A shorter read is still of use if
  // the prefix came through: the stored size is then reported before the chunk is refused.
  const std::size_t got = file.Seek(facts.offset) ? file.Read(head) : 0;
  if (got < rmmp::kChunkPrefix) {
    facts.problem = "the chunk's header lies beyond the end of the file";
    return;
  }
  const std::uint32_t dataSize = ReadLE32(head, 4);
  facts.storedBytes = dataSize;
  if (dataSize < rmmp::kRowsStart || got < head.size()) {
    facts.problem = "the chunk is too short to hold a picture header";
    return;
  }
  facts.decoder = CompressionName(ReadLE32(head, rmmp::kChunkPrefix + dib::kBiCompression));
  // The 8 bytes before the data count too, and the sum is made in 64 bits so that a size near 4
  // GiB cannot wrap. At offset 1000 of a 5000-byte file, 3992 data bytes fit and 3993 do not. The
  // min keeps an offset past the end from wrapping the subtraction.
  if (std::uint64_t{dataSize} + 8 >
      file.Size() - std::min<std::uint64_t>(facts.offset, file.Size()))
    facts.problem =
        "the chunk's " + std::to_string(dataSize) + " bytes run past the end of the file";
}

BitmapFacts Describe(ViewerDocument& doc, MovieFile& file, int position) {
  BitmapFacts facts;
  facts.position = position;
  const std::optional<IndexEntry> entry =
      GetIndexEntry(doc.hBitmapIndex, static_cast<std::size_t>(position));
  if (!entry) {
    facts.problem = "the bitmap index has no entry for this position";
    return facts;
  }
  facts.id = entry->id();
  facts.offset = entry->offset();
  // This call does more than answer: it loads the position's cast values into doc, and the copies
  // below, PaletteOf and DescribeMacStorage read them from there. It must come before all three.
  facts.hasCastRecord = GetCastInfo(doc, static_cast<std::int16_t>(position)) != 0;
  const MovieFormat format = LoadedFormat(doc);
  const bool riff = format == MovieFormat::Riff;
  if (facts.hasCastRecord) {
    facts.width = doc.PicWidth;
    facts.height = doc.PicHeight;
    facts.rowBytes = doc.RowBytes;
    facts.depth = doc.PicDepth;
    facts.clutId = doc.ClutId;
    facts.palette = PaletteOf(doc, riff);
  }
  // Tested only after the cast facts are filled in, so they are listed even when the file cannot
  // be opened.
  if (!file.is_open()) {
    facts.problem = "the movie file cannot be opened";
    return facts;
  }
  switch (format) {
    case MovieFormat::Riff:
      DescribeRiffStorage(file, facts);
      break;
    case MovieFormat::ResourceFork:
      DescribeMacStorage(doc, file, facts);
      break;
    case MovieFormat::None:
    case MovieFormat::Rifx:
      break;  // no reader of these keeps bitmaps yet
  }
  // A problem found in the storage is kept, since it was set first.
  if (!facts.hasCastRecord && facts.problem.empty())
    facts.problem = "the cast holds no whole bitmap record for this position";
  return facts;
}

// A chosen palette that the movie lacks is the problem of every picture it
// would colour, unless the picture has a problem of its own.
void AddPaletteProblem(BitmapFacts& facts, const std::string& missing) {
  // Deeper pictures take no colours from a palette, so a missing one does not stop them.
  if (!missing.empty() && facts.hasCastRecord && facts.problem.empty() && facts.depth <= 8)
    facts.problem = missing;
}

}  // namespace

std::vector<BitmapFacts> DescribeBitmaps(ViewerDocument& doc) {
  std::vector<BitmapFacts> all;
  if (doc.Format == MovieFormat::Rifx) {
    all = DescribeRifxBitmaps(doc);
  } else {
    // One guard and one open file serve all positions; the values go back when this block ends,
    // after the last position.
    const CastValuesKept kept(doc);
    MovieFile file(doc.Source);
    all.reserve(static_cast<std::size_t>(std::max<int>(doc.BitmapCount, 0)));
    for (int position = 0; position < doc.BitmapCount; ++position)
      all.push_back(Describe(doc, file, position));
  }
  // Looked up once for the whole movie; an empty string means that no chosen palette is missing.
  const std::string missing = MissingMoviePalette(doc);
  for (BitmapFacts& facts : all) AddPaletteProblem(facts, missing);
  return all;
}

MovieFacts DescribeMovie(const ViewerDocument& doc) {
  // Other kinds of movie, and a Rifx movie whose facts cannot be had, give default facts.
  if (doc.Format == MovieFormat::Rifx)
    if (std::optional<MovieFacts> facts = DescribeRifxMovie(doc)) return *facts;
  return {};
}

BitmapFacts DescribeBitmap(ViewerDocument& doc, int position) {
  BitmapFacts facts;
  facts.position = position;
  if (doc.Format == MovieFormat::Rifx) {
    // When nothing is found, the facts carry the position alone, without a problem from the
    // describer.
    if (std::optional<BitmapFacts> found = DescribeRifxBitmap(doc, position)) facts = *found;
  } else {
    const CastValuesKept kept(doc);
    MovieFile file(doc.Source);
    facts = Describe(doc, file, position);
  }
  AddPaletteProblem(facts, MissingMoviePalette(doc));
  return facts;
}

}  // namespace vexil
