// Steps of a user filling an icon sheet in the end-to-end tests: choosing the image library,
// clicking a thumbnail in the picture picker, clicking a point in the centre point dialog.
#pragma once
#include <gtest/gtest.h>

#include "editor/panels/display/GetIconCoordnate.h"
#include "editor/resources/LoadLibra.h"
#include "platform/vcl/Sim.h"
#include "platform/vcl/Vcl.h"

namespace e2e {

inline void ChooseLibrary(TTabSheet* sheet, const char* combo, int row) {
  TComboBox* c = sheet->Find<TComboBox>(combo);
  ASSERT_NE(c, nullptr);
  ASSERT_GT(c->Items()->Count(), row);
  c->SetItemIndex(row);
  c->OnChange(c);
}

// The next picture picker clicks thumbnail `icon`.
inline void ThumbnailStep(TModalScript& script, int icon) {
  script.Form([icon](TForm& f) {
    auto& browser = dynamic_cast<TLoadLibra&>(f);
    browser.ThumbnailClick(browser.Thumbnails.at(static_cast<size_t>(icon)));
  });
}

// The next centre point dialog is clicked at (x, y) and confirmed.
inline void CentrePointStep(TModalScript& script, int x, int y) {
  script.Form([x, y](TForm& f) {
    auto& d = dynamic_cast<TGetIconCoordnate&>(f);
    vcl::SimMouseDown(d.Image1, x, y);
    d.Button1->Click();
  });
}

inline void SetEdit(TTabSheet* sheet, const char* edit, const char* text) {
  TEdit* e = sheet->Find<TEdit>(edit);
  ASSERT_NE(e, nullptr) << edit;
  e->SetText(text);
}

// A black icon of w x h pixels drawn at (x, y) over the page picture (never black): every pixel
// of the block black, the pixels right of it and below it not. `screen` reads one pixel.
template <class Screen>
void ExpectBlackIconAt(Screen screen, int x, int y, int w, int h) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) EXPECT_EQ(screen(i, j), 0x0000) << i << "," << j;
  EXPECT_NE(screen(x + w, y), 0x0000);
  EXPECT_NE(screen(x, y + h), 0x0000);
}

}  // namespace e2e
