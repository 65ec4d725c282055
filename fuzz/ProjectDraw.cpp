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
  BeginInput();
  Stage(kProjectFile, Bytes(data, data + size));
  StartUp();
  for (int page = 1; page < 4 && page < EmuPageCount(); ++page) {
    PostEBMessage(nullptr, EB_SHOW_PAGE, page, 0);
    PostEBMessage(nullptr, EB_TICK, 0, 10);
    HandleEvents(64);
  }
  FinishInput();
}

void Seeds(std::vector<Bytes>* out) {
  Prepare();  // the sample projects stage their page pictures
  out->push_back(SampleProject(1, false));
  out->push_back(SampleProject(4, true));
  // Every control with its description block in variable memory.
  out->push_back(SampleProject(2, false, [](tarn::ControlRecord* r) {
    if (r->list == tarn::ControlList::Display) tarn::PutU16(r->bytes.data(), 168, 0x2000);
  }));
}

// The page pictures every input may name, staged once (by making the seeds): an input run alone
// (a finding replayed) draws what it drew in the run that found it.
void StagePictures() {
  std::vector<Bytes> seeds;
  Seeds(&seeds);
}

}  // namespace

extern const Harness kProjectHarness = {"project", Run, Seeds, StagePictures, nullptr, 1, true};

}  // namespace fuzz
