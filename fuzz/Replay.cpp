// Runs every harness over its seeds, the regression inputs found by fuzzing (regress/<harness>/)
// and its stress inputs (the renderers' stall inputs, the readers' large files), each within a bound of thread CPU time (the machine's load
// does not count against it) that grows with the input's size beyond 2 MiB. Exit status 1 when an input passed its bound or a folder could
// not be read.
//
// The harnesses that keep what every input stands on (resetChecked) are checked for their reset:
// each seed B is run after the seed A before it, and what it leaves (fuzz::ObservableState) must
// be what B leaves as the first input of a fresh process of this program (started with
// --observe), byte for byte.
//
//   tarn_fuzz_replay <regress folder> [bound in ms]     (TARN_FUZZ_VERBOSE=1: each input's time;
//                                                      TARN_FUZZ_ONLY=<harness>: that one alone;
//                                                      TARN_FUZZ_REPEAT=<n>: each input n times)
//   tarn_fuzz_replay --observe <harness> <input> <state file>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/Bound.h"
#include "fuzz/Fuzz.h"
#include "platform/fs/Fs.h"

namespace {

bool g_verbose = false;
int g_repeat = 1;

// An input that is still running after a minute of wall time is reported and the program ends:
// the bound would fail it anyway, and a stalled reader must not hold the whole test run.
std::atomic<int64_t> g_inputStartMs{0};
std::string g_currentInput;

int64_t WallMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void StartWatchdog() {
  std::thread([] {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const int64_t start = g_inputStartMs.load();
      if (start != 0 && WallMs() - start > 60000) {
        const std::string line = "an input is still running after 60 s: " + g_currentInput + "\n";
        (void)!write(2, line.data(), line.size());
        _exit(1);
      }
    }
  }).detach();
}

struct Tally {
  int inputs = 0;
  int over = 0;
  double worst = 0;
  std::string worstName;
};

void Replay(const fuzz::Harness& h, const std::string& name, const fuzz::Bytes& input, double boundMs, Tally* t) {
  g_currentInput = std::string(h.name) + " " + name;
  g_inputStartMs = WallMs();
  const double start = fuzz::ThreadMs();
  for (int i = 0; i < g_repeat; ++i) h.run(input.data(), input.size());
  const double ms = (fuzz::ThreadMs() - start) / g_repeat;
  g_inputStartMs = 0;
  boundMs = fuzz::InputBoundMs(input.size(), boundMs, h.boundScale);
  ++t->inputs;
  if (g_verbose) std::printf("  %s %s: %zu bytes, %.1f ms\n", h.name, name.c_str(), input.size(), ms);
  if (ms > t->worst) {
    t->worst = ms;
    t->worstName = name;
  }
  if (ms > boundMs) {
    ++t->over;
    std::fprintf(stderr, "%s %s: %.1f ms, bound %.0f ms\n", h.name, name.c_str(), ms, boundMs);
  }
}

// ---- The reset between inputs ----

fuzz::Bytes g_observed;
void Capture() { g_observed = fuzz::ObservableState(); }

// The state `input` leaves as the first input of a fresh process; false when that process failed.
bool FreshState(const fuzz::Harness& h, const fuzz::Bytes& input, fuzz::Bytes* state) {
  const std::string inputFile = fuzz::Root() + "reset-input", stateFile = fuzz::Root() + "reset-state";
  if (!plat::WriteFile(inputFile, input)) return false;
  plat::DeleteFile(stateFile);
  std::string self = "/proc/self/exe";
  std::vector<std::string> args = {self, "--observe", h.name, inputFile, stateFile};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  return plat::ReadFile(stateFile, *state);
}

