// What vexil-export writes, for the suites that compare the viewer's files
// with it (VEXIL_EXPORT_PATH is the exporter built beside the suite).
#pragma once

#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "fixtures/temp_file.h"

namespace vexil::testing {

inline std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file below dir, by its path from dir.
inline std::map<std::string, std::string> FilesIn(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  if (!std::filesystem::exists(dir)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.is_regular_file())
      files[entry.path().lexically_relative(dir).generic_string()] = ReadWholeFile(entry.path());
  return files;
}

// What vexil-export writes into a fresh folder for these arguments.
inline std::map<std::string, std::string> ExportersFiles(const QStringList& arguments) {
  const fixtures::TempDir theirs;
  QProcess exporter;
  exporter.start(VEXIL_EXPORT_PATH,
                 QStringList{"-o", QString::fromStdString(theirs.path().string())} + arguments);
  if (!exporter.waitForFinished(60000)) return {};
  return FilesIn(theirs.path());
}

}  // namespace vexil::testing
