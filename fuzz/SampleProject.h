// Projects the harnesses stage, written with the shared project writer.
#pragma once
#include <cstdint>
#include <functional>

#include "fuzz/Fuzz.h"

namespace tarn {
struct ControlRecord;
}

namespace fuzz {

// `pages` pages of the screen size (page k shows "<k>.bmp", or "<k>.jpg" for odd k when `jpeg`)
// with the page pictures staged; on page 0 a control of every type code in a grid of cells, each
// passed to `edit` before it is stored. The project file bytes.
Bytes SampleProject(int pages, bool jpeg, const std::function<void(tarn::ControlRecord*)>& edit = {});
// The same, keeping only the controls `keep` accepts.
Bytes SampleProjectOf(int pages, bool jpeg, const std::function<bool(uint16_t code)>& keep,
                      const std::function<void(tarn::ControlRecord*)>& edit = {});
// The staged project file path below the root.
constexpr const char* kProjectFile = "tmpEmu/Tarn_Set/tarnuart.prj";

}  // namespace fuzz
