// The project file the editor stages: loaded by the start-up, its first pages shown and ticked.
//
// Input: the file's bytes. The page pictures of the sample project stay staged, so the pages a
// damaged file still names are drawn with their controls.
#include "emulator/state/EventQueue.h"
#include "emulator/project/ProjectLoader.h"
#include "emulator/render/controls/PageDisplay.h"
#include "fuzz/Fuzz.h"
#include "fuzz/SampleProject.h"
#include "shared/project/ControlRecord.h"
#include "shared/project/Records.h"

namespace fuzz {
namespace {

void Run(const uint8_t* data, size_t size) {
  Prepare();
  ResetEmulator();
  Stage(kProjectFile, Bytes(data, data + size));
  StartUp();
  for (int page = 1; page < 4 && page < EmuPageCount(); ++page) {
    PostEBMessage(nullptr, EB_SHOW_PAGE, page, 0);
    PostEBMessage(nullptr, EB_TICK, 0, 10);
    HandleEvents(64);
  }
}

void Seeds(std::vector<Bytes>* out) {
  Prepare();
  out->push_back(SampleProject(1, false));
  out->push_back(SampleProject(4, true));
  // Every control with its description block in variable memory.
  out->push_back(SampleProject(2, false, [](tarn::ControlRecord* r) {
    if (r->list == tarn::ControlList::Display) tarn::PutU16(r->bytes.data(), 168, 0x2000);
  }));
}

}  // namespace

extern const Harness kProjectHarness = {"project", Run, Seeds};

}  // namespace fuzz
