/*
 * Finds a helper program, gives it a private folder to work in and runs it under limits of time
 * and bytes written. The parent polls the child instead of blocking on it, since it has to watch
 * the clock and the folder's size meanwhile. A child that was started is normally reaped before
 * the run returns, whether it ended by itself or was killed.
 */
#include "container/external_tool.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace vexil {

namespace fs = std::filesystem;

std::string FindOnPath(std::string_view program) {
  if (program.empty() || program.find('/') != std::string_view::npos) return {};
  const char* env = std::getenv("PATH");
  const std::string_view path = env ? env : "/usr/local/bin:/usr/bin:/bin";
  std::size_t from = 0;
  // Less-or-equal lets a trailing colon count as one more, empty entry: with "/bin:" the second
  // round starts at 5, the length, and looks in the current directory.
  while (from <= path.size()) {
    std::size_t colon = path.find(':', from);
    if (colon == std::string_view::npos) colon = path.size();
    std::string dir(path.substr(from, colon - from));
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + std::string(program);
    struct stat st {};
    // stat follows links, so a link to a program is accepted; the regular-file test turns away
    // folders, which can pass the X_OK test too.
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    from = colon + 1;
  }
  return {};
}

std::optional<PrivateFolder> PrivateFolder::Make() {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  std::string pattern = ((ec ? fs::path("/tmp") : base) / "vexil-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so pattern holds the real name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;  // mkdtemp makes it 0700
  return PrivateFolder(fs::path(pattern));
}

// The source's path is cleared explicitly because a moved-from path has no guaranteed value, and
// its destructor would otherwise remove the folder now owned here.
PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept : path_(std::move(other.path_)) {
  other.path_.clear();
}

PrivateFolder::~PrivateFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);  // removes links themselves, never what they point at
}

std::uint64_t BytesUnder(const fs::path& folder) {
  std::uint64_t total = 0;
  std::error_code ec;
  // Files may come and go during the walk: one that cannot be measured is skipped, while an error
  // in the iteration itself ends it with the total so far.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (it->is_symlink(fileEc) || !it->is_regular_file(fileEc)) continue;
    const auto size = it->file_size(fileEc);
    if (!fileEc) total += size;
  }
  return total;
}

ToolRun RunTool(const std::string& program, const std::vector<std::string>& args,
                const fs::path& watched, const ToolLimits& limits) {
  ToolRun run;
  // Everything the child needs is made before fork: between fork and exec
  // it may only make async-signal-safe calls.
  std::vector<std::string> owned;
  owned.push_back(program);
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into owned, which must not change from here until exec.
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  const rlimit fileLimit{static_cast<rlim_t>(limits.bytes), static_cast<rlim_t>(limits.bytes)};

  const pid_t pid = ::fork();
  if (pid < 0) return run;
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    // No single file beyond the limit, even between two measurements.
    if (limits.bytes > 0) ::setrlimit(RLIMIT_FSIZE, &fileLimit);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  run.started = true;

  const auto deadline = std::chrono::steady_clock::now() + limits.time;
  int status = 0;
  for (int round = 0;; ++round) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    // Neither exited nor stopped is set here, so the outcome stays unknown to the caller.
    if (done < 0 && errno != EINTR) return run;
    if (std::chrono::steady_clock::now() > deadline) {
      // The folder is measured every tenth round only, as this walks the whole tree: about every
      // 20 ms during the first 50 rounds, then every 200 ms. A limit of 0 bytes means no limit.
      run.stopped = "was stopped after " + std::to_string(limits.time.count()) + " s";
    } else if (limits.bytes > 0 && round % 10 == 9 && BytesUnder(watched) > limits.bytes) {
      run.stopped =
          "was stopped after writing more than " + std::to_string(limits.bytes) + " bytes";
    }
    if (!run.stopped.empty()) {
      ::kill(pid, SIGKILL);
      // Reaps the killed child, which would otherwise stay behind as a zombie.
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(round < 50 ? 2 : 20));
  }
  if (WIFEXITED(status)) {
    // A failed exec also arrives here, as exit status 127.
    run.exited = true;
    run.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    run.stopped = "was ended by signal " + std::to_string(WTERMSIG(status));
  }
  return run;
}

}  // namespace vexil
