/*
 * Keeps a table of the open movie's sound members and plays the current row through the player
 * that belongs to the movie. A movie change marks the list stale and empties it; Refresh reads the
 * sounds again at once if the panel is visible, otherwise when it is next shown. Selecting a row
 * leads to ShowChosen, which sets the facts text and the Play button. TogglePlay uses the same row
 * number as an index into the movie's members, so table rows, rows_ and members have to keep one
 * order.
 */
#include "shell/sound_panel.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "shell/sound_facts_text.h"
#include "shell/sound_player.h"

namespace vexil::shell {

namespace {

// Refresh fills its cells in this same order, so a column added or moved here has to change there
// too.
const QStringList kColumns = {"#",    "Member", "Name", "Encoding", "Rate", "Ch",
                              "Bits", "Frames", "Secs", "Loop",     "Cues", "Problem"};

QString Text(const std::string& value) {
  return QString::fromStdString(value);
}

}  // namespace

SoundPanel::SoundPanel(OpenMovie& movie, QWidget* parent)
    : QWidget(parent), movie_(movie), player_(movie.player()) {
  table_ = new QTableWidget(0, static_cast<int>(kColumns.size()));
  table_->setHorizontalHeaderLabels(kColumns);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  facts_ = new QLabel;
  facts_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  facts_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  facts_->setWordWrap(true);
  play_ = new QPushButton(QStringLiteral("Play"));
  // The chosen sound's facts and Play beside the table, not below it, so
  // that the panel can be low and leave the window to the picture.
  auto* chosen = new QVBoxLayout;
  chosen->addWidget(facts_, 1, Qt::AlignTop);
  chosen->addWidget(play_);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(table_, 3);
  layout->addLayout(chosen, 2);
  table_->setMinimumHeight(2 * table_->verticalHeader()->defaultSectionSize());

  // The label goes back on the player's signal, not in TogglePlay, because a sound can also end by
  // running out.
  connect(&player_, &SoundPlayer::stopped, this,
          [this] { play_->setText(QStringLiteral("Play")); });
  play_->setEnabled(false);
  connect(play_, &QPushButton::clicked, this, &SoundPanel::TogglePlay);
  connect(table_, &QTableWidget::itemSelectionChanged, this, &SoundPanel::ShowChosen);
  // Space plays and stops while the table has the focus; elsewhere it steps
  // through the pictures as it always has.
  table_->installEventFilter(this);
  connect(&movie_, &OpenMovie::movieChanged, this, &SoundPanel::MovieChanged);
  MovieChanged();
}

// The player is the open movie's, which stops it.
SoundPanel::~SoundPanel() = default;

bool SoundPanel::eventFilter(QObject* watched, QEvent* event) {
  // The type is tested first because the cast to QKeyEvent holds only for key events. Space with
  // Shift, Ctrl or Alt is left to the base class.
  const bool space =
      (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier;
  if (watched != table_ || !space) return QWidget::eventFilter(watched, event);
  // Taking the override keeps the window's own Space (next picture) away.
  event->accept();
  // One press can arrive twice, as ShortcutOverride and then as KeyPress. Toggling on both would
  // start the sound and stop it at once.
  if (event->type() == QEvent::KeyPress) TogglePlay();
  return true;
}

// Catches up with a movie change that came while the panel was hidden; without one, Refresh
// returns at once.
void SoundPanel::showEvent(QShowEvent* event) {
  Refresh();
  QWidget::showEvent(event);
}

// rows_ is a span, not a copy, so it is emptied before anything else can look at the previous
// movie's rows. Removing the table rows may signal a selection change, and ShowChosen then finds
// no rows and falls back to its general text.
void SoundPanel::MovieChanged() {
  stale_ = true;
  rows_ = {};
  table_->setRowCount(0);
  if (isVisible()) Refresh();
  ShowChosen();
}

void SoundPanel::Refresh() {
  if (!stale_) return;
  // Cleared even when the movie turns out to have no sounds, so an empty list is not read again at
  // each showing.
  stale_ = false;
  rows_ = movie_.sounds().rows;
  table_->setRowCount(static_cast<int>(rows_.size()));
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    const SoundRow& row = rows_[static_cast<std::size_t>(r)];
    const SoundFacts& f = row.facts;
    const QStringList cells = {QString::number(row.position),
                               QStringLiteral("%1:%2").arg(row.library).arg(row.member),
                               Text(row.name),
                               QString::fromStdString(f.encoding),
                               QString::number(f.storedRate, 'f', 3),
                               QString::number(f.channels),
                               QString::number(f.bits),
                               QString::number(f.frames),
                               QString::number(f.seconds(), 'f', 3),
                               SoundLoopText(f),
                               QString::number(f.cues.size()),
                               QString::fromStdString(f.problem)};
    // The table takes ownership of the items. Rates and seconds were formatted with three
    // decimals, so 1.5 reads 1.500.
    for (int c = 0; c < cells.size(); ++c) table_->setItem(r, c, new QTableWidgetItem(cells[c]));
  }
  table_->resizeColumnsToContents();
  if (!rows_.empty()) table_->selectRow(0);
  // Called directly as well, since with no rows there is no selection change to bring the facts
  // text up to date.
  ShowChosen();
  emit listed(static_cast<int>(rows_.size()));
}

QString SoundPanel::factsText() const {
  return facts_->text();
}

// currentRow() is -1 when nothing is current, which takes the same path as a row beyond rows_.
void SoundPanel::ShowChosen() {
  const int r = table_->currentRow();
  if (r < 0 || r >= static_cast<int>(rows_.size())) {
    facts_->setText(player_.canPlay()
                        ? QStringLiteral("No sound chosen.")
                        : QStringLiteral("No audio device: sounds are listed, not played."));
    play_->setEnabled(false);
    return;
  }
  const SoundRow& row = rows_[static_cast<std::size_t>(r)];
  facts_->setText(SoundFactsText(row, player_.canPlay()));
  // This governs the button alone. Space reaches TogglePlay without passing it, and there Play's
  // result decides.
  play_->setEnabled(player_.canPlay() && row.facts.problem.empty() && row.facts.frames > 0);
}

bool SoundPanel::canPlay() const {
  return player_.canPlay();
}

bool SoundPanel::playing() const {
  return player_.playing();
}

bool SoundPanel::started() const {
  return player_.started();
}

void SoundPanel::Stop() {
  player_.Stop();
}

void SoundPanel::TogglePlay() {
  // Asks started(), not playing(), so any sound the player still holds is stopped first. The
  // player is shared through the movie, so this also stops a sound begun in the cast sheet.
  if (player_.started()) {
    Stop();
    return;
  }
  const int r = table_->currentRow();
  const std::vector<SoundMember>& members = movie_.sounds().members;
  if (r < 0 || r >= static_cast<int>(members.size())) return;
  if (player_.Play(members[static_cast<std::size_t>(r)])) play_->setText(QStringLiteral("Stop"));
}

}  // namespace vexil::shell
