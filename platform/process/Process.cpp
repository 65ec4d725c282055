#include "platform/process/Process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/fs/Fs.h"

extern char** environ;

namespace plat {
namespace {

bool IsExecutable(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

// The parent process id of `pid` from /proc, or -1.
int ParentOf(int pid) {
  std::vector<uint8_t> stat;
  if (!ReadFile("/proc/" + std::to_string(pid) + "/stat", stat)) return -1;
  const std::string text(stat.begin(), stat.end());
  // "pid (name) state ppid ...": the name may hold blanks and parentheses.
  const size_t close = text.rfind(')');
  if (close == std::string::npos || close + 4 >= text.size()) return -1;
  char state = 0;
  int parent = -1;
  if (std::sscanf(text.c_str() + close + 1, " %c %d", &state, &parent) != 2) return -1;
  return state == 'Z' ? -1 : parent;
}

// The target of a /proc link such as /proc/<pid>/exe, or "".
std::string LinkTarget(const std::string& link) {
  char buf[4096];
  const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

// Waits up to `ms` for `gone` to hold.
template <typename Gone>
bool WaitGone(int ms, Gone gone) {
  for (int waited = 0; waited < ms; waited += 20) {
    if (gone()) return true;
    ::usleep(20000);
  }
  return gone();
}

// The real path of a file or folder (links resolved), or the path as given when it has none.
std::string RealPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string r(real);
  std::free(real);
  return r;
}

}  // namespace

bool ProgramRunningAs(int pid, const std::string& programPath, const std::string& workingFolder) {
  if (pid <= 0 || ParentOf(pid) < 0) return false;  // gone, or a zombie
  const std::string proc = "/proc/" + std::to_string(pid) + "/";
  std::string folder = RealPath(workingFolder);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return LinkTarget(proc + "exe") == RealPath(programPath) && LinkTarget(proc + "cwd") == folder;
}

bool StopProgramRunningAs(int pid, const std::string& programPath, const std::string& workingFolder,
                          int graceMs) {
  auto gone = [&] { return !ProgramRunningAs(pid, programPath, workingFolder); };
  if (gone()) return true;
  ::kill(pid, SIGTERM);
  if (WaitGone(graceMs, gone)) return true;
  if (!gone()) ::kill(pid, SIGKILL);
  return WaitGone(1000, gone);
}

bool ChildRunning(int pid) { return pid > 0 && ParentOf(pid) == static_cast<int>(::getpid()); }

bool StopChild(int pid, int graceMs) {
  if (!ChildRunning(pid)) return true;
  auto gone = [pid] { return !ChildRunning(pid); };
  ::kill(pid, SIGTERM);
  if (WaitGone(graceMs, gone)) return true;
  ::kill(pid, SIGKILL);
  return WaitGone(1000, gone);
}

std::string FindProgram(const std::string& program) {
  std::string p = ToSlashes(program);
  if (p.find('/') != std::string::npos) return IsExecutable(p) ? p : "";
  for (const std::string& dir : {CurrentDir(), ProgramDir()}) {
    std::string candidate = dir + p;
    if (IsExecutable(candidate)) return candidate;
    // The Windows names end in ".exe"; the programs here have none.
    if (candidate.size() > 4 && candidate.compare(candidate.size() - 4, 4, ".exe") == 0) {
      candidate.resize(candidate.size() - 4);
      if (IsExecutable(candidate)) return candidate;
    }
  }
  return "";
}

int StartProgram(const std::string& program) {
  std::string path = FindProgram(program);
  if (path.empty()) return -1;
  return StartProgramIn(path, "");
}

int StartProgramIn(const std::string& path, const std::string& workingFolder) {
  if (!IsExecutable(path)) return -1;
  // Children are never waited for: let the system reap them.
  static bool reaping = [] {
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sa.sa_flags = SA_NOCLDWAIT;
    return ::sigaction(SIGCHLD, &sa, nullptr) == 0;
  }();
  (void)reaping;
  posix_spawn_file_actions_t actions;
  if (::posix_spawn_file_actions_init(&actions) != 0) return -1;
  if (!workingFolder.empty() &&
      ::posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str()) != 0) {
    ::posix_spawn_file_actions_destroy(&actions);
    return -1;
  }
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = -1;
  const int failed = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
  ::posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

}  // namespace plat
