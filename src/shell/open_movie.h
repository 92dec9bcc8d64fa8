// What the viewer has open, in one place: the document, the movie's members
// read once (the facts of its pictures, its sounds, its palettes, its texts,
// scripts, shapes and media), which of
// its pictures is on screen, the palette chosen, what the last open came to,
// and the one sound player. Every panel reads from here and follows the
// signals, so none keeps a copy of its own that could outlive the movie.
//
// Each open (that succeeded or failed) has a serial number: work started
// for one movie (thumbnails, facts given late) checks it before it lands.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/bitmap_facts.h"
#include "document/viewer_document.h"
#include "members/cast_member.h"
#include "shell/movie_ref.h"
#include "shell/picture_facts.h"
#include "shell/picture_title.h"
#include "shell/window_status.h"
#include "viewer/movie_palettes.h"
#include "viewer/movie_sounds.h"

namespace vexil::shell {

class PictureView;
class SoundPlayer;

class OpenMovie : public QObject {
  Q_OBJECT

 public:
  explicit OpenMovie(QObject* parent = nullptr);
  ~OpenMovie() override;

  ViewerDocument& document() { return doc_; }
  const ViewerDocument& document() const { return doc_; }
  // The view the document's operations report to (messages, the picture's
  // scrolling); set once, by the window.
  void setView(PictureView* view) { view_ = view; }

  quint64 serial() const { return serial_; }
  bool loaded() const { return doc_.MovieLoaded(); }
  // The open movie's name as the title gives it; empty with none open.
  QString movieName() const;
  MovieRef ref() const { return MovieOf(doc_); }
  // The stem Export All names the movie's files with ("movie" for none).
  QString stem() const;
  // The names Export All gives the file of the movie's sound and palette
  // at `index` (counted from 0); the palette's without its extension, which
  // follows the kind of file chosen.
  QString soundFileName(int index) const;
  QString paletteFileName(int index) const;
  int bitmapCount() const { return loaded() ? std::max<int>(doc_.BitmapCount, 0) : 0; }

  // Runs an operation that may build a picture (a step, a choice in the
  // sheet), then says so with pictureChanged.
  void step(const std::function<void()>& operation);
  // Runs an open of `path` (`name` as the person knows it, the file's own
  // name when empty); afterwards movieChanged, unless the person declined
  // to choose among the file's movies, which changes nothing.
  void open(const std::string& path, const std::string& name,
            const std::function<void()>& operation);
  // Builds the picture at `position` as a step to it would.
  void showPosition(int position);
  void choosePalette(const PaletteOverride& palette);

  // The position of the open movie's picture on screen; nothing when the
  // picture there, if any, is not one of this movie's.
  std::optional<int> shownPosition() const { return shown_; }
  // The picture a step built last and has not been replaced, of whichever
  // movie; nothing when none is on screen.
  const std::optional<ShownPicture>& builtPicture() const { return built_; }
  // The position the last step tried and could not show, and why.
  std::optional<int> failedPosition() const { return failedPosition_; }
  QString buildFailure() const { return buildFailure_; }
  // Whether the picture in the document may be drawn: not when the last
  // step could not build its own and left another one behind.
  bool pictureShowable() const { return doc_.PicturePresent() && !failedPosition_; }
  // For the status bar and the facts panel (see window_status.h).
  WindowState windowState() const;

  // The facts of every picture, described once per movie and palette.
  const std::vector<BitmapFacts>& pictureFacts() { return facts_.All(doc_); }
  BitmapFacts factsOf(int position) { return facts_.Of(doc_, position); }
  // The sounds and palettes, read at the first call after an open.
  struct Sounds {
    std::vector<SoundRow> rows;
    // The stored parts; a sound is decoded again when played.
    std::vector<SoundMember> members;
  };
  const Sounds& sounds();
  const std::vector<MoviePalette>& palettes();
  // The members beyond those (texts, scripts, media, shapes, film loops),
  // read at the first call after an open, with the names vexil-export -o
  // gives their files.
  struct Members {
    std::vector<members::CastMember> list;
    // Per member, one name per members::MemberFileExtensions entry.
    std::vector<std::vector<std::string>> fileNames;
    QString problem;  // why none could be read
  };
  const Members& members();
  // The one player of the movie's sounds: an open stops it.
  SoundPlayer& player() { return *player_; }

 signals:
  // An open ended, loaded or not; every panel starts over.
  void movieChanged(quint64 serial);
  // A step ran: the picture on screen, the position or the failure changed.
  void pictureChanged(quint64 serial);
  // The palette chosen changed (pictures look different, facts too).
  void paletteChanged(quint64 serial);

 private:
  void NoteStep();
  void NoteOpen(const QString& shownName, const std::function<QString()>& why);

  ViewerDocument doc_;
  PictureView* view_ = nullptr;
  SoundPlayer* player_ = nullptr;
  quint64 serial_ = 0;
  MovieFacts facts_;
  std::optional<Sounds> sounds_;
  std::optional<std::vector<MoviePalette>> palettes_;
  std::optional<Members> members_;
  std::optional<int> shown_;
  std::optional<ShownPicture> built_;
  std::optional<int> failedPosition_;
  QString buildFailure_;
  bool stepped_ = false;
  int soundsWithoutBitmaps_ = 0;
  QString failedFile_;
  QString failure_;
  QString previousMovie_;
  QString loadedMovie_;
};

}  // namespace vexil::shell
