// One cast member of a kind beyond bitmaps, sounds and palettes, as its
// movie's reader finds it: where it stands, what it keeps, and what an
// export writes of it. One list of these feeds the exporter's files, its
// --list, --json and --index, and the viewer, so that they cannot disagree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "members/member_kind.h"
#include "text/rich_text.h"

namespace vexil::members {

// Shapes (type 8): the record's numbers as stored.
struct ShapeFacts {
  std::uint16_t shapeType = 0;  // 1 rect, 2 roundRect, 3 oval, 4 line
  std::int16_t top = 0, left = 0, bottom = 0, right = 0;
  std::uint16_t pattern = 0;
  int foreColor = 0, backColor = 0;  // palette indices
  std::uint8_t fill = 0;
  std::uint8_t lineSize = 0;
  std::uint8_t lineDirection = 0;
  // The colours the indices give in the movie's palette (0xRRGGBB), when
  // the palette is known.
  std::optional<std::uint32_t> foreRgb, backRgb;
};

// "rect", "roundRect", "oval", "line", or "type N".
std::string ShapeTypeName(std::uint16_t type);

// One sprite a film loop's frame shows.
struct LoopSprite {
  int channel = 0;  // sprite channel, counted from 1
  int library = 0;  // as stored: -1 the loop's own library
  int member = 0;
};

// Film loops (type 2): the rect and flags of the record, the score walked.
struct FilmLoopFacts {
  std::int16_t top = 0, left = 0, bottom = 0, right = 0;
  std::uint32_t flags = 0;
  std::string format;  // "d4", "d5", "d6"
  std::uint32_t headerFrames = 0;
  std::uint16_t spriteSize = 0;
  std::uint16_t channels = 0;
  bool consumed = false;  // the walk ended exactly where the frame data does
  std::vector<std::vector<LoopSprite>> frames;
};

// Linked media (QuickTime, a linked movie): the path as stored.
struct LinkedFacts {
  std::string folder;
  std::string file;
};

struct CastMember {
  int library = 1;  // counted from 1
  std::string libraryName;
  std::uint16_t member = 0;
  MemberKind kind = MemberKind::Field;
  std::string type;  // the cast's own word for it: "field", "xtra:text"
  std::string name;  // UTF-8
  // What the member keeps, for people: "text 31 bytes, 11 runs", "source 38
  // bytes", "compiled only", "linked".
  std::string kept;
  std::string encoding;  // of its text, when it has one
  std::string notes;
  // Why it cannot be read. `damaged`: the movie's bytes are at fault
  // (exit 1); otherwise the member merely holds nothing to write.
  std::string problem;
  bool damaged = false;

  // Fields, buttons, the Text Xtra, rich text, scripts: UTF-8, LF line ends.
  std::optional<text::RichText> text;
  std::string scriptType;  // "score", "movie", "parent", or "type N"
  // Media as stored (SWF, PFR, W3D, PICT, OLE).
  std::vector<std::uint8_t> media;
  std::optional<ShapeFacts> shape;
  std::optional<FilmLoopFacts> filmLoop;
  std::optional<LinkedFacts> linked;

  const KindRow& row() const { return RowOf(kind); }
  // Whether an export writes a file of it (with .rtf beside a text's .txt).
  bool writesFile() const;
};

// The member cannot be read because the movie's bytes are at fault.
inline void MarkDamaged(CastMember& m, std::string reason) {
  m.problem = std::move(reason);
  m.damaged = true;
}

struct MovieMembers {
  std::vector<CastMember> members;  // ascending library and member number
  std::string encoding;             // the movie's text encoding label
  std::vector<std::string> warnings;
};

}  // namespace vexil::members
