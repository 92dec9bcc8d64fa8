/*
 * Decodes a sound member, builds the WAV bytes in memory and writes them to a path, with a dialog
 * around that to ask for the path and report a failure. The first step that fails sets the problem
 * text and ends the save.
 */
#include "shell/sound_saving.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <vector>

#include "sound/wav_file.h"

namespace vexil::shell {

bool SaveSoundAsWav(const SoundMember& member, const QString& path, QString& problem) {
  const DecodedSound sound = DecodeMember(member);
  if (!sound.facts.problem.empty()) {
    problem = QString::fromStdString(sound.facts.problem);
    return false;
  }
  std::vector<std::uint8_t> bytes;
  std::string why;
  // The bytes are complete before the file is opened, because opening for writing empties an
  // existing file. A sound that cannot be converted leaves that file as it was.
  if (!WavFileBytes(sound, bytes, why)) {
    problem = QString::fromStdString(why);
    return false;
  }
  QFile file(path);
  // A short write counts as a failure too, hence the comparison with the full size.
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size())) {
    problem = file.errorString();
    return false;
  }
  return true;
}

void SaveSoundWithDialog(QWidget* parent, const SoundMember& member, const QString& suggested) {
  const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Save Sound As WAV"),
                                                    suggested, QStringLiteral("WAV sound (*.wav)"));
  if (path.isEmpty()) return;
  QString problem;
  if (!SaveSoundAsWav(member, path, problem))
    QMessageBox::warning(parent, QStringLiteral("Save Sound As WAV"),
                         QStringLiteral("%1 was not saved: %2.").arg(path, problem));
}

}  // namespace vexil::shell
