#include "shell/open_movie.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <tuple>
#include <utility>

#include "container/find_movies.h"
#include "export/member_export.h"
#include "export/output_names.h"
#include "export/palette_export.h"
#include "export/sound_export.h"
#include "members/movie_members.h"
#include "shell/export_all.h"
#include "shell/palette_choices.h"
#include "shell/picture_view.h"
#include "shell/sound_player.h"
#include "viewer/movie_kind.h"
#include "viewer/opening.h"
#include "viewer/palette_movie.h"
#include "viewer/show_position.h"

namespace vexil::shell {

namespace {

QString FromLocal(const std::string& name) {
  return QFile::decodeName(QByteArray::fromStdString(name));
}

// Whether the palette chosen for the movie that was open still applies to
// the one now open: a palette of another movie where this kind of movie can
// take it, one of the old movie's own never, a built-in table where this
// kind of movie has it.
bool PaletteCarriesOver(const ViewerDocument& doc) {
  switch (doc.Palette.kind) {
    case PaletteOverride::Kind::MovieChoice:
      return true;
    case PaletteOverride::Kind::OtherMovie: {
      // Unless this kind of movie cannot take that movie's palettes.
      PaletteOverride palette = doc.Palette;
      std::string why;
      return !doc.MovieLoaded() || ResolvePaletteMovie(palette, doc.Format, why);
    }
    case PaletteOverride::Kind::MovieClut:
      return false;
    case PaletteOverride::Kind::BuiltIn:
      break;
  }
  const std::vector<PaletteChoice> choices = PaletteChoices(doc);
  return std::ranges::any_of(choices,
                             [&](const PaletteChoice& c) { return c.palette == doc.Palette; });
}

// Why a file will not open, where the shell can tell before a reader runs,
// and the caption its box takes then (the seed's messages are about movies
// that did not load, not about files that are none).
struct BeforeOpening {
  QString reason;
  QString caption;
};

BeforeOpening ReasonBeforeOpening(const std::string& path) {
  const QFileInfo info(FromLocal(path));
  if (!info.exists())
    return {QStringLiteral("the file does not exist"), QStringLiteral("No Such File")};
  if (info.isDir())
    return {QStringLiteral("it is a folder, not a file"), QStringLiteral("A Folder, Not a Movie")};
  if (!info.isReadable())
    return {QStringLiteral("the file cannot be read"), QStringLiteral("File Cannot Be Read")};
  if (info.size() == 0) return {QStringLiteral("the file is empty"), QStringLiteral("Empty File")};
  const FoundMovies found = FindMovies(path);
  if (found.movies.empty()) {
    const QString none = QStringLiteral("Not a Director Movie");
    // A container says what stopped it ("StuffIt archive: install unar to open it").
    if (!found.problems.empty())
      return {QString::fromStdString(found.problems.front()),
              QStringLiteral("Cannot Open the File")};
    if (found.container) return {QStringLiteral("the file holds no Director movie"), none};
    return {QStringLiteral("the file is not a Director movie in a form Vexil reads"), none};
  }
  return {};
}

}  // namespace

OpenMovie::OpenMovie(QObject* parent) : QObject(parent), player_(new SoundPlayer(this)) {}

OpenMovie::~OpenMovie() = default;

QString OpenMovie::movieName() const {
  return loaded() ? FromLocal(doc_.FileTitle) : QString();
}

QString OpenMovie::stem() const {
  return FromLocal(MovieStem(ref()));
}

QString OpenMovie::soundFileName(int index) const {
  return FromLocal(SoundFileName(MovieStem(ref()), index, ".wav"));
}

QString OpenMovie::paletteFileName(int index) const {
  return FromLocal(PaletteFileName(MovieStem(ref()), index, ""));
}

WindowState OpenMovie::windowState() const {
  WindowState state;
  state.movieLoaded = loaded();
  state.bitmaps = doc_.BitmapCount;
  state.failedFile = failedFile_;
  state.failure = failure_;
  state.previousMovie = previousMovie_;
  state.shown = shown_;
  state.stepped = stepped_;
  state.failed = failedPosition_;
  state.failedWhy = buildFailure_;
  state.sounds = soundsWithoutBitmaps_;
  return state;
}

void OpenMovie::step(const std::function<void()>& operation) {
  // A movie without bitmaps says so beside the message it has always given.
  if (loaded() && doc_.BitmapCount <= 0)
    view_->setContext(FromLocal(doc_.FileTitle),
                      [] { return QStringLiteral("the movie has no bitmaps"); });
  // Forgotten before as well, in case a message box inside the operation
  // lets a paint see half-built blocks.
  view_->ForgetPicture();
  const int failuresBefore = view_->failuresShown();
  operation();
  view_->ForgetPicture();
  view_->setContext({}, nullptr);
  stepped_ = true;
  const int position = ShownPosition(doc_);
  const bool inRange = loaded() && position >= 0 && position < doc_.BitmapCount;
  shown_.reset();
  failedPosition_.reset();
  buildFailure_.clear();
  if (inRange && view_->failuresShown() > failuresBefore) {
    // What the document still holds, if anything, is another picture.
    failedPosition_ = position;
    buildFailure_ = FromLocal(doc_.Reason);
    built_.reset();
  } else if (inRange && doc_.PicturePresent()) {
    shown_ = position;
    built_ = ShownPicture{serial_, movieName(), position};
  } else if (!doc_.PicturePresent()) {
    built_.reset();
  }
  view_->setPictureHidden(!pictureShowable());
  emit pictureChanged(serial_);
}

void OpenMovie::showPosition(int position) {
  step([this, position] { ShowPosition(doc_, *view_, position); });
}

void OpenMovie::open(const std::string& path, const std::string& name,
                     const std::function<void()>& operation) {
  const QString shownName = FromLocal(name.empty() ? std::string(TitleOf(path)) : name);
  // Worked out once, at the first message or status line that needs it.
  auto before = std::make_shared<std::optional<BeforeOpening>>();
  const auto known = [path, before]() -> const BeforeOpening& {
    if (!*before) *before = ReasonBeforeOpening(path);
    return **before;
  };
  const auto why = [known] { return known().reason; };
  view_->setContext(shownName, why, [known] { return known().caption; });
  view_->takeChoiceDeclined();
  // Run as a step would, without telling of it yet: the movie changes first.
  const auto shownBefore = std::tuple(shown_, built_, failedPosition_, buildFailure_, stepped_);
  view_->ForgetPicture();
  operation();
  view_->ForgetPicture();
  view_->setContext({}, nullptr);
  // The movie on screen stays, with its palette, when the person declined to
  // pick one of the file's movies.
  if (view_->takeChoiceDeclined()) {
    std::tie(shown_, built_, failedPosition_, buildFailure_, stepped_) = shownBefore;
    return;
  }
  NoteOpen(shownName, why);
}

void OpenMovie::NoteOpen(const QString& shownName, const std::function<QString()>& why) {
  ++serial_;
  player_->Stop();
  facts_.Forget();
  sounds_.reset();
  palettes_.reset();
  members_.reset();
  // The picture on screen, if any, is of the movie open before until the
  // next step builds one; a failure to build belonged to that movie.
  shown_.reset();
  failedPosition_.reset();
  buildFailure_.clear();
  stepped_ = false;
  soundsWithoutBitmaps_ = 0;
  if (loaded()) {
    failedFile_.clear();
    failure_.clear();
    loadedMovie_ = movieName();
    // A movie of sounds alone says where they are.
    if (doc_.BitmapCount <= 0) soundsWithoutBitmaps_ = static_cast<int>(sounds().rows.size());
  } else {
    if (!loadedMovie_.isEmpty()) previousMovie_ = std::exchange(loadedMovie_, QString());
    failedFile_ = shownName;
    failure_ = why();
    if (failure_.isEmpty()) failure_ = FromLocal(doc_.Reason);
  }
  view_->setPictureHidden(!pictureShowable());
  // A palette of the movie that was open means nothing in another one, nor
  // does a built-in table that this kind of movie has not: the picture on
  // screen is built again with the movie's own choice.
  const bool rebuild = !PaletteCarriesOver(doc_);
  if (rebuild) doc_.Palette = PaletteOverride{};
  emit movieChanged(serial_);
  if (rebuild) {
    const int position = ShownPosition(doc_);
    if (loaded() && position >= 0 && position < doc_.BitmapCount) showPosition(position);
  }
}

void OpenMovie::choosePalette(const PaletteOverride& palette) {
  doc_.Palette = palette;
  emit paletteChanged(serial_);
  // The picture on screen is built again with it, as a step to it would.
  const int position = ShownPosition(doc_);
  if (doc_.PicturePresent() && position < doc_.BitmapCount) showPosition(position);
}

const OpenMovie::Sounds& OpenMovie::sounds() {
  if (!sounds_) {
    sounds_.emplace();
    std::string reason;
    std::optional<MovieSounds> read =
        doc_.Format == MovieFormat::None ? std::nullopt : ReadMovieSounds(doc_, reason);
    if (read) {
      sounds_->rows = DescribeSoundMembers(read->sounds);
      sounds_->members = std::move(read->sounds);
    }
  }
  return *sounds_;
}

const std::vector<MoviePalette>& OpenMovie::palettes() {
  if (!palettes_)
    palettes_ =
        doc_.Format == MovieFormat::None ? std::vector<MoviePalette>() : ReadMoviePalettes(doc_);
  return *palettes_;
}

const OpenMovie::Members& OpenMovie::members() {
  if (members_) return *members_;
  members_.emplace();
  if (doc_.Format == MovieFormat::None) return *members_;
  std::string reason;
  std::optional<members::MovieMembers> read = members::ReadMovieMembers(doc_, std::nullopt, reason);
  if (!read) {
    members_->problem = QString::fromStdString(reason);
    return *members_;
  }
  // Every kind asked, so each member has the name Export All gives it
  // whatever kinds that asks for (positions count within a file's part).
  members_->fileNames = PlanMemberFiles(*read, ExportKinds::All(), stem().toStdString(), {});
  members_->list = std::move(read->members);
  return *members_;
}

}  // namespace vexil::shell
