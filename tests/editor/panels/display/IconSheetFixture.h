// The icon display sheets under test: a canvas project of 800 x 480 with one small image
// library, a control of the sheet's kind selected and shown, and a table runner for typed and
// set texts against the record bytes they leave.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/panels/display/SheetBinding.h"
#include "editor/resources/LoadLibra.h"
#include "shared/project/Records.h"
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/SheetFixture.h"
#include "tests/editor/project/ProjectFixture.h"

namespace iconsheets {

using dsheet::Field;
using dsheet::GetField;
using dsheet::SetField;
using dsheet::Width;

using sheettest::kSet;
using sheettest::kType;
using sheettest::Mode;

// A field at its published offset (tests/support/RecordLayout.h), with the width it has there.
constexpr Field At(size_t offset, Width width) { return {static_cast<int>(offset), width}; }
constexpr Field U8(size_t offset) { return At(offset, Width::U8); }
constexpr Field U16(size_t offset) { return At(offset, Width::U16); }
constexpr Field I16(size_t offset) { return At(offset, Width::I16); }

// One edit: the field is preset, the control shown, the text entered; then the edit shows
// `shown` and the field holds `stored`.
struct EditCase {
  const char* edit;
  long preset;
  const char* text;
  Mode mode;
  const char* shown;
  Field field;
  long stored;
};

class IconSheetTest : public sheettest::SheetFixture {
 protected:
  void SetUp() override {
    SheetFixture::SetUp();
    library_ = editortest::TempRoot() + "/icons.ilib";
    projecttest::WriteLibrary(library_, 3);  // icons 0..2 of 4 x 3, 5 x 3, 6 x 3 pixels
    projecttest::AddLibrary("icons.ilib", library_);
    LoadLibra->UpdateLibraryCombos();
  }

  // A new control of `code` (its sheet shown after `prepare` edited its record), 50 x 30 unless told.
  TMyImage* Select(int code, const std::function<void(uint8_t*)>& prepare = {}, int left = 10, int top = 10,
                   int width = 50, int height = 30) {
    return SheetFixture::Select(code, prepare, left, top, width, height);
  }
  static void Pick(TComboBox* c, int index) { Choose(c, index); }

  void RunEdits(int code, const std::vector<EditCase>& cases) {
    for (const EditCase& k : cases) {
      SCOPED_TRACE(std::string(k.edit) + " <- '" + k.text + "'");
      TMyImage* c = Select(code, [&](uint8_t* r) { SetField(r, k.field, k.preset); });
      TEdit* e = W<TEdit>(code, k.edit);
      ASSERT_NE(e, nullptr);
      Enter(e, k.text, k.mode);
      EXPECT_EQ(e->Text(), k.shown);
      EXPECT_EQ(Get(c, k.field), k.stored);
    }
  }

  // A scripted thumbnail click on icon `icon` of the library the picker opened on.
  static void PickThumbnail(TModalScript& script, int icon) {
    script.Form([icon](TForm& f) {
      auto& browser = dynamic_cast<TLoadLibra&>(f);
      browser.ThumbnailClick(browser.Thumbnails.at(static_cast<size_t>(icon)));
    });
  }

  std::string library_;
};

}  // namespace iconsheets
