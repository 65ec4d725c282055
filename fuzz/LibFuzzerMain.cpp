// libFuzzer's entry for the harness named by TARN_FUZZ_HARNESS. With TARN_FUZZ_SEEDS set to a
// folder, the harness's seeds are written there first (seed-<n>), so a run starts from them.
#include <cstdlib>
#include <string>

#include "fuzz/Fuzz.h"
#include "platform/fs/Fs.h"

namespace {
const fuzz::Harness* g_harness = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_harness = fuzz::FindHarness(TARN_FUZZ_HARNESS);
  if (g_harness == nullptr) std::abort();
  fuzz::Prepare();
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
  g_harness->run(data, size);
  return 0;
}
