// Runs every harness over its seeds, the regression inputs found by fuzzing (regress/<harness>/)
// and the renderers' stall inputs, each within a bound of thread CPU time (the machine's load
// does not count against it). Exit status 1 when an input passed its bound or a folder could
// not be read.
//
//   tarn_fuzz_replay <regress folder> [bound in ms]     (TARN_FUZZ_VERBOSE=1: each input's time)
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/Fuzz.h"
#include "platform/fs/Fs.h"

namespace {

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

bool g_verbose = false;

struct Tally {
  int inputs = 0;
  int over = 0;
  double worst = 0;
  std::string worstName;
};

void Replay(const fuzz::Harness& h, const std::string& name, const fuzz::Bytes& input, double boundMs, Tally* t) {
  const double start = ThreadMs();
  h.run(input.data(), input.size());
  const double ms = ThreadMs() - start;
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

}  // namespace

int main(int argc, char** argv) {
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
  fuzz::Prepare();
  int failed = 0;
  for (const fuzz::Harness& h : fuzz::Harnesses()) {
    Tally t;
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
    if (std::string(h.name) == "varmem")
      for (const auto& [name, input] : fuzz::StallInputs()) Replay(h, name, input, boundMs, &t);
    std::printf("%-8s %3d inputs, slowest %.1f ms (%s)%s\n", h.name, t.inputs, t.worst, t.worstName.c_str(),
                t.over ? ", OVER THE BOUND" : "");
    failed += t.over;
  }
  return failed == 0 ? 0 : 1;
}
