// A viewer window for the Qt tests, with every dialog and message box
// replaced by a recorder, settings kept apart from the person's own, and
// helpers that act as a person would (keys, clicks, menus).
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "core/viewer_movies.h"
#include "fixtures/temp_file.h"
#include "shell/viewer_window.h"
#include "viewer/menu_commands.h"
#include "viewer/show_position.h"

namespace vexil::testing {

struct Message {
  QString text;
  QString caption;
  MessageStyle style;
  bool operator==(const Message&) const = default;
};

// Settings go to Qt's test location, in a file of this process's own (the
// suites run in parallel), and start empty.
inline void UseTestSettings() {
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication::setOrganizationName(QStringLiteral("VexilTests"));
  QCoreApplication::setApplicationName(
      QStringLiteral("VexilViewTests-%1").arg(QCoreApplication::applicationPid()));
  QSettings().clear();
}

// Removes that file when the suite ends.
inline void RemoveTestSettings() {
  const QString file = QSettings().fileName();
  QFile::remove(file);
}

struct Harness {
  Harness() {
    window.setMessagePresenter(
        [this](QWidget*, const QString& text, const QString& caption, MessageStyle style) {
          messages.push_back({text, caption, style});
        });
    window.setOpenChooser([this](QWidget*) {
      ++openAsked;
      return openChoice;
    });
    window.setSaveChooser([this](QWidget*) {
      ++saveAsked;
      return savePath;
    });
    window.setExportChooser([this](QWidget*, const QString&, int selected) {
      exportSelected = selected;
      return exportChoice;
    });
    window.setOtherPaletteChooser([this](QWidget*) { return otherPalette; });
    window.setReplaceAsker([this](QWidget*, int existing, int total, const QString& folder) {
      replaceAsked.push_back({existing, total, folder});
      return replaceAnswer;
    });
    // The summary and the folder come in one box.
    window.setFolderOffer([this](QWidget*, const QString& summary, const QString& caption,
                                 MessageStyle style, const QString& folder) {
      messages.push_back({summary, caption, style});
      offeredFolders.push_back(folder);
      return openFolder;
    });
    window.setFolderOpener([this](const QString& folder) { openedFolders.push_back(folder); });
    window.setIntervalChooser([this](QWidget*, int lastMs) {
      lastInterval = lastMs;
      return interval;
    });
    window.setMovieChooser([this](QWidget*, const std::vector<std::string>& lines,
                                  const std::vector<std::string>& problems) {
      chooserLines = lines;
      chooserProblems = problems;
      ++chooserAsked;
      return movieChoice;
    });
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
  }

  void Open(const std::string& path, const std::string& name) {
    openChoice = OpenChoice{path, name};
    window.action(kCmFileOpen)->trigger();
  }
  void Open(const fixtures::TempFile& file, const std::string& name) { Open(file.path(), name); }
  QWidget* viewport() { return window.view().viewport(); }
  QImage Paint() { return viewport()->grab().toImage(); }
  void Click() { QTest::mouseClick(viewport(), Qt::LeftButton, {}, QPoint(5, 5)); }
  void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(&window, static_cast<Qt::Key>(key), modifiers);
  }
  void OpenMenu(const QString& title) {
    for (QMenu* menu : window.menuBar()->findChildren<QMenu*>())
      if (menu->title() == title) emit menu->aboutToShow();
  }
  int shown() const { return fixtures::PictureShown(window.document()); }
  // The position built last, for movies of any pixels; -1 before any.
  int builtPosition() const {
    const ViewerDocument& doc = window.document();
    return doc.PicturePresent() ? ShownPosition(doc) : -1;
  }

  shell::ViewerWindow window;
  std::vector<Message> messages;
  std::optional<OpenChoice> openChoice;
  std::optional<std::string> savePath;
  std::optional<shell::ExportChoice> exportChoice;
  int exportSelected = -1;  // the count the last Export dialog was given
  std::optional<PaletteOverride> otherPalette;
  std::optional<std::size_t> movieChoice;
  std::vector<std::string> chooserLines;
  std::vector<std::string> chooserProblems;
  int chooserAsked = 0;
  int openAsked = 0;
  int saveAsked = 0;
  // Export All's questions, as asked: existing files, total, folder.
  struct ReplaceQuestion {
    int existing;
    int total;
    QString folder;
  };
  std::vector<ReplaceQuestion> replaceAsked;
  shell::ReplaceAnswer replaceAnswer = shell::ReplaceAnswer::Replace;
  std::vector<QString> offeredFolders;
  bool openFolder = false;
  std::vector<QString> openedFolders;
  std::optional<int> interval;
  int lastInterval = 0;
};

}  // namespace vexil::testing
