#include "fuzz/Fuzz.h"

namespace fuzz {

extern const Harness kLinkHarness;
extern const Harness kVarMemHarness;
extern const Harness kProjectHarness;
extern const Harness kScriptHarness;
extern const Harness kFilesHarness;

const std::vector<Harness>& Harnesses() {
  static const std::vector<Harness> all = {kLinkHarness, kVarMemHarness, kProjectHarness, kScriptHarness,
                                           kFilesHarness};
  return all;
}

const Harness* FindHarness(const std::string& name) {
  for (const Harness& h : Harnesses())
    if (name == h.name) return &h;
  return nullptr;
}

}  // namespace fuzz
