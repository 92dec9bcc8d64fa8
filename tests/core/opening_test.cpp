/*
 * Tests how a movie file gets opened from the file dialog or by a drop, and what the window and
 * the document hold afterwards. A fake host logs the calls it receives as text, so a test compares
 * the exact sequence of title change, message and repaint, then reads the document's fields.
 * Temporary files supply real movie bytes, or bytes of no movie. The later tests start from a
 * window that already shows a picture, since opening replaces the movie but leaves that picture up
 * until a click steps on.
 */
#include "viewer/opening.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/viewer_movies.h"
#include "fixtures/fake_host.h"
#include "fixtures/temp_file.h"
#include "viewer/stepping.h"

namespace vexil {
namespace {

using fixtures::Bytes;
using fixtures::FakeHost;
using fixtures::MovieKind;
using fixtures::PictureShown;
using fixtures::TempDir;
using fixtures::TempFile;

using Calls = std::vector<std::string>;

// The two messages differ by reader, so the one found in the log tells which reader was given a
// file that is no movie.
const std::string kCannotLoadRiff = "message VexilView: Cannot load MMM Director File! [hand]";
const std::string kCannotLoadFork = "message VexilView: Cannot load Mac Director Resource [hand]";

// The log of a successful opening, in order: the title is set before the window is erased and
// repainted.
Calls Opened(const std::string& title) {
  return {"title " + title, "invalidate erase", "update"};
}
// A refused file still causes the repaint, but there is no title entry: the window keeps the title
// it had.
Calls Refused(const std::string& message) {
  return {message, "invalidate erase", "update"};
}

// Writes a file under a folder, creating the folders on the way.
std::string WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps the bytes as given. The stream closes when the function returns, so the data
  // is on file before a caller opens the path.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

enum class Entry { Dialog, Drop };

// Sends one path through either way in. The dialog hands over the file name along with the path,
// while a drop has the path alone, so there the title and extension must be derived from it.
void Open(ViewerDocument& doc, FakeHost& host, Entry entry, const std::string& path) {
  if (entry == Entry::Dialog)
    CMFileOpen(doc, host, OpenChoice{path, std::filesystem::path(path).filename().string()});
  else
    WMDropFiles(doc, host, FileDrop{{path}, true});
}

// Compares texts and order exactly. Neighbouring literals without a comma join into one string, so
// a comma lost or added here changes the number of filters.
TEST(OpenDialog, FilterList) {
  EXPECT_EQ(
      OpenDialogFilters(),
      (std::vector<std::string>{"All Supported Files (*.vwm *.mmm *.apl *.dir *.dxr *.cst *.dcr "
                                "*.cct *.cxt *.exe *.app *.bin *.hqx *.as *.sit *.sea *.img *.dsk "
                                "*.iso *.zip *.rsrc *.image *.toast *.smi)",
                                "Director Files(*.VWM) (*.vwm *.mmm)", "Application(*.apl) (*.apl)",
                                "Disk Images and Archives (*.bin *.hqx "
                                "*.sit *.sea *.img *.image *.dsk *.iso "
                                "*.toast *.zip *.as *.rsrc)",
                                "Director 4 to 12 Files (*.dir *.dxr *.cst)",
                                "Compressed Shockwave Movies (*.dcr *.cct *.cxt)",
                                "Projectors (*.exe *.app)", "All Files (*)"}));
}

// The first filter shows what the patterns cannot say: names without an
// extension and ISO 9660 names with a version.
TEST(OpenDialog, AllSupportedFilesTakesNamesAsDiscsHaveThem) {
  struct Row {
    const char* name;
    bool shown;
  };
  // A numeric version is set aside before the name is judged: "GAME;1" passes as a name without
  // extension, while "readme.txt;1" still fails as a txt. In "movie.vwm;x" the suffix is no
  // number, so the name is not accepted.
  const Row rows[] = {{"demo.vwm", true},     {"INTRO.MMM", true},     {"HCKRSPC7.MMM;1", true},
                      {"GAME;1", true},       {"Intro", true},         {"._Intro", true},
                      {"movie.DxR", true},    {"movie.dcr", true},     {"Game.exe", true},
                      {"disc.ISO", true},     {"disc.toast", true},    {"archive.zip", true},
                      {"movie.hqx", true},    {"notes.txt", false},    {"picture.bmp", false},
                      {"movie.vwm;x", false}, {"readme.txt;1", false}, {"", false}};
  for (const Row& row : rows) EXPECT_EQ(IsSupportedFileName(row.name), row.shown) << row.name;
}

// The reader follows the movie's bytes, whatever the name; only where the
// bytes are neither kind does the extension decide, "MMM" in any case
// meaning RIFF, with that reader's message.
TEST(OpenMovie, ChoosesTheReaderByContentThenExtension) {
  struct Row {
    const char* name;
    std::optional<MovieKind> contents;  // nothing: bytes of no movie
    const char* ext;
    const char* message;  // nullptr: loaded
  };
  // Several rows set name and contents at odds: FORK.MMM holds a resource fork and movie.mmmm a
  // RIFF movie, and both must load. The JUNK rows have no usable contents, so there the extension
  // picks the message. FileExt keeps a version suffix, as in "MMM;1".
  const Row rows[] = {
      {"INTRO.MMM", MovieKind::Riff, "MMM", nullptr},
      {"intro.mmm", MovieKind::Riff, "mmm", nullptr},
      {"INTRO.VWM", MovieKind::Riff, "VWM", nullptr},
      {"HCKRSPC7.MMM;1", MovieKind::Riff, "MMM;1", nullptr},
      {"FORK.MMM", MovieKind::ResourceFork, "MMM", nullptr},
      {"movie.vwm", MovieKind::ResourceFork, "vwm", nullptr},
      {"GAME.APL", MovieKind::ResourceFork, "APL", nullptr},
      {"movie", MovieKind::ResourceFork, "", nullptr},
      {"movie.mmmm", MovieKind::Riff, "mmmm", nullptr},
      {"JUNK.MMM", std::nullopt, "MMM", kCannotLoadRiff.c_str()},
      {"junk.Mmm", std::nullopt, "Mmm", kCannotLoadRiff.c_str()},
      {"junk.vwm", std::nullopt, "vwm", kCannotLoadFork.c_str()},
      {"junk", std::nullopt, "", kCannotLoadFork.c_str()},
  };
  const Bytes junk(600, 0x5A);
  for (const Entry entry : {Entry::Dialog, Entry::Drop}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (entry == Entry::Dialog ? " by dialog" : " by drop"));
      const TempFile file(row.contents ? fixtures::MovieBytes(*row.contents, 3) : junk, row.name);
      // A fresh document and host for each row, so nothing left by an earlier opening can make a
      // row pass.
      ViewerDocument doc;
      FakeHost host;
      Open(doc, host, entry, file.path());
      // A null message marks a row that loads; it must be tested first, because Refused would
      // build a string from it.
      EXPECT_EQ(host.calls, row.message ? Refused(row.message) : Opened(row.name));
      // The names are in place whether or not the load succeeded.
      EXPECT_EQ(doc.FilePath, file.path());
      EXPECT_EQ(doc.FileTitle, row.name);
      EXPECT_EQ(doc.FileExt, row.ext);
      EXPECT_EQ(doc.MovieLoaded(), row.message == nullptr);
      if (!row.message) {
        EXPECT_EQ(doc.BitmapCount, 3);
      }
    }
  }
}

