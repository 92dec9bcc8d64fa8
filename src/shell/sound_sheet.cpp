/*
 * Shows the open movie's sound members as a grid of icons with two-line labels, and plays the
 * current one through the movie's player. A movie change empties the model and marks it stale, and
 * Refresh fills it again once the sheet is visible. Moving the current cell updates the facts
 * below, while Space or activating a cell goes to TogglePlay. Model rows, rows_ and the movie's
 * members share one index.
 */
#include "shell/sound_sheet.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QStandardItemModel>
#include <QStyle>
#include <QVBoxLayout>

#include "shell/sound_facts_text.h"
#include "shell/sound_player.h"

namespace vexil::shell {

SoundSheet::SoundSheet(OpenMovie& movie, QWidget* parent)
    : QWidget(parent), movie_(movie), player_(movie.player()) {
  model_ = new QStandardItemModel(this);
  list_ = new QListView;
  list_->setObjectName(QStringLiteral("soundCells"));
  list_->setModel(model_);
  list_->setViewMode(QListView::IconMode);
  list_->setMovement(QListView::Static);
  list_->setResizeMode(QListView::Adjust);
  list_->setUniformItemSizes(true);
  list_->setWordWrap(true);
  list_->setIconSize(QSize(32, 32));
  // Room for the icon, two lines of text and 12 pixels to spare: with a line spacing of 15 a cell
  // is 32 + 30 + 12 = 74 high. A third label line would need a larger factor here.
  list_->setGridSize(QSize(120, 32 + 2 * fontMetrics().lineSpacing() + 12));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  facts_ = new QLabel;
  facts_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  facts_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  facts_->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_, 1);
  layout->addWidget(facts_);

  // Has to follow setModel, which gives the view a new selection model; a connection made earlier
  // would be to the old one.
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { ShowChosen(); });
  connect(list_, &QListView::activated, this, [this] { TogglePlay(); });
  // Space plays and stops while the cells have the focus, instead of
  // stepping the picture.
  list_->installEventFilter(this);
  // Focus given to the sheet goes to the list, where the event filter above can see Space.
  setFocusProxy(list_);
  connect(&movie_, &OpenMovie::movieChanged, this, &SoundSheet::MovieChanged);
  MovieChanged();
}

bool SoundSheet::eventFilter(QObject* watched, QEvent* event) {
  const bool space =
      (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier;
  if (watched != list_ || !space) return QWidget::eventFilter(watched, event);
  event->accept();
  // The override is just accepted, which turns Space into an ordinary key press for the list; the
  // toggle waits for that press.
  if (event->type() == QEvent::KeyPress) TogglePlay();
  return true;
}

void SoundSheet::showEvent(QShowEvent* event) {
  Refresh();
  QWidget::showEvent(event);
}

// The span is dropped before the model is cleared, so nothing reads rows of the previous movie.
// Clearing resets the selection without a currentChanged signal, hence the direct ShowChosen at
// the end.
void SoundSheet::MovieChanged() {
  stale_ = true;
  rows_ = {};
  model_->clear();
  if (isVisible()) Refresh();
  ShowChosen();
}

// Appends to the model without clearing it, relying on MovieChanged, which empties the model
// whenever it sets stale_. Setting stale_ alone would list the sounds twice.
void SoundSheet::Refresh() {
  if (!stale_) return;
  stale_ = false;
  rows_ = movie_.sounds().rows;
  const QIcon speaker = style()->standardIcon(QStyle::SP_MediaVolume);
  const QIcon muted = style()->standardIcon(QStyle::SP_MediaVolumeMuted);
  for (const SoundRow& row : rows_) {
    // A sound without a name is labelled by its place: library 1, member 5 gives "#1:5".
    const QString name = row.name.empty()
                             ? QStringLiteral("#%1:%2").arg(row.library).arg(row.member)
                             : QString::fromStdString(row.name);
    const QString length = row.facts.problem.empty()
                               ? QStringLiteral("%1 s").arg(row.facts.seconds(), 0, 'f', 3)
                               : QStringLiteral("not playable");
    // Position 4 named "bell" and 1.5 seconds long reads "5  bell" above "1.500 s". Name and
    // length go in through one arg call, so a name that itself contains "%3" is not filled in.
    auto* item =
        new QStandardItem(row.facts.problem.empty() ? speaker : muted,
                          QStringLiteral("%1  %2\n%3").arg(row.position + 1).arg(name, length));
    item->setToolTip(SoundFactsText(row, player_.canPlay()));
    model_->appendRow(item);
  }
  if (!rows_.empty()) list_->setCurrentIndex(model_->index(0, 0));
  ShowChosen();
}

// A row outside the model gives an invalid index and so an empty string.
QString SoundSheet::label(int row) const {
  return model_->index(row, 0).data(Qt::DisplayRole).toString();
}

QString SoundSheet::factsText() const {
  return facts_->text();
}

bool SoundSheet::canPlay() const {
  return player_.canPlay();
}

bool SoundSheet::playing() const {
  return player_.playing();
}

bool SoundSheet::started() const {
  return player_.started();
}

void SoundSheet::ShowChosen() {
  const int r = list_->currentIndex().row();
  if (r < 0 || r >= static_cast<int>(rows_.size())) {
    // Having no rows is tested first, so an empty list is explained by the movie and not by a
    // missing audio device.
    facts_->setText(rows_.empty() ? QStringLiteral("The movie has no sound members.")
                    : player_.canPlay()
                        ? QStringLiteral("No sound chosen.")
                        : QStringLiteral("No audio device: sounds are listed, not played."));
    return;
  }
  QString text = SoundFactsText(rows_[static_cast<std::size_t>(r)], player_.canPlay());
  if (player_.canPlay()) text += QStringLiteral("\nSpace plays and stops it.");
  facts_->setText(text);
}

void SoundSheet::Stop() {
  player_.Stop();
}

void SoundSheet::TogglePlay() {
  // The player is the movie's, so this also stops a sound started from the sound panel; a second
  // press is then needed to play the current cell.
  if (player_.started()) {
    Stop();
    return;
  }
  const int r = list_->currentIndex().row();
  const std::vector<SoundMember>& members = movie_.sounds().members;
  if (r < 0 || r >= static_cast<int>(members.size())) return;
  player_.Play(members[static_cast<std::size_t>(r)]);
}

}  // namespace vexil::shell
