// The harness table of a program: the emulator's and the shared readers' always, the editor's and
// the tools' readers where the program is built with the editor (TARN_FUZZ_EDITOR).
#include "fuzz/Fuzz.h"

namespace fuzz {

extern const Harness kLinkHarness;
extern const Harness kVarMemHarness;
extern const Harness kProjectHarness;
extern const Harness kScriptHarness;
extern const Harness kFilesHarness;
extern const Harness kProjectFileHarness;
extern const Harness kPicturesHarness;
extern const Harness kFontsHarness;
extern const Harness kRichTextHarness;
extern const Harness kWorkbookHarness;
#ifdef TARN_FUZZ_EDITOR
extern const Harness kEditorProjectHarness;
extern const Harness kLangHarness;
extern const Harness kKeyCodesHarness;
extern const Harness kResourcesHarness;
extern const Harness kTmkImportHarness;
extern const Harness kRuleFileHarness;
extern const Harness kCommBlocksHarness;
#endif

const std::vector<Harness>& Harnesses() {
  static const std::vector<Harness> all = {
      kLinkHarness,      kVarMemHarness, kProjectHarness,   kScriptHarness,  kFilesHarness,
      kProjectFileHarness, kPicturesHarness, kFontsHarness, kRichTextHarness, kWorkbookHarness,
#ifdef TARN_FUZZ_EDITOR
      kEditorProjectHarness, kLangHarness, kKeyCodesHarness, kResourcesHarness, kTmkImportHarness,
      kRuleFileHarness,  kCommBlocksHarness,
#endif
  };
  return all;
}

const Harness* FindHarness(const std::string& name) {
  for (const Harness& h : Harnesses())
    if (name == h.name) return &h;
  return nullptr;
}

}  // namespace fuzz
