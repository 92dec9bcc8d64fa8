/*
 * Carries one file at a time from its entry to the disk. Write asks FolderFor for an open folder,
 * which has MakeFolder open the movie's own folder first, and then writes by bare name inside it.
 * Both outcomes go into the file's entry, while a fault that ends the movie goes through Stop into
 * the shared result. A caller must set file.file, below folder(), before KeepExisting or Write.
 */
#include "export/movie_output.h"

#include <system_error>

#include "document/reason.h"
#include "export/picture_writer.h"
#include "export/whole_file.h"

namespace vexil {

bool MovieOutput::KeepExisting(PictureResult& file) const {
  std::error_code ec;
  if (!options_.keepExisting ||
      !std::filesystem::exists(std::filesystem::symlink_status(file.file, ec)))
    return false;
  file.outcome = PictureOutcome::Kept;
  return true;
}

bool MovieOutput::Stop(std::string reason) {
  result_.outcome = MovieOutcome::OutputFault;
  result_.reason = std::move(reason);
  // The constant false lets a caller stop the movie and report it in one return.
  return false;
}

bool MovieOutput::MakeFolder(PictureResult& file) {
  if (folder_.is_open()) return true;
  OutputFolderResult opened = OpenOutputFolder(options_.outputDir, inside_);
  if (!opened.folder.is_open()) {
    file.outcome = PictureOutcome::NotAttempted;
    return Stop(std::move(opened.reason));
  }
  folder_ = std::move(opened.folder);
  return true;
}

int MovieOutput::FolderFor(PictureResult& file) {
  if (!MakeFolder(file)) return -1;
  // Worked out from the text of the paths alone: with path_ out/a, the file out/a/x/p.png gives x,
  // and out/a/p.png gives an empty path, the movie's own folder.
  const std::filesystem::path below = file.file.lexically_relative(path_).parent_path();
  if (below.empty() || below == ".") return folder_.fd();
  auto it = below_.find(below);
  if (it == below_.end()) {
    // The names' folders are plain parts (output_names.h): made and entered
    // one at a time without following links, as the movie's own folder is.
    OutputFolderResult opened = OpenOutputFolder(options_.outputDir, inside_ / below);
    if (!opened.folder.is_open()) {
      file.outcome = PictureOutcome::NotAttempted;
      Stop(std::move(opened.reason));
      return -1;
    }
    // Kept open under its relative path, so later files for the same folder reuse it.
    it = below_.emplace(below, std::move(opened.folder)).first;
  }
  return it->second.fd();
}

bool MovieOutput::Write(PictureResult& file, std::span<const std::uint8_t> bytes) {
  const int fd = FolderFor(file);
  if (fd < 0) return false;
  const int error =
      WriteWholeFileIn(fd, file.file.filename().string(), file.file, bytes, options_.naming);
  if (error == 0) {
    file.outcome = PictureOutcome::Written;
    return true;
  }
  file.outcome = PictureOutcome::NotWritten;
  file.reason = SystemReason(error);
  // Any other fault costs only this file: true lets the caller go on to the next.
  if (FaultRepeats(error))
    return Stop("stopped: " + path_.string() + " takes no more files (" + file.reason + ")");
  return true;
}

}  // namespace vexil
