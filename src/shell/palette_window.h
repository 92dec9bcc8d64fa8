// View > Colour Table: the colour table of the picture on screen as a grid
// of swatches (the entry under the pointer named below it), saved as an
// Adobe .act, GIMP .gpl or Microsoft .pal file.
#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace vexil::shell {

// The grid itself: 16 swatches a row, entry 0 at the top left.
class PaletteSwatches : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kColumns = 16;
  static constexpr int kCell = 18;

  explicit PaletteSwatches(QWidget* parent = nullptr);
  void setColours(std::vector<std::uint32_t> colours);
  const std::vector<std::uint32_t>& colours() const { return colours_; }
  // The entry drawn at a point of the widget; nothing between or past them.
  std::optional<int> entryAt(QPoint point) const;
  QSize sizeHint() const override;

 signals:
  void hovered(std::optional<int> entry);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  std::vector<std::uint32_t> colours_;
};

class PaletteWindow : public QDialog {
  Q_OBJECT

 public:
  // Where to save; nothing when the person cancels. `suggested` is a path
  // with the last format's extension.
  using SaveChooser =
      std::function<std::optional<QString>(QWidget* parent, const QString& suggested)>;

  explicit PaletteWindow(QWidget* parent = nullptr);

  // The colours (0xRRGGBB) and the name of the table they come from ("CLUT
  // 1028 of INTRO.MMM"); no colours for a picture above 8 bits or none.
  void setTable(std::vector<std::uint32_t> colours, const QString& name);
  const PaletteSwatches& swatches() const { return *swatches_; }
  QString summary() const;
  QString entryText() const;

  void setSaveChooser(SaveChooser chooser) { saveChooser_ = std::move(chooser); }
  void setSuggestedFolder(const QString& folder) { folder_ = folder; }
  // The file name offered, without its extension (the table's name when
  // unset).
  void setSuggestedName(const QString& stem) { stem_ = stem; }
  // Asks where and saves, as the window's Save button does.
  void saveAs();
  // Writes the table in the format the extension names (.act when it names
  // none, the extension added); false with the reason.
  bool SaveTo(QString path, QString& error) const;

 private:
  void ShowEntry(std::optional<int> entry);

  PaletteSwatches* swatches_;
  QLabel* summary_;
  QLabel* entry_;
  QPushButton* save_;
  QString name_;
  QString folder_;
  QString stem_;
  SaveChooser saveChooser_;
};

}  // namespace vexil::shell
