/*
 * Collects the settings of an export, asks about files that exist already, runs the engine off the
 * UI thread and offers the result folder. The dialog's constructor fills its fields from
 * QSettings; accept() checks them through choice() and saves them through Remember() only when
 * they parse. RunExportAllDialog then calls choice() again for the values its caller gets. The
 * setting keys are shared with RememberedExportNaming, which reads format and names without a
 * dialog. RunExportWithProgress keeps a local event loop going while the worker runs, and joins
 * the worker before it returns the report.
 */
#include "shell/export_all_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <algorithm>
#include <stop_token>
#include <thread>

#include "export/choice_arguments.h"
#include "export/output_names.h"

namespace vexil::shell {

namespace {

// These keys are written by Remember() and read by both the constructor and
// RememberedExportNaming(). Renaming one drops what users have stored under it.
const QString kFormatKey = QStringLiteral("exportAll/format");
const QString kPaletteKey = QStringLiteral("exportAll/palette");
const QString kTransparencyKey = QStringLiteral("exportAll/transparency");
const QString kNamesKey = QStringLiteral("exportAll/names");
// This text and kNoTransparency each serve three ends: first item of a combo box, default of its
// setting, and the word choice() compares with to leave the option unset. If the wording changes,
// a stored old wording goes to the parser as if it were a value.
const QString kAsShown = QStringLiteral("as shown");
const QString kNoTransparency = QStringLiteral("none");

// The box has no parent yet; adding it to the form layout gives it to the dialog. NoInsert keeps
// typed text out of the drop-down list, while currentText() still returns it.
QComboBox* EditableCombo(const QStringList& items) {
  auto* combo = new QComboBox;
  combo->setEditable(true);
  combo->addItems(items);
  combo->setInsertPolicy(QComboBox::NoInsert);
  return combo;
}

}  // namespace

ExportAllDialog::ExportAllDialog(const QString& folder, QWidget* parent, int selected)
    : QDialog(parent),
      folder_(new QLineEdit(folder)),
      format_(new QComboBox),
      palette_(EditableCombo({kAsShown, QStringLiteral("movie"), QStringLiteral("system"),
                              QStringLiteral("grey"), QStringLiteral("mono")})),
      transparency_(EditableCombo({kNoTransparency, QStringLiteral("white"),
                                   QStringLiteral("black"), QStringLiteral("index:0")})),
      names_(new QLineEdit),
      error_(new QLabel),
      pictures_(new QCheckBox(QStringLiteral("Pictures"))),
      sounds_(new QCheckBox(QStringLiteral("Sounds (WAV)"))),
      palettes_(new QCheckBox(QStringLiteral("Palettes (.act, .gpl)"))),
      text_(new QCheckBox(QStringLiteral("Text"))),
      scripts_(new QCheckBox(QStringLiteral("Scripts"))),
      media_(new QCheckBox(QStringLiteral("Media"))),
      shapes_(new QCheckBox(QStringLiteral("Shapes (SVG)"))),
      filmLoops_(new QCheckBox(QStringLiteral("Film loops"))) {
  // For example, 3 gives "Export Selected (3 pictures)", 1 gives "(1 picture)", and 0 gives
  // "Export All".
  setWindowTitle(selected > 0 ? QStringLiteral("Export Selected (%1 %2)")
                                    .arg(selected)
                                    .arg(selected == 1 ? QStringLiteral("picture")
                                                       : QStringLiteral("pictures"))
                              : QStringLiteral("Export All"));
  // Built on the dialog itself, so the widgets and nested layouts added to it, created above
  // without a parent, become owned by the dialog.
  auto* form = new QFormLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(folder_);
  auto* browse = new QPushButton(QStringLiteral("Browse..."));
  row->addWidget(browse);
  form->addRow(QStringLiteral("Folder:"), row);
  // The item data holds the enum value, which choice() and Remember() read back, so the order of
  // the items does not matter to them. Only the fallback to index 0 further down relies on BMP
  // being first.
  format_->addItem(QStringLiteral("BMP"), static_cast<int>(PictureFormat::Bmp));
  format_->addItem(QStringLiteral("PNG"), static_cast<int>(PictureFormat::Png));
  form->addRow(QStringLiteral("Format:"), format_);
  palette_->setToolTip(
      QStringLiteral("as shown (View > Palette), movie, a built-in table by name, a palette ID, "
                     "or FILE:ID for a palette of another movie"));
  form->addRow(QStringLiteral("Palette:"), palette_);
  transparency_->setToolTip(
      QStringLiteral("PNG only: none, white, black, index:N or #RRGGBB made transparent"));
  form->addRow(QStringLiteral("Transparent:"), transparency_);
  names_->setPlaceholderText(QStringLiteral("{movie}-{pos}"));
  names_->setToolTip(QStringLiteral("file names of {movie}, {pos}, {id} and {name}"));
  form->addRow(QStringLiteral("Names:"), names_);
  error_->setStyleSheet(QStringLiteral("color: #B00020"));
  error_->setWordWrap(true);
  error_->hide();
  form->addRow(error_);
  // The kinds of vexil-export --kinds; pictures alone unless asked.
  pictures_->setChecked(true);
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(pictures_);
  kinds->addWidget(sounds_);
  kinds->addWidget(palettes_);
  form->addRow(QStringLiteral("Export:"), kinds);
  // The other members, as --kinds text,scripts,media,shapes,filmloops.
  auto* members = new QHBoxLayout;
  for (QCheckBox* box : {text_, scripts_, media_, shapes_, filmLoops_}) {
    // The object name takes the first word of the label: "Shapes (SVG)" becomes exportKindShapes
    // and "Film loops" becomes exportKindFilm. Changing a label's first word therefore changes the
    // name under which the box can be found.
    box->setObjectName(QStringLiteral("exportKind") + box->text().section(QLatin1Char(' '), 0, 0));
    members->addWidget(box);
  }
  text_->setToolTip(QStringLiteral("fields, buttons and text members: .txt and .rtf"));
  scripts_->setToolTip(QStringLiteral("script source where the movie keeps it: .ls"));
  media_->setToolTip(QStringLiteral("Flash, fonts, 3D, PICT and OLE members as stored"));
  filmLoops_->setToolTip(QStringLiteral("film loops are facts only: listed, no file written"));
  form->addRow(QStringLiteral("Members:"), members);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  form->addRow(buttons);
  // QDialog::accept is virtual, so OK reaches the override below and its checks, although the base
  // class is named here.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), folder_->text());
    // A cancelled folder chooser returns an empty string; the folder typed before then stays.
    if (!chosen.isEmpty()) folder_->setText(chosen);
  });
  // Transparency applies to PNG alone, so its field is greyed out for BMP. The text in it is kept
  // and comes back into use when PNG is chosen again.
  const auto followFormat = [this] {
    transparency_->setEnabled(format_->currentData().toInt() ==
                              static_cast<int>(PictureFormat::Png));
  };
  connect(format_, &QComboBox::currentIndexChanged, this, followFormat);

  const QSettings settings;
  // findData gives -1 for a stored number that matches no item; max turns that into 0, which
  // selects BMP.
  format_->setCurrentIndex(std::max(0, format_->findData(settings.value(kFormatKey, 0).toInt())));
  palette_->setCurrentText(settings.value(kPaletteKey, kAsShown).toString());
  transparency_->setCurrentText(settings.value(kTransparencyKey, kNoTransparency).toString());
  names_->setText(settings.value(kNamesKey).toString());
  // Called by hand because currentIndexChanged fires only on a change: with BMP stored the index
  // stays 0, no signal comes, and the transparency field would stay enabled.
  followFormat();
}

