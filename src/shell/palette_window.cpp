/*
 * Shows a colour table as a grid of swatches and saves it as a palette file. setTable hands the
 * colours to the swatch widget, and ShowEntry and SaveTo read them back from there; the window
 * itself keeps the name, folder and file stem. Mouse moves over the grid become entry numbers,
 * which the hovered signal carries to the label below. Saving runs from saveAs through a
 * replaceable chooser to SaveTo, and the folder and extension are remembered only once the file is
 * committed.
 */
#include "shell/palette_window.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QVBoxLayout>

#include "export/palette_files.h"

namespace vexil::shell {

namespace {

const QString kLastPaletteFormat = QStringLiteral("paletteWindow/lastExtension");

QColor ColourOf(std::uint32_t rgb) {
  return QColor::fromRgb(static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                         static_cast<int>(rgb & 0xFF));
}

std::optional<QString> RunPaletteSaveDialog(QWidget* parent, const QString& suggested) {
  const QString act = QStringLiteral("Adobe Color Table (*.act)");
  const QString gpl = QStringLiteral("GIMP Palette (*.gpl)");
  const QString pal = QStringLiteral("Microsoft Palette (*.pal)");
  const QString suffix = QFileInfo(suggested).suffix().toLower();
  // The starting filter follows the suggested suffix, with .act for anything else. The dialog then
  // overwrites it with the filter the person picked, which decides the extension added below.
  QString selected = suffix == QStringLiteral("gpl")   ? gpl
                     : suffix == QStringLiteral("pal") ? pal
                                                       : act;
  const QString path = QFileDialog::getSaveFileName(
      parent, QStringLiteral("Save Colour Table"), suggested,
      QStringList{act, gpl, pal}.join(QStringLiteral(";;")), &selected);
  if (path.isEmpty()) return std::nullopt;
  // A name typed without an extension takes the chosen filter's.
  if (QFileInfo(path).suffix().isEmpty())
    return path + (selected == gpl   ? QStringLiteral(".gpl")
                   : selected == pal ? QStringLiteral(".pal")
                                     : QStringLiteral(".act"));
  return path;
}

}  // namespace

PaletteSwatches::PaletteSwatches(QWidget* parent) : QWidget(parent) {
  // Without tracking, move events arrive only while a button is held, and hovering would name no
  // entry.
  setMouseTracking(true);
}

void PaletteSwatches::setColours(std::vector<std::uint32_t> colours) {
  colours_ = std::move(colours);
  updateGeometry();
  update();
}

std::optional<int> PaletteSwatches::entryAt(QPoint point) const {
  // Division truncates toward zero, so x = -5 would land in column 0 without this test.
  if (point.x() < 0 || point.y() < 0) return std::nullopt;
  const int column = point.x() / kCell;
  const int row = point.y() / kCell;
  if (column >= kColumns) return std::nullopt;
  // Point (40, 20) is column 2, row 1, hence entry 18. The last row may be partly filled, so the
  // entry is checked against the size as well.
  const int entry = row * kColumns + column;
  if (entry >= static_cast<int>(colours_.size())) return std::nullopt;
  return entry;
}

QSize PaletteSwatches::sizeHint() const {
  // Rounds up: 17 colours take (17 + 15) / 16 = 2 rows, a hint of 289 by 37 pixels. An empty table
  // still gets one row, and the extra pixel holds the outline's right and bottom edges.
  const int rows = std::max(1, (static_cast<int>(colours_.size()) + kColumns - 1) / kColumns);
  return {kColumns * kCell + 1, rows * kCell + 1};
}

void PaletteSwatches::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QColor(0x40, 0x40, 0x40));
  for (std::size_t k = 0; k < colours_.size(); ++k) {
    const int column = static_cast<int>(k) % kColumns;
    const int row = static_cast<int>(k) / kColumns;
    const QRect cell(column * kCell, row * kCell, kCell, kCell);
    painter.fillRect(cell, ColourOf(colours_[k]));
    // The outline reaches one pixel beyond the cell, so neighbours share a line; no brush is set,
    // which leaves the fill visible.
    painter.drawRect(cell);
  }
}

void PaletteSwatches::mouseMoveEvent(QMouseEvent* event) {
  emit hovered(entryAt(event->position().toPoint()));
}

void PaletteSwatches::leaveEvent(QEvent*) {
  emit hovered(std::nullopt);
}