// A folder's dot does not make the extension, on either way in.
TEST(OpenMovie, ExtensionComesFromTheFileNameNotItsFolder) {
  const TempDir dir;
  const std::string riff =
      WriteFile(dir.path() / "OLD.DIR" / "INTRO.MMM", fixtures::MovieBytes(MovieKind::Riff, 3));
  // Searching the whole path for its last dot would give "MMM/MOVIE" here instead of no extension.
  const std::string fork =
      WriteFile(dir.path() / "NEW.MMM" / "MOVIE", fixtures::MovieBytes(MovieKind::ResourceFork, 3));
  for (const Entry entry : {Entry::Dialog, Entry::Drop}) {
    SCOPED_TRACE(entry == Entry::Dialog ? "dialog" : "drop");
    ViewerDocument doc;
    FakeHost host;
    Open(doc, host, entry, riff);
    EXPECT_EQ(host.calls, Opened("INTRO.MMM"));
    EXPECT_EQ(doc.FileExt, "MMM");
    host.Clear();
    // The same document is used again, so this also shows that the earlier "MMM" is cleared when
    // the new name has no extension.
    Open(doc, host, entry, fork);
    EXPECT_EQ(host.calls, Opened("MOVIE"));
    EXPECT_EQ(doc.FileExt, "");
  }
}

TEST(OpenMovie, NoPathLengthLimit) {
  const TempDir dir;
  // Folder and file name alone come to 305 characters with their separator (100 + 1 + 204), beyond
  // the 260 of the Windows MAX_PATH, while each part stays under the 255 that common file systems
  // allow.
  const std::string name = std::string(200, 'a') + ".MMM";
  const std::string path = WriteFile(dir.path() / std::string(100, 'd') / name,
                                     fixtures::MovieBytes(MovieKind::Riff, 3));
  ViewerDocument doc;
  FakeHost host;
  WMDropFiles(doc, host, FileDrop{{path}, true});
  EXPECT_EQ(host.calls, Opened(name));
  EXPECT_EQ(doc.FilePath, path);
}

TEST(OpenDialog, NameDefaultsToThePathsLastPart) {
  const TempFile file(fixtures::MovieBytes(MovieKind::Riff, 3), "INTRO.MMM");
  ViewerDocument doc;
  FakeHost host;
  // The empty title makes the opening take the name from the path.
  CMFileOpen(doc, host, OpenChoice{file.path(), ""});
  EXPECT_EQ(host.calls, Opened("INTRO.MMM"));
  EXPECT_EQ(doc.FileExt, "MMM");
}