// Reads the stored values without building the dialog. A format number other than PNG's leaves the
// default, BMP.
RememberedNaming RememberedExportNaming() {
  const QSettings settings;
  RememberedNaming naming;
  naming.names = settings.value(kNamesKey).toString().toStdString();
  if (settings.value(kFormatKey, 0).toInt() == static_cast<int>(PictureFormat::Png))
    naming.format = PictureFormat::Png;
  std::string ignored;
  // A stored template that fails the check is replaced by the empty one, which means the usual
  // names, so callers get either a template that passed or none. The dialog instead shows the
  // stored text as it is and reports the problem on OK.
  if (!CheckNameTemplate(naming.names, ignored)) naming.names.clear();
  return naming;
}

// Reads the fields in the order palette, transparency, names and stops at the first that fails, so
// `error` names one field at a time and is left alone on success. An empty folder is not an error
// here; RunExportAllDialog deals with it.
std::optional<ExportChoice> ExportAllDialog::choice(QString& error) const {
  ExportChoice choice;
  choice.folder = folder_->text().trimmed();
  choice.format = static_cast<PictureFormat>(format_->currentData().toInt());
  std::string why;
  const QString palette = palette_->currentText().trimmed();
  // Empty text counts as "as shown": the palette stays unset, which stands for the one in the
  // view.
  if (!palette.isEmpty() && palette != kAsShown) {
    PaletteOverride chosen;
    if (!ParsePaletteChoice(palette.toStdString(), chosen, why)) {
      error = QStringLiteral("Palette: %1").arg(QString::fromStdString(why));
      return std::nullopt;
    }
    choice.palette = chosen;
  }
  const QString transparent = transparency_->currentText().trimmed();
  // With BMP the transparency text is not even parsed, so a mistyped value in the disabled field
  // cannot block the export.
  if (choice.format == PictureFormat::Png && !transparent.isEmpty() &&
      transparent != kNoTransparency) {
    Transparency t;
    if (!ParseTransparency(transparent.toStdString(), t, why)) {
      error = QStringLiteral("Transparent: %1").arg(QString::fromStdString(why));
      return std::nullopt;
    }
    choice.transparency = t;
  }
  // Filled by position: the order here must follow the order of the members of ExportKinds.
  // Swapping two boxes would still compile and would export the wrong kinds.
  choice.kinds = {pictures_->isChecked(), sounds_->isChecked(),   palettes_->isChecked(),
                  text_->isChecked(),     scripts_->isChecked(),  media_->isChecked(),
                  shapes_->isChecked(),   filmLoops_->isChecked()};
  choice.names = names_->text().trimmed().toStdString();
  // The empty template skips the check because it has a meaning of its own, the usual names.
  if (!choice.names.empty() && !CheckNameTemplate(choice.names, why)) {
    error = QStringLiteral("Names: %1").arg(QString::fromStdString(why));
    return std::nullopt;
  }
  return choice;
}

