// Running a helper program (unar) on a file: found on PATH as PATH stands at
// the call, started without a shell, fed nothing, and stopped when it runs
// too long or writes too much.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexil {

// The full path of an executable program on PATH, or empty.
std::string FindOnPath(std::string_view program);

// A folder only this user can enter (mode 0700), made under the system's
// temporary folder and removed with all it holds when the object goes away.
class PrivateFolder {
 public:
  // Empty when no folder could be made.
  static std::optional<PrivateFolder> Make();
  PrivateFolder(PrivateFolder&& other) noexcept;
  PrivateFolder& operator=(PrivateFolder&&) = delete;
  PrivateFolder(const PrivateFolder&) = delete;
  ~PrivateFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  explicit PrivateFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

struct ToolLimits {
  std::chrono::seconds time{120};
  // All bytes the program may leave under the watched folder.
  std::uint64_t bytes = 0;
};

struct ToolRun {
  bool started = false;
  bool exited = false;  // ended by itself (exitStatus holds its status)
  int exitStatus = -1;
  // How it was stopped, when it was ("was stopped after 120 s").
  std::string stopped;
};

// Runs program with args (argv[1]...), standard input, output and error on
// /dev/null, and waits for it. The bytes under watched are measured while it
// runs; the program is killed when they pass limits.bytes or its time is up.
ToolRun RunTool(const std::string& program, const std::vector<std::string>& args,
                const std::filesystem::path& watched, const ToolLimits& limits);

// The bytes in the regular files under a folder (links not followed).
std::uint64_t BytesUnder(const std::filesystem::path& folder);

}  // namespace vexil