// A window that shows bitmap 0 of a three-bitmap movie, for the cases in
// which a later opening must leave things as they were.
struct ShowingFirstPicture : ::testing::Test {
  // The click is needed because opening alone builds no picture. A failed assertion here keeps the
  // test body from running. Clearing the log leaves the host's title in place, which the later
  // title checks rely on.
  void SetUp() override {
    CMFileOpen(doc, host, OpenChoice{first.path(), "FIRST.MMM"});
    WMLButtonDown(doc, host);
    ASSERT_EQ(PictureShown(doc), 0);
    host.Clear();
  }
  void ExpectUnchanged() {
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(host.title, "FIRST.MMM");
    EXPECT_EQ(doc.FilePath, first.path());
    EXPECT_EQ(doc.FileTitle, "FIRST.MMM");
    EXPECT_EQ(doc.FileExt, "MMM");
    EXPECT_TRUE(doc.MovieLoaded());
    // The index is one past the picture shown: the click built bitmap 0 and then moved forward.
    EXPECT_EQ(doc.CurIndex, 1);
    EXPECT_EQ(PictureShown(doc), 0);
  }

  TempFile first{fixtures::MovieBytes(MovieKind::Riff, 3), "FIRST.MMM"};
  TempFile second{fixtures::MovieBytes(MovieKind::ResourceFork, 2), "SECOND.VWM"};
  ViewerDocument doc;
  FakeHost host;
};

TEST_F(ShowingFirstPicture, CancellingTheDialogChangesNothing) {
  CMFileOpen(doc, host, std::nullopt);
  ExpectUnchanged();
}

TEST_F(ShowingFirstPicture, DropOutsideTheClientAreaChangesNothing) {
  // The file is a good movie, so the drop position alone must stop it. The next drop is inside the
  // area but carries no names.
  WMDropFiles(doc, host, FileDrop{{second.path()}, false});
  ExpectUnchanged();
  WMDropFiles(doc, host, FileDrop{{}, true});
  ExpectUnchanged();
}

TEST_F(ShowingFirstPicture, OnlyTheLastDroppedNameIsOpened) {
  // Were the first two opened, their failures would be reported.
  WMDropFiles(doc, host, FileDrop{{first.path() + ".A", first.path() + ".B", second.path()}, true});
  EXPECT_EQ(host.calls, Opened("SECOND.VWM"));
  EXPECT_EQ(doc.FilePath, second.path());
}

TEST_F(ShowingFirstPicture, ASecondMovieKeepsThePictureUntilTheFirstClick) {
  // Set backward by hand, so that a reset of the direction on opening would show.
  doc.Forward = 0;
  CMFileOpen(doc, host, OpenChoice{second.path(), "SECOND.VWM"});
  EXPECT_EQ(host.calls, Opened("SECOND.VWM"));
  EXPECT_EQ(doc.BitmapCount, 2);
  EXPECT_EQ(doc.CurIndex, 0);
  EXPECT_EQ(doc.Forward, 0);  // opening never turns the direction
  EXPECT_EQ(PictureShown(doc), 0);
  EXPECT_EQ(doc.PicWidth, fixtures::WidthOf(0));
  WMLButtonDown(doc, host);  // backward: the end position, which drops the picture
  EXPECT_EQ(doc.CurIndex, 2);
  // From the end position 2, one step backward reaches bitmap 1, the last of the two.
  WMLButtonDown(doc, host);
  EXPECT_EQ(PictureShown(doc), 1);
}

TEST_F(ShowingFirstPicture, AFailedLoadLeavesNoMovieButThePicture) {
  // Zero bytes match neither kind of movie, so the VWM extension leads to the resource fork
  // message.
  const TempFile broken(Bytes(300, 0), "BROKEN.VWM");
  CMFileOpen(doc, host, OpenChoice{broken.path(), "BROKEN.VWM"});
  EXPECT_EQ(host.calls, Refused(kCannotLoadFork));
  // Window and document now differ: the window keeps the old title, while the document already
  // carries the refused file's name.
  EXPECT_EQ(host.title, "FIRST.MMM");
  EXPECT_EQ(doc.FileTitle, "BROKEN.VWM");
  EXPECT_FALSE(doc.MovieLoaded());

  host.Clear();
  // With no movie loaded a click does nothing, not even a repaint, and Save As stays enabled
  // because it depends on the picture still held.
  WMLButtonDown(doc, host);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(PictureShown(doc), 0);
  EXPECT_EQ(WMInitMenuPopup(doc).fileSaveAs, MenuEnable::Enabled);
}

TEST(OpenMovie, FirstLoadTitlesTheWindowAndBuildsNoPicture) {
  const TempFile file(fixtures::MovieBytes(MovieKind::ResourceFork, 3), "MOVIE.VWM");
  ViewerDocument doc;
  // A stale position, set so that the return to 0 on loading can be seen.
  doc.CurIndex = 2;
  FakeHost host;
  CMFileOpen(doc, host, OpenChoice{file.path(), "MOVIE.VWM"});
  EXPECT_EQ(host.title, "MOVIE.VWM");
  EXPECT_EQ(doc.CurIndex, 0);
  EXPECT_FALSE(doc.PicturePresent());
  EXPECT_EQ(WMInitMenuPopup(doc).fileSaveAs, MenuEnable::Grayed);
}

}  // namespace
}  // namespace vexil
