// libFuzzer's entry for the harness named by TARN_FUZZ_HARNESS. With TARN_FUZZ_SEEDS set to a
// folder, the harness's seeds are written there first (seed-<n>), so a run starts from them.
// An input whose CPU time passes its bound (TARN_FUZZ_BOUND_MS, default 2000, growing with the
// input's size: fuzz/Bound.h) aborts the run, so libFuzzer keeps it as a crash.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/Bound.h"
#include "fuzz/Fuzz.h"
#include "platform/fs/Fs.h"

#ifdef TARN_FUZZ_EDITOR
// fontconfig keeps what it loads for the life of the process (the editor's harnesses make widgets):
// a per-process cache, not a reader's leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace {
const fuzz::Harness* g_harness = nullptr;
double g_boundMs = 2000;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_harness = fuzz::FindHarness(TARN_FUZZ_HARNESS);
  if (g_harness == nullptr) std::abort();
  fuzz::Prepare();
  if (g_harness->prepare != nullptr) g_harness->prepare();
  if (const char* bound = std::getenv("TARN_FUZZ_BOUND_MS"); bound != nullptr && std::atof(bound) > 0)
    g_boundMs = std::atof(bound);
  const char* folder = std::getenv("TARN_FUZZ_SEEDS");
  if (folder != nullptr && *folder != '\0') {
    std::vector<fuzz::Bytes> seeds;
    g_harness->seeds(&seeds);
    plat::CreateFolder(folder);
    for (size_t i = 0; i < seeds.size(); ++i)
      plat::WriteFile(std::string(folder) + "/seed-" + std::to_string(i), seeds[i]);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const double start = fuzz::ThreadMs();
  g_harness->run(data, size);
  const double ms = fuzz::ThreadMs() - start;
  const double bound = fuzz::InputBoundMs(size, g_boundMs, g_harness->boundScale);
  if (ms > bound) {
    std::fprintf(stderr, "%s: an input of %zu bytes took %.0f ms of CPU, bound %.0f ms\n", g_harness->name, size, ms,
                 bound);
    std::abort();
  }
  return 0;
}
