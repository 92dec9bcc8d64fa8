/*
 * Puts one cast member into words: a short label, the fonts its text names, and a block of plain
 * lines with its facts. MemberFactsText builds the block from top to bottom, takes its font line
 * from MemberFontNames and hands shapes and film loops to helpers that append to the same list.
 * Optional parts are tested before they are read, so a member without them just has fewer lines.
 * Nothing is kept between calls.
 */
#include "shell/member_facts_text.h"

#include <QStringList>

namespace vexil::shell {

namespace {

QString Utf8(const std::string& text) {
  return QString::fromStdString(text);
}

// The index, then the RGB value when there is one. The mask keeps the low 24 bits so that the hex
// is six digits: index 5 with 0x00FF8000 reads "5 (#ff8000)".
QString Colour(int index, const std::optional<std::uint32_t>& rgb) {
  QString text = QString::number(index);
  if (rgb) text += QStringLiteral(" (#%1)").arg(*rgb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
  return text;
}

void AddShape(const members::ShapeFacts& s, QStringList& lines) {
  // The size is worked out from the edges: left 10, top 20, right 110, bottom 70 reads "100 x 50
  // at left 10, top 20".
  lines << QStringLiteral("Shape: %1, %2 x %3 at left %4, top %5")
               .arg(Utf8(members::ShapeTypeName(s.shapeType)))
               .arg(s.right - s.left)
               .arg(s.bottom - s.top)
               .arg(s.left)
               .arg(s.top);
  // One arg call fills %1 to %3 together; the pattern then takes %4, the lowest marker left.
  lines << QStringLiteral("Fore colour %1, back colour %2, %3, pattern %4")
               .arg(Colour(s.foreColor, s.foreRgb), Colour(s.backColor, s.backRgb),
                    s.fill != 0 ? QStringLiteral("filled") : QStringLiteral("not filled"))
               .arg(s.pattern);
  lines << QStringLiteral("Line size %1, line direction %2").arg(s.lineSize).arg(s.lineDirection);
}

void AddFilmLoop(const members::FilmLoopFacts& f, QStringList& lines) {
  // The number of frames held stands beside the number the header claims, so a difference between
  // the two shows.
  lines << QStringLiteral("Film loop: %1 frames (%2 in its header), %3 score, %4 channels")
               .arg(f.frames.size())
               .arg(f.headerFrames)
               .arg(Utf8(f.format))
               .arg(f.channels);
  lines << QStringLiteral("Rect left %1, top %2, right %3, bottom %4; flags %5")
               .arg(f.left)
               .arg(f.top)
               .arg(f.right)
               .arg(f.bottom)
               .arg(f.flags);
  // The first frames show what the loop is made of; a long loop's every
  // frame would bury the facts above.
  constexpr std::size_t kFramesListed = 24;
  // The text counts frames from 1. Of 30 frames, 1 to 24 are listed and the line after the loop
  // says 6 more; with 24 or fewer that line is left out.
  for (std::size_t i = 0; i < f.frames.size() && i < kFramesListed; ++i) {
    QStringList sprites;
    // A negative library number is written as "own": channel 3 with library -1 and member 7 reads
    // "channel 3: own:7".
    for (const members::LoopSprite& s : f.frames[i])
      sprites << QStringLiteral("channel %1: %2:%3")
                     .arg(s.channel)
                     .arg(s.library < 0 ? QStringLiteral("own") : QString::number(s.library))
                     .arg(s.member);
    lines << QStringLiteral("Frame %1: %2")
                 .arg(i + 1)
                 .arg(sprites.isEmpty() ? QStringLiteral("nothing")
                                        : sprites.join(QStringLiteral(", ")));
  }
  if (f.frames.size() > kFramesListed)
    lines << QStringLiteral("(%1 more frames)").arg(f.frames.size() - kFramesListed);
}

}  // namespace

QString MemberLabel(const members::CastMember& member) {
  QString label = QStringLiteral("%1:%2").arg(member.library).arg(member.member);
  if (!member.name.empty()) label += QStringLiteral("  ") + Utf8(member.name);
  label += QStringLiteral(" (%1)").arg(Utf8(member.type));
  // Most fields and buttons have no name: their first words tell them apart.
  if (member.name.empty() && member.text) {
    constexpr int kShownCharacters = 40;
    // Only the first line is taken, with its runs of white space made single spaces. Over 40
    // characters it is cut to 40 and an ellipsis added. An empty first line adds nothing, even
    // when later lines hold words.
    const QString first = Utf8(member.text->plain()).section(QLatin1Char('\n'), 0, 0).simplified();
    if (!first.isEmpty())
      label +=
          QStringLiteral("  ") +
          (first.size() > kShownCharacters ? first.left(kShownCharacters) + QChar(0x2026) : first);
  }
  return label;
}

// Fonts used by spans come before those found only in the font table. Spans in Geneva, Times,
// Geneva with a table of Times, Chicago give Geneva, Times, Chicago.
QStringList MemberFontNames(const members::CastMember& member) {
  QStringList names;
  if (!member.text) return names;
  for (const text::TextSpan& span : member.text->spans)
    if (span.style && !span.style->font.empty() && !names.contains(Utf8(span.style->font)))
      names << Utf8(span.style->font);
  for (const std::string& font : member.text->fonts)
    if (!font.empty() && !names.contains(Utf8(font))) names << Utf8(font);
  return names;
}

QString MemberFactsText(const members::CastMember& member) {
  QStringList lines;
  QString head = QStringLiteral("Member %1 of cast %2").arg(member.member).arg(member.library);
  if (!member.libraryName.empty()) head += QStringLiteral(" (%1)").arg(Utf8(member.libraryName));
  lines << head;
  const QString kind = Utf8(std::string(member.row().name));
  // The member's type follows in brackets only when it differs from the row's name, so the same
  // word does not stand twice.
  lines << (kind == Utf8(member.type)
                ? QStringLiteral("Kind: %1").arg(kind)
                : QStringLiteral("Kind: %1 (%2)").arg(kind, Utf8(member.type)));
  if (!member.name.empty()) lines << QStringLiteral("Name: %1").arg(Utf8(member.name));
  if (!member.kept.empty()) lines << QStringLiteral("Kept: %1").arg(Utf8(member.kept));
  if (!member.scriptType.empty())
    lines << QStringLiteral("Script type: %1").arg(Utf8(member.scriptType));
  if (!member.encoding.empty()) lines << QStringLiteral("Encoding: %1").arg(Utf8(member.encoding));
  const QStringList fonts = MemberFontNames(member);
  if (!fonts.isEmpty()) lines << QStringLiteral("Fonts: %1").arg(fonts.join(QStringLiteral(", ")));
  if (!member.media.empty())
    lines << QStringLiteral("Stored file: %1 bytes (%2)")
                 .arg(member.media.size())
                 .arg(Utf8(std::string(member.row().extension)));
  if (member.shape) AddShape(*member.shape, lines);
  if (member.filmLoop) AddFilmLoop(*member.filmLoop, lines);
  if (member.linked) {
    lines << QStringLiteral("Linked file: %1").arg(Utf8(member.linked->file));
    if (!member.linked->folder.empty())
      lines << QStringLiteral("In folder: %1").arg(Utf8(member.linked->folder));
  }
  if (!member.notes.empty()) lines << QStringLiteral("Notes: %1").arg(Utf8(member.notes));
  // One problem text has two possible openings: damaged says the member could not be read,
  // otherwise the line says nothing was kept of it.
  if (!member.problem.empty())
    lines << (member.damaged ? QStringLiteral("Cannot be read: %1")
                             : QStringLiteral("Nothing kept: %1"))
                 .arg(Utf8(member.problem));
  return lines.join(QLatin1Char('\n'));
}

}  // namespace vexil::shell
