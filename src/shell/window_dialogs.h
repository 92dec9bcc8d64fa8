// The window's own small dialogs, as the window runs them when no test has
// put a recorder in their place: Open, Save As, the slideshow's interval and
// a palette of another movie. Folders and formats chosen last come from the
// settings and go back there.
#pragma once

#include <QString>
#include <optional>

#include "document/palette_override.h"
#include "shell/save_format.h"
#include "viewer/opening.h"

class QWidget;

namespace vexil::shell {

// Where the settings keep what the window remembers.
inline constexpr const char* kLastOpenFolder = "paths/lastOpenFolder";
inline constexpr const char* kLastSaveFolder = "paths/lastSaveFolder";
inline constexpr const char* kLastExportFolder = "paths/lastExportFolder";
inline constexpr const char* kLastExportBase = "paths/lastExportBase";
inline constexpr const char* kSlideshowInterval = "slideshow/intervalMs";
inline constexpr const char* kLastSaveFormat = "save/format";

// The folder last saved to (the home folder at first).
QString LastSaveFolder();
// Remembers the folder a file was saved to, where the next save starts.
void NoteSaveFolder(const QString& folder);

std::optional<OpenChoice> RunMovieOpenDialog(QWidget* parent);
// `suggested` is the path offered; `alpha` offers PNG first, which keeps it.
std::optional<SaveChoice> RunSaveDialog(QWidget* parent, const QString& suggested, bool alpha);
std::optional<int> RunIntervalDialog(QWidget* parent, int lastMs);
std::optional<PaletteOverride> RunOtherPaletteDialog(QWidget* parent);

}  // namespace vexil::shell
