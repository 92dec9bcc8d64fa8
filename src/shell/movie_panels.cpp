#include "shell/movie_panels.h"

#include <QFile>
#include <QFontDatabase>

#include "shell/export_all.h"
#include "shell/export_all_dialog.h"
#include "shell/people_words.h"
#include "shell/picture_facts.h"
#include "shell/picture_view.h"

namespace vexil::shell {

namespace {

void FollowMovie(OpenMovie& movie, QLabel* label, const std::function<void()>& refresh) {
  QObject::connect(&movie, &OpenMovie::movieChanged, label, refresh);
  QObject::connect(&movie, &OpenMovie::pictureChanged, label, refresh);
  QObject::connect(&movie, &OpenMovie::paletteChanged, label, refresh);
}

}  // namespace

FactsPanel::FactsPanel(OpenMovie& movie, QWidget* parent) : QLabel(parent), movie_(movie) {
  setObjectName(QStringLiteral("pictureFactsText"));
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMargin(6);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // A long line wraps rather than widening the window.
  setWordWrap(true);
  FollowMovie(movie_, this, [this] { refresh(); });
  refresh();
}

void FactsPanel::refresh() {
  const WindowState state = movie_.windowState();
  // A picture that could not be shown is described, problem and all.
  const std::optional<int> position = state.failed ? state.failed : state.shown;
  if (!position || !state.movieLoaded) {
    setText(NoPictureText(state).value_or(QString()));
    return;
  }
  const BitmapFacts facts = movie_.factsOf(*position);
  // Named as Export All will name it, with the template and format chosen
  // there last.
  const RememberedNaming naming = RememberedExportNaming();
  const std::string name = TemplatedPictureName(movie_.ref(), facts, naming.names, naming.format);
  setText(FactsText(facts, QFile::decodeName(QByteArray::fromStdString(name))));
}

StatusLine::StatusLine(OpenMovie& movie, const PictureView& view, QWidget* parent)
    : QLabel(parent), movie_(movie), view_(view) {
  setObjectName(QStringLiteral("statusLine"));
  // A long line is cut at the window's edge rather than widening it.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setMinimumWidth(1);
  FollowMovie(movie_, this, [this] { refresh(); });
  connect(&view_, &PictureView::zoomChanged, this, &StatusLine::refresh);
  refresh();
}

void StatusLine::refresh() {
  const WindowState state = movie_.windowState();
  if (const std::optional<QString> text = NoPictureText(state)) {
    setText(*text);
    return;
  }
  const BitmapFacts facts = movie_.factsOf(*state.shown);
  setText(QStringLiteral("Position %1 of %2 bitmaps  ·  ID %3  ·  %4×%5  ·  %6-bit  ·  %7  ·  %8 %")
              .arg(facts.position + 1)
              .arg(state.bitmaps)
              .arg(facts.id)
              .arg(facts.width)
              .arg(facts.height)
              .arg(facts.depth)
              .arg(PaletteWords(facts.palette))
              .arg(view_.zoom() * 100, 0, 'g', 4));
}

}  // namespace vexil::shell