// Stores four fields. The folder and the kind boxes are left out, so the next dialog starts again
// with Pictures alone ticked.
void ExportAllDialog::Remember() const {
  QSettings settings;
  // The number stored is the enum value, not the index in the box; renumbering PictureFormat would
  // change what a stored setting means.
  settings.setValue(kFormatKey, format_->currentData().toInt());
  settings.setValue(kPaletteKey, palette_->currentText().trimmed());
  settings.setValue(kTransparencyKey, transparency_->currentText().trimmed());
  settings.setValue(kNamesKey, names_->text().trimmed());
}

// On a field that cannot be read the dialog stays open with the reason shown, and nothing is
// saved. Saving comes before the base call, which closes the dialog.
void ExportAllDialog::accept() {
  QString error;
  if (!choice(error)) {
    error_->setText(error);
    error_->show();
    return;
  }
  Remember();
  QDialog::accept();
}

std::optional<ExportChoice> RunExportAllDialog(QWidget* parent, const QString& folder,
                                               int selected) {
  ExportAllDialog dialog(folder, parent, selected);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  QString error;
  // The fields can still be read because the dialog is hidden, not destroyed, after exec().
  // accept() has just parsed the same texts, so the reason is not passed on.
  std::optional<ExportChoice> choice = dialog.choice(error);
  if (!choice || choice->folder.isEmpty()) return std::nullopt;
  return choice;
}

