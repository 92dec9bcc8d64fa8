/*
 * Keeps the list in the settings as two string lists matched by position, one of paths and one of
 * inner paths. Nothing is cached: each change reads the stored list, edits the copy and writes
 * both lists back together, which keeps them in step.
 */
#include "shell/recent_movies.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace vexil::shell {

namespace {

constexpr int kRecentLimit = 8;
// The list of paths as the window has always kept it, and beside it the
// movie inside each, so that older settings still read.
const QString kRecentFiles = QStringLiteral("recentFiles");
const QString kRecentInner = QStringLiteral("recentInnerPaths");

QList<RecentMovie> Stored() {
  const QSettings settings;
  const QStringList paths = settings.value(kRecentFiles).toStringList();
  const QStringList inner = settings.value(kRecentInner).toStringList();
  QList<RecentMovie> movies;
  // An inner list shorter than the paths leaves the remaining movies with an empty inner path.
  for (qsizetype k = 0; k < paths.size(); ++k)
    movies.append({paths[k], k < inner.size() ? inner[k] : QString()});
  return movies;
}

void Store(const QList<RecentMovie>& movies) {
  QStringList paths;
  QStringList inner;
  for (const RecentMovie& movie : movies) {
    paths << movie.path;
    inner << movie.innerPath;
  }
  QSettings settings;
  settings.setValue(kRecentFiles, paths);
  settings.setValue(kRecentInner, inner);
}

}  // namespace

QList<RecentMovie> RecentMovies() {
  const QList<RecentMovie> stored = Stored();
  QList<RecentMovie> present;
  for (const RecentMovie& movie : stored)
    if (QFileInfo::exists(movie.path)) present.append(movie);
  // Written back only when a file has gone, so an ordinary read leaves the settings untouched.
  if (present.size() != stored.size()) Store(present);
  return present;
}

void RememberRecentMovie(const RecentMovie& movie) {
  QList<RecentMovie> movies = Stored();
  // Equality takes in the inner path, so two movies from one container keep separate entries.
  movies.removeAll(movie);
  movies.prepend(movie);
  while (movies.size() > kRecentLimit) movies.removeLast();
  Store(movies);
}

void ClearRecentMovies() {
  Store({});
}

QString RecentLabel(const RecentMovie& movie) {
  if (movie.innerPath.isEmpty()) return movie.path;
  return QStringLiteral("%1 \u203a %2").arg(movie.path, movie.innerPath);
}

}  // namespace vexil::shell