PaletteWindow::PaletteWindow(QWidget* parent)
    : QDialog(parent),
      swatches_(new PaletteSwatches),
      summary_(new QLabel),
      entry_(new QLabel),
      save_(new QPushButton(QStringLiteral("&Save As..."))),
      saveChooser_(RunPaletteSaveDialog) {
  setWindowTitle(QStringLiteral("Colour Table"));
  setObjectName(QStringLiteral("colourTable"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary_);
  layout->addWidget(swatches_);
  layout->addWidget(entry_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  buttons->addButton(save_, QDialogButtonBox::ActionRole);
  layout->addWidget(buttons);
  // Holds the window at its size hint, so it grows and shrinks with the number of swatch rows.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  connect(save_, &QPushButton::clicked, this, &PaletteWindow::saveAs);
  connect(swatches_, &PaletteSwatches::hovered, this, &PaletteWindow::ShowEntry);
  setTable({}, {});
}

void PaletteWindow::setTable(std::vector<std::uint32_t> colours, const QString& name) {
  name_ = name;
  // Counted before the move below gives the vector away.
  const int count = static_cast<int>(colours.size());
  swatches_->setColours(std::move(colours));
  summary_->setText(count == 0
                        ? QStringLiteral("The picture on screen has no colour table.")
                        : QStringLiteral("%1: %2 colours").arg(name, QString::number(count)));
  save_->setEnabled(count > 0);
  // An entry named from the previous table may not exist in this one.
  ShowEntry(std::nullopt);
}

QString PaletteWindow::summary() const {
  return summary_->text();
}

QString PaletteWindow::entryText() const {
  return entry_->text();
}

void PaletteWindow::ShowEntry(std::optional<int> entry) {
  if (!entry) {
    entry_->setText(QStringLiteral(" "));
    return;
  }
  // There is no range check here: the index must come from entryAt on the current table. For
  // 0x0A80FF the text ends in RGB 10, 128, 255 (#0A80FF); the padding restores the leading zero
  // that the hex conversion drops.
  const std::uint32_t rgb = swatches_->colours()[static_cast<std::size_t>(*entry)];
  entry_->setText(QStringLiteral("Index %1: RGB %2, %3, %4 (#%5)")
                      .arg(*entry)
                      .arg(rgb >> 16 & 0xFF)
                      .arg(rgb >> 8 & 0xFF)
                      .arg(rgb & 0xFF)
                      .arg(QString::number(rgb & 0xFFFFFF, 16).rightJustified(6, '0').toUpper()));
}

bool PaletteWindow::SaveTo(QString path, QString& error) const {
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".act");
  const std::optional<PaletteFileFormat> format =
      PaletteFileFormatFor(QFileInfo(path).fileName().toStdString());
  if (!format) {
    error = QStringLiteral("%1: a colour table is saved as .act, .gpl or .pal")
                .arg(QFileInfo(path).fileName());
    return false;
  }
  const std::vector<std::uint8_t> bytes =
      PaletteFileBytes(*format, swatches_->colours(), name_.toStdString());
  // The bytes go to a temporary file that replaces the target at commit, so a failed open, write
  // or commit leaves an existing file as it was. The conditions stop at the first failure, which
  // errorString then describes.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size()) ||
      !file.commit()) {
    error = QStringLiteral("%1: %2").arg(path, file.errorString());
    return false;
  }
  QSettings().setValue(kLastPaletteFormat, QFileInfo(path).suffix());
  return true;
}

void PaletteWindow::saveAs() {
  QString stem = stem_.isEmpty() ? name_ : stem_;
  // Slashes, backslashes and colons could be read as part of a path: A/B:C becomes A_B_C.
  stem.replace(QRegularExpression(QStringLiteral("[/\\\\:]")), QStringLiteral("_"));
  const QString extension = QSettings().value(kLastPaletteFormat, QStringLiteral("act")).toString();
  const QString folder = folder_.isEmpty() ? QDir::homePath() : folder_;
  const std::optional<QString> path =
      saveChooser_(this, QDir(folder).filePath(stem + QLatin1Char('.') + extension));
  if (!path) return;
  QString error;
  if (!SaveTo(*path, error)) {
    QMessageBox::warning(this, QStringLiteral("Colour Table"), error);
    return;
  }
  // The next picture or table saved is offered the same folder.
  folder_ = QFileInfo(*path).absolutePath();
  QSettings().setValue(QStringLiteral("paths/lastSaveFolder"), folder_);
}

}  // namespace vexil::shell
