// The files of one movie going into its folder: the folder made at the first
// file, an existing file kept when asked, and an output fault that will
// repeat ending the movie after its first report. Shared by pictures, sounds
// and palettes, so all three name, keep and fail alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "export/export_options.h"
#include "export/export_results.h"

namespace vexil {

class MovieOutput {
 public:
  MovieOutput(std::filesystem::path folder, const ExportOptions& options, MovieResult& result)
      : folder_(std::move(folder)), options_(options), result_(result) {}

  const std::filesystem::path& folder() const { return folder_; }

  // True when the file exists and is to be kept: the entry says so.
  bool KeepExisting(PictureResult& file) const;

  // Writes bytes as file.file. False when the movie stops here (the folder
  // cannot be made, or a fault that will repeat); the result says why.
  bool Write(PictureResult& file, std::span<const std::uint8_t> bytes);

  // Makes the folder; false (the movie stopped) when it cannot be made.
  bool MakeFolder(PictureResult& file);

  // Ends the movie for an output fault.
  bool Stop(std::string reason);

 private:
  std::filesystem::path folder_;
  const ExportOptions& options_;
  MovieResult& result_;
  bool folderMade_ = false;
};

}  // namespace vexil
