// The chooser shown when a file (a disk image, an archive) holds several
// movies: one line per movie, as the opening describes them, under a warning
// of what was cut when the file was read only in part.
#pragma once

#include <QDialog>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;

namespace vexil::shell {

class MovieChooserDialog : public QDialog {
  Q_OBJECT

 public:
  MovieChooserDialog(const std::vector<std::string>& choices,
                     const std::vector<std::string>& problems, QWidget* parent);
  QListWidget& list() { return *list_; }
  // The warning line; hidden when the file was read whole.
  QLabel& warning() { return *warning_; }
  // Hides the movies whose line does not hold the text typed.
  QLineEdit& filter() { return *filter_; }
  // The row chosen, once accepted.
  std::optional<std::size_t> chosen() const;

 private:
  QListWidget* list_;
  QLabel* warning_;
  QLineEdit* filter_;
};

// Runs the dialog modally; nothing when the person cancels.
std::optional<std::size_t> RunMovieChooser(QWidget* parent, const std::vector<std::string>& choices,
                                           const std::vector<std::string>& problems);

}  // namespace vexil::shell