// Each input B after the one before it (the last after the first) against B alone in a fresh
// process. The number of pairs that differ (or could not be run).
int CheckReset(const fuzz::Harness& h, const std::vector<fuzz::Bytes>& inputs) {
  int failed = 0;
  for (size_t i = 0; i < inputs.size() && inputs.size() > 1; ++i) {
    const fuzz::Bytes& a = inputs[(i + inputs.size() - 1) % inputs.size()];
    const fuzz::Bytes& b = inputs[i];
    fuzz::Bytes fresh;
    if (!FreshState(h, b, &fresh)) {
      std::fprintf(stderr, "%s reset check: seed %zu alone could not be run\n", h.name, i);
      ++failed;
      continue;
    }
    h.run(a.data(), a.size());
    fuzz::SetInputObserver(Capture);
    h.run(b.data(), b.size());
    fuzz::SetInputObserver(nullptr);
    if (g_observed != fresh) {
      size_t at = 0;
      while (at < g_observed.size() && at < fresh.size() && g_observed[at] == fresh[at]) ++at;
      std::fprintf(stderr, "%s reset check: seed %zu after the one before differs from it alone (byte %zu of %zu)\n",
                   h.name, i, at, fresh.size());
      ++failed;
    }
  }
  return failed;
}

// --observe: the harness's state after `input` as this process's first, written to `stateFile`.
int Observe(const char* harness, const char* inputFile, const char* stateFile) {
  const fuzz::Harness* h = fuzz::FindHarness(harness);
  fuzz::Bytes input;
  if (h == nullptr || !plat::ReadFile(inputFile, input)) return 2;
  fuzz::Prepare();
  if (h->prepare != nullptr) h->prepare();
  fuzz::SetInputObserver(Capture);
  h->run(input.data(), input.size());
  fuzz::SetInputObserver(nullptr);
  return plat::WriteFile(stateFile, g_observed) ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--observe") return Observe(argv[2], argv[3], argv[4]);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <regress folder> [bound in ms]\n", argv[0]);
    return 2;
  }
  const std::string regress = plat::EnsureSlash(argv[1]);
  const double boundMs = argc > 2 ? std::atof(argv[2]) : TARN_FUZZ_REPLAY_MS;
  if (!plat::FolderExists(regress)) {
    std::fprintf(stderr, "%s: no such folder\n", regress.c_str());
    return 1;
  }
  const char* verbose = std::getenv("TARN_FUZZ_VERBOSE");
  g_verbose = verbose != nullptr && std::string(verbose) == "1";
  if (const char* repeat = std::getenv("TARN_FUZZ_REPEAT"); repeat != nullptr && std::atoi(repeat) > 1)
    g_repeat = std::atoi(repeat);
  fuzz::Prepare();
  StartWatchdog();
  int failed = 0;
  const char* only = std::getenv("TARN_FUZZ_ONLY");
  for (const fuzz::Harness& h : fuzz::Harnesses()) {
    if (only != nullptr && *only != '\0' && std::string(only) != h.name) continue;
    Tally t;
    if (h.prepare != nullptr) h.prepare();
    std::vector<fuzz::Bytes> seeds;
    h.seeds(&seeds);
    for (size_t i = 0; i < seeds.size(); ++i) Replay(h, "seed " + std::to_string(i), seeds[i], boundMs, &t);
    const std::string folder = regress + h.name + "/";
    for (const std::string& file : plat::ListFolder(folder, "*")) {
      fuzz::Bytes input;
      if (!plat::ReadFile(folder + file, input)) {
        std::fprintf(stderr, "%s%s cannot be read\n", folder.c_str(), file.c_str());
        ++failed;
        continue;
      }
      Replay(h, file, input, boundMs, &t);
    }
    if (h.stress != nullptr)
      for (const auto& [name, input] : h.stress()) Replay(h, name, input, boundMs, &t);
    std::printf("%-8s %3d inputs, slowest %.1f ms (%s)%s\n", h.name, t.inputs, t.worst, t.worstName.c_str(),
                t.over ? ", OVER THE BOUND" : "");
    failed += t.over;
    if (h.resetChecked) {
      const int differing = CheckReset(h, seeds);
      std::printf("%-8s reset between inputs: %zu pairs%s\n", h.name, seeds.size(), differing ? ", DIFFERING" : " alike");
      failed += differing;
    }
  }
  return failed == 0 ? 0 : 1;
}
