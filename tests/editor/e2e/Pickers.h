// Scripted answers of the page picker and the area picker for the end-to-end tests.
#pragma once
#include <functional>

#include "editor/help/ImageSelect.h"
#include "editor/dialogs/AreaDraw.h"

namespace e2e {

// The page picker choosing page `page`.
inline std::function<void(TForm&)> PickPage(int page) {
  return [page](TForm& f) {
    auto& picker = dynamic_cast<TImageSelect&>(f);
    picker.Selected = 1;
    picker.PageIndex = page;
    f.SetModalResult(mrOk);
  };
}

// The area picker confirmed on the rectangle (or the point x1, y1); `mode` receives its mode.
inline std::function<void(TForm&)> AcceptArea(int x1, int y1, int x2, int y2, int* mode = nullptr) {
  return [=](TForm& f) {
    auto& area = dynamic_cast<TAreaDraw&>(f);
    if (mode) *mode = area.Mode;
    area.ResultX1 = x1;
    area.ResultY1 = y1;
    area.ResultX2 = x2;
    area.ResultY2 = y2;
    area.Accepted = 1;
    f.SetModalResult(mrOk);
  };
}

}  // namespace e2e