ReplaceAnswer AskReplace(QWidget* parent, int existing, int total, const QString& folder) {
  // The folder is put in last on purpose: each arg() call replaces the lowest marker in the whole
  // string, so a folder name containing "%2" would be altered by a later call.
  QMessageBox box(QMessageBox::Question, QStringLiteral("Export All"),
                  QStringLiteral("%1 of the %2 files to write are in %3 already.")
                      .arg(existing)
                      .arg(total)
                      .arg(folder),
                  QMessageBox::NoButton, parent);
  QPushButton* replace = box.addButton(QStringLiteral("&Replace"), QMessageBox::DestructiveRole);
  QPushButton* keep = box.addButton(QStringLiteral("&Keep Them"), QMessageBox::AcceptRole);
  box.addButton(QMessageBox::Cancel);
  box.setInformativeText(
      QStringLiteral("Replace them, or keep them and write only the files missing?"));
  // Enter picks the answer that overwrites nothing.
  box.setDefaultButton(keep);
  box.exec();
  if (box.clickedButton() == replace) return ReplaceAnswer::Replace;
  if (box.clickedButton() == keep) return ReplaceAnswer::Keep;
  // Cancel, Escape and closing the box all end here, so only an explicit click or the default
  // button lets the export go on.
  return ReplaceAnswer::Cancel;
}

// Only asks; opening the folder is left to the caller. Close and Escape both give false.
bool OfferOpenFolder(QWidget* parent, const QString& summary, const QString& caption,
                     MessageStyle style, const QString& folder) {
  QMessageBox box(style == MessageStyle::IconHand ? QMessageBox::Warning : QMessageBox::Information,
                  caption, summary, QMessageBox::Close, parent);
  QPushButton* open = box.addButton(QStringLiteral("&Open Folder"), QMessageBox::AcceptRole);
  open->setToolTip(folder);
  box.setDefaultButton(open);
  box.exec();
  return box.clickedButton() == open;
}

// Blocks its caller but not the UI: the local event loop goes on painting and taking clicks on
// Cancel. Cancel only sets the stop token, and the wait goes on until the engine returns, so a
// cancelled run yields a report too.
ExportReport RunExportWithProgress(QWidget* parent, const ExportEngine& engine,
                                   const ExportJob& job) {
  // Before the dialog, whose Cancel it serves, so that it outlives it.
  std::stop_source stop;
  // A negative count is raised to 0. With minimum and maximum both 0 Qt shows a busy bar, until
  // the first progress call sets a real total.
  QProgressDialog progress(QStringLiteral("Exporting pictures..."), QStringLiteral("Cancel"), 0,
                           std::max(job.pictures, 0), parent);
  progress.setWindowTitle(job.positions.empty() ? QStringLiteral("Export All")
                                                : QStringLiteral("Export Selected"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  // Without these two calls the dialog would reset and hide itself on reaching the maximum,
  // possibly while the engine is still finishing.
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  QObject::connect(&progress, &QProgressDialog::canceled, [&stop] { stop.request_stop(); });
  progress.show();

  QEventLoop loop;
  ExportReport report;
  // Progress is handed to the UI thread (dropped once the dialog has gone);
  // the loop ends when the engine has.
  std::thread worker([&] {
    report = engine(
        job,
        [&progress](int done, int total) {
          // Called on the worker thread, where widgets must not be touched; the queued call runs
          // on the dialog's own thread. The numbers are captured by value because the callback has
          // returned by then.
          QMetaObject::invokeMethod(
              &progress,
              [&progress, done, total] {
                progress.setMaximum(total);
                progress.setValue(done);
              },
              Qt::QueuedConnection);
        },
        stop.get_token());
    // Queued, so that a quit from a very fast engine waits as an event until the loop runs; a
    // direct call before exec() would be lost.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  // The worker uses locals of this function by reference, so it must end before they go. The join
  // also makes its write to `report` visible here.
  worker.join();
  return report;
}

}  // namespace vexil::shell
