#include "shell/sound_panel.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vexil::shell {

namespace {

const QStringList kColumns = {"#",    "Member", "Name", "Encoding", "Rate", "Ch",
                              "Bits", "Frames", "Secs", "Loop",     "Cues", "Problem"};

QString Text(const std::string& value) {
  return QString::fromStdString(value);
}

QString Loop(const SoundFacts& f) {
  if (!f.loops) return QStringLiteral("no");
  if (f.loopEnd > f.loopStart) return QStringLiteral("%1-%2").arg(f.loopStart).arg(f.loopEnd);
  return QStringLiteral("whole");
}

}  // namespace

SoundPanel::SoundPanel(QWidget* parent) : QWidget(parent) {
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
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_, 1);
  layout->addWidget(facts_);
  layout->addWidget(play_);

  canPlay_ = !QMediaDevices::audioOutputs().isEmpty();
  play_->setEnabled(false);
  connect(play_, &QPushButton::clicked, this, &SoundPanel::TogglePlay);
  connect(table_, &QTableWidget::itemSelectionChanged, this, &SoundPanel::ShowChosen);
  // Space plays and stops while the table has the focus; elsewhere it steps
  // through the pictures as it always has.
  table_->installEventFilter(this);
  ShowChosen();
}

SoundPanel::~SoundPanel() {
  Stop();
}

bool SoundPanel::eventFilter(QObject* watched, QEvent* event) {
  const bool space =
      (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier;
  if (watched != table_ || !space) return QWidget::eventFilter(watched, event);
  // Taking the override keeps the window's own Space (next picture) away.
  event->accept();
  if (event->type() == QEvent::KeyPress) TogglePlay();
  return true;
}

void SoundPanel::SetMovie(const ViewerDocument& doc) {
  Stop();
  rows_.clear();
  members_.clear();
  table_->setRowCount(0);
  std::string reason;
  std::optional<MovieSounds> sounds =
      doc.Format == MovieFormat::None ? std::nullopt : ReadMovieSounds(doc, reason);
  if (sounds) {
    for (std::size_t i = 0; i < sounds->sounds.size(); ++i) {
      const SoundMember& m = sounds->sounds[i];
      rows_.push_back({static_cast<int>(i), m.library, m.member, m.name, DecodeMember(m).facts});
    }
    members_ = std::move(sounds->sounds);
  }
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
                               Loop(f),
                               QString::number(f.cues.size()),
                               QString::fromStdString(f.problem)};
    for (int c = 0; c < cells.size(); ++c) table_->setItem(r, c, new QTableWidgetItem(cells[c]));
  }
  table_->resizeColumnsToContents();
  if (!rows_.empty()) table_->selectRow(0);
  ShowChosen();
  emit listed(static_cast<int>(rows_.size()));
}

QString SoundPanel::factsText() const {
  return facts_->text();
}

void SoundPanel::ShowChosen() {
  const int r = table_->currentRow();
  if (r < 0 || r >= static_cast<int>(rows_.size())) {
    facts_->setText(canPlay_ ? QStringLiteral("No sound chosen.")
                             : QStringLiteral("No audio device: sounds are listed, not played."));
    play_->setEnabled(false);
    return;
  }
  const SoundRow& row = rows_[static_cast<std::size_t>(r)];
  const SoundFacts& f = row.facts;
  QString text = QStringLiteral(
                     "Sound %1, member %2:%3 %4\n%5 %6, %7 Hz as stored (%8 written), "
                     "%9 ch, %10 bits, %11 frames, %12 s")
                     .arg(row.position)
                     .arg(row.library)
                     .arg(row.member)
                     .arg(Text(row.name))
                     .arg(QString::fromStdString(f.storage))
                     .arg(QString::fromStdString(f.encoding))
                     .arg(f.storedRate, 0, 'f', 3)
                     .arg(f.writtenRate)
                     .arg(f.channels)
                     .arg(f.bits)
                     .arg(f.frames)
                     .arg(f.seconds(), 0, 'f', 3);
  text += QStringLiteral("\nloop: %1").arg(Loop(f));
  for (const CuePoint& cue : f.cues)
    text += QStringLiteral("\ncue %1 ms %2").arg(cue.milliseconds).arg(Text(cue.name));
  if (!f.linkedPath.empty()) text += QStringLiteral("\nlinked: ") + Text(f.linkedPath);
  if (!f.problem.empty()) text += QStringLiteral("\n") + QString::fromStdString(f.problem);
  if (!canPlay_) text += QStringLiteral("\nNo audio device: this sound cannot be played here.");
  facts_->setText(text);
  play_->setEnabled(canPlay_ && f.problem.empty() && f.frames > 0);
}

bool SoundPanel::playing() const {
  return sink_ && sink_->state() == QAudio::ActiveState;
}

void SoundPanel::Stop() {
  if (sink_) sink_->stop();
  sink_.reset();
  buffer_.reset();
  play_->setText(QStringLiteral("Play"));
}

void SoundPanel::TogglePlay() {
  if (sink_) {
    Stop();
    return;
  }
  const int r = table_->currentRow();
  if (!canPlay_ || r < 0 || r >= static_cast<int>(members_.size())) return;
  const DecodedSound s = DecodeMember(members_[static_cast<std::size_t>(r)]);
  if (!s.facts.problem.empty() || s.samples.empty()) return;
  QAudioFormat format;
  format.setSampleRate(static_cast<int>(s.facts.writtenRate));
  format.setChannelCount(s.facts.channels);
  format.setSampleFormat(s.facts.bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
  // WAV's convention is little-endian, as is every machine Qt plays on here.
  bytes_ = QByteArray(reinterpret_cast<const char*>(s.samples.data()),
                      static_cast<qsizetype>(s.samples.size()));
  buffer_ = std::make_unique<QBuffer>(&bytes_);
  buffer_->open(QIODevice::ReadOnly);
  sink_ = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
  connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
    if (state == QAudio::IdleState)
      QMetaObject::invokeMethod(
          this, [this] { Stop(); }, Qt::QueuedConnection);
  });
  sink_->start(buffer_.get());
  play_->setText(QStringLiteral("Stop"));
}

}  // namespace vexil::shell
