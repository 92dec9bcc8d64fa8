// The chooser shown when a file (a disk image, an archive) holds several
// movies: one line per movie, as the opening describes them.
#pragma once

#include <QDialog>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class QListWidget;

namespace vexil::shell {

class MovieChooserDialog : public QDialog {
  Q_OBJECT

 public:
  MovieChooserDialog(const std::vector<std::string>& choices, QWidget* parent);
  QListWidget& list() { return *list_; }
  // The row chosen, once accepted.
  std::optional<std::size_t> chosen() const;

 private:
  QListWidget* list_;
};

// Runs the dialog modally; nothing when the person cancels.
std::optional<std::size_t> RunMovieChooser(QWidget* parent,
                                           const std::vector<std::string>& choices);

}  // namespace vexil::shell
