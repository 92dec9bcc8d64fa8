// The files of one movie going into its folder: the folder made and opened
// at the first file (without following links below the output folder), an
// existing file kept when asked, and an output fault that will repeat
// ending the movie after its first report. Shared by pictures, sounds and
// palettes, so all three name, keep and fail alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>

#include "export/export_options.h"
#include "export/export_results.h"
#include "export/output_folder.h"

namespace vexil {

class MovieOutput {
 public:
  // The movie's folder is `inside` (plain names) below the output folder.
  MovieOutput(std::filesystem::path inside, const ExportOptions& options, MovieResult& result)
      : inside_(std::move(inside)),
        path_(inside_.empty() ? options.outputDir : options.outputDir / inside_),
        options_(options),
        result_(result) {}

  // The folder's path, for names and messages.
  const std::filesystem::path& folder() const { return path_; }
  // The open folder once MakeFolder has answered true.
  int fd() const { return folder_.fd(); }

  // True when the file exists (a link in its place too) and is to be kept:
  // the entry says so.
  bool KeepExisting(PictureResult& file) const;

  // Writes bytes as file.file. False when the movie stops here (the folder
  // cannot be made, or a fault that will repeat); the result says why.
  bool Write(PictureResult& file, std::span<const std::uint8_t> bytes);

  // Makes and opens the folder; false (the movie stopped) when it cannot.
  bool MakeFolder(PictureResult& file);

  // The open folder file.file goes into: the movie's, or one below it that
  // a '/' of the name template makes (made as the movie's is). -1 when the
  // movie stopped because it cannot be made.
  int FolderFor(PictureResult& file);

  // Ends the movie for an output fault.
  bool Stop(std::string reason);

 private:
  std::filesystem::path inside_;
  std::filesystem::path path_;
  const ExportOptions& options_;
  MovieResult& result_;
  OpenFolder folder_;
  std::map<std::filesystem::path, OpenFolder> below_;
};

}  // namespace vexil
