/*
 * Builds the text of the window title. WindowTitle takes the numbered title from PictureTitle when
 * a picture is on screen, and otherwise falls back to the movie's name or the program's.
 */
#include "shell/picture_title.h"

#include <string_view>

namespace vexil::shell {

namespace {

// The longest prefix of text within `limit` bytes that ends between
// characters.
std::string_view Utf8Prefix(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // text[end] is the first byte left out; while it continues a character, the cut moves back. "aé"
  // is 3 bytes, so a limit of 2 steps back to 1 and gives "a".
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::string PictureTitle(const ViewerDocument& doc) {
  const std::string numbers = " [ " + std::to_string(doc.CurIndex) + "/" +
                              std::to_string(doc.BitmapCount) + " ] " +
                              std::to_string(doc.PicWidth) + "x" + std::to_string(doc.PicHeight) +
                              " " + std::to_string(doc.PicDepth) + " bit";
  const std::string_view prefix = "File: ";
  const std::string_view ellipsis = "...";
  std::string name = doc.FileTitle;
  if (prefix.size() + name.size() + numbers.size() > kTitleLimit) {
    const std::size_t fixed = prefix.size() + ellipsis.size() + numbers.size();
    // The sizes are unsigned, so subtracting without the test could wrap to a huge number; with no
    // room the name is just the ellipsis.
    const std::size_t room = kTitleLimit > fixed ? kTitleLimit - fixed : 0;
    name = std::string(Utf8Prefix(name, room)) + std::string(ellipsis);
  }
  return std::string(prefix) + name + numbers;
}

QString WindowTitle(const ViewerDocument& doc, bool pictureOnScreen,
                    const std::optional<ShownPicture>& built, quint64 serial) {
  if (pictureOnScreen) {
    QString title = QString::fromStdString(PictureTitle(doc));
    // A differing serial means the picture was not built from the movie now open, so the title
    // names the picture's own movie and its position, counted from 1.
    if (built && built->serial != serial)
      title += QStringLiteral(" \u2014 showing picture %1 of %2%3")
                   .arg(built->position + 1)
                   .arg(built->movie, doc.MovieLoaded() ? QStringLiteral(" until the next click")
                                                        : QStringLiteral("; no movie loaded"));
    return title;
  }
  if (doc.MovieLoaded()) return QString::fromStdString(doc.FileTitle);
  return QStringLiteral("VexilView");
}

}  // namespace vexil::shell
