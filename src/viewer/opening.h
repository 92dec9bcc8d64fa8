// Opening a movie: the Open dialog's choice or a drop fills the file names of
// the document, then OpenMovie loads the indexes and refreshes the window.
// Opening builds no picture; the first click does.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/viewer_document.h"
#include "document/viewer_host.h"

namespace vexil {

// One entry of the Open dialog's filter list.
struct OpenFilter {
  std::string_view description;
  std::array<std::string_view, 12> patterns;  // empty patterns are unused
};

// Every name pattern of a file Vexil reads: movies of each kind, cast
// libraries, projectors, wrappers, disk images and archives.
inline constexpr std::array<std::string_view, 24> kSupportedPatterns{
    "*.vwm", "*.mmm", "*.apl", "*.dir", "*.dxr",  "*.cst",   "*.dcr",   "*.cct",
    "*.cxt", "*.exe", "*.app", "*.bin", "*.hqx",  "*.as",    "*.sit",   "*.sea",
    "*.img", "*.dsk", "*.iso", "*.zip", "*.rsrc", "*.image", "*.toast", "*.smi"};

// The name of the filter of all of them, which also shows names without an
// extension and ISO 9660 names with a version ("HCKRSPC7.MMM;1"), as movies
// copied from discs often are: a pattern cannot say that, so the dialog asks
// IsSupportedFileName.
inline constexpr std::string_view kAllSupportedFilter = "All Supported Files";

// The first two filters as they always were; then the forms movies
// arrive in today, the later Director files, and everything.
inline constexpr std::array<OpenFilter, 7> kOpenFilters{{
    {"Director Files(*.VWM)", {"*.vwm", "*.mmm"}},
    {"Application(*.apl)", {"*.apl", ""}},
    {"Disk Images and Archives",
     {"*.bin", "*.hqx", "*.sit", "*.sea", "*.img", "*.image", "*.dsk", "*.iso", "*.toast", "*.zip",
      "*.as", "*.rsrc"}},
    {"Director 4 to 12 Files", {"*.dir", "*.dxr", "*.cst"}},
    {"Compressed Shockwave Movies", {"*.dcr", "*.cct", "*.cxt"}},
    {"Projectors", {"*.exe", "*.app"}},
    {"All Files", {"*"}},
}};

// Whether the All Supported filter shows a file of this name (no folder):
// one of kSupportedPatterns in any case, a name without an extension, or
// either of those with an ISO 9660 version (";1") after it.
bool IsSupportedFileName(std::string_view name);

// The filter in the dialog's textual form, "Director Files(*.VWM) (*.vwm *.mmm)".
std::string FilterText(const OpenFilter& filter);
// All filters in that form: "All Supported Files" first, then kOpenFilters
// in order.
std::vector<std::string> OpenDialogFilters();

// What the Open dialog returns when the user accepts a file.
struct OpenChoice {
  std::string path;      // the full path
  std::string fileName;  // the name without its folder; taken from path when empty
};

// The Open command after its dialog has closed; nothing (the dialog was
// cancelled or failed) changes nothing. `innerPath` names the movie inside
// a container to open without asking (File > Open Recent); when it is no
// longer there, the person is asked as usual.
void CMFileOpen(ViewerDocument& doc, ViewerHost& host, const std::optional<OpenChoice>& choice,
                std::string_view innerPath = {});

// Files dropped on the window.
struct FileDrop {
  std::vector<std::string> names;  // full paths, in the order the platform lists them
  bool inClientArea = false;       // false when dropped on the frame, menu or scroll bars
};

// Opens the last name of a drop; a drop outside the client area, or one
// with no names, changes nothing.
void WMDropFiles(ViewerDocument& doc, ViewerHost& host, const FileDrop& drop);

// Loads the movie named by FilePath and FileExt with the reader for its kind
// and repaints the window. The title becomes FileTitle when the load
// succeeds; a failed load leaves no movie loaded. The current picture is not
// touched either way.
void OpenMovie(ViewerDocument& doc, ViewerHost& host);

}  // namespace vexil
