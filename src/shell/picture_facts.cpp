/*
 * Caches the facts of a whole movie and turns one bitmap's facts into the panel's lines. Of goes
 * through All, which describes every position again only when the cache is empty or the document's
 * palette choice differs from the one it was made with. Nothing here notices a change of movie, so
 * Forget must be called then, or the old facts stay in use.
 */
#include "shell/picture_facts.h"

#include <QStringList>

#include "shell/people_words.h"
#include "viewer/bitmap_listing.h"

namespace vexil::shell {

// The returned reference lasts until Forget is called or a new description replaces the vector.
const std::vector<BitmapFacts>& MovieFacts::All(ViewerDocument& doc) {
  if (!all_ || palette_ != doc.Palette) {
    all_ = DescribeBitmaps(doc);
    palette_ = doc.Palette;
  }
  return *all_;
}

BitmapFacts MovieFacts::Of(ViewerDocument& doc, int position) {
  All(doc);
  if (position >= 0 && static_cast<std::size_t>(position) < all_->size())
    return (*all_)[static_cast<std::size_t>(position)];
  BitmapFacts none;
  none.position = position;
  none.problem = "this position names no bitmap";
  return none;
}

QString FactsText(const BitmapFacts& facts, const QString& exportName) {
  QStringList lines;
  const auto add = [&](const char* name, const QString& value) {
    // Both arguments go in at once, so a "%1" inside a member name stays as it is.
    lines << QStringLiteral("%1: %2").arg(QString::fromLatin1(name), value);
  };
  const auto text = [](const std::string& value) { return QString::fromStdString(value); };
  add("Position", QString::number(facts.position + 1));
  // A problem with both offset and id at zero ends the text after two lines. With either one set,
  // the other facts are listed and the problem comes last.
  if (!facts.problem.empty() && facts.offset == 0 && facts.id == 0) {
    add("Problem", text(facts.problem));
    return lines.join('\n');
  }
  // Tests whether a library is present, not its number, so a library 0 would still count.
  if (facts.castLibrary) {
    add("Library",
        facts.castLibraryName.empty()
            ? QString::number(*facts.castLibrary)
            : QStringLiteral("%1 %2").arg(*facts.castLibrary).arg(text(facts.castLibraryName)));
    add("Member", facts.memberName.empty()
                      ? QString::number(facts.id)
                      : QStringLiteral("%1 \"%2\"").arg(facts.id).arg(text(facts.memberName)));
  } else {
    add("ID", QString::number(facts.id));
  }
  if (facts.chunk) add("Chunk", QString::number(*facts.chunk));
  add("Offset", QString::number(facts.offset));
  add("Size", QStringLiteral("%1 x %2").arg(facts.width).arg(facts.height));
  add("Depth", QStringLiteral("%1 bit").arg(facts.depth));
  add("RowBytes", QString::number(facts.rowBytes));
  add("ClutId", QString::number(facts.clutId));
  add("Palette", PaletteWords(facts.palette));
  add("Decoder", text(facts.decoder.empty() ? "none" : facts.decoder));
  add("Stored bytes", QString::number(facts.storedBytes));
  if (facts.castLibrary)
    add("Registration", QStringLiteral("%1, %2").arg(facts.regX).arg(facts.regY));
  // What Director 6 and later members say of their colours and pixels.
  if (!facts.paletteRef.empty()) add("Palette member", text(facts.paletteRef));
  if (!facts.alpha.empty()) add("Alpha", text(facts.alpha));
  if (!facts.pixels.empty()) add("Pixels from", text(facts.pixels));
  if (!facts.original.empty()) add("Imported file kept", text(facts.original));
  if (!facts.linkedPath.empty()) add("Linked file", text(facts.linkedPath));
  if (!exportName.isEmpty()) add("Exported as", exportName);
  if (!facts.linkedFile.empty()) add("Shown from", text(facts.linkedFile));
  if (!facts.problem.empty()) add("Problem", text(facts.problem));
  return lines.join('\n');
}

}  // namespace vexil::shell
