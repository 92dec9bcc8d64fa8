// File > Open Recent: the movies opened last, newest first, each with the
// movie chosen inside its file when the file holds several, so that it
// opens again without asking. Kept in the settings; files that are gone are
// dropped whenever the list is read.
#pragma once

#include <QList>
#include <QString>

namespace vexil::shell {

struct RecentMovie {
  QString path;       // absolute
  QString innerPath;  // the movie inside a container; empty for the file itself
  bool operator==(const RecentMovie&) const = default;
};

// The list as the menu shows it, without files that no longer exist.
QList<RecentMovie> RecentMovies();
// Puts the movie first, once, and keeps the list to its length.
void RememberRecentMovie(const RecentMovie& movie);
void ClearRecentMovies();
// The menu item's text: the path, and the movie inside after " \u203a ".
QString RecentLabel(const RecentMovie& movie);

}  // namespace vexil::shell
