// A property sheet under test: a canvas project of 800 x 480, a control of the sheet's kind placed,
// selected and shown, and texts typed or set into its widgets. The display and touch sheet
// fixtures stand on it.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/panels/display/SheetBinding.h"
#include "shared/project/Records.h"
#include "tests/editor/mainwindow/CanvasEditingFixture.h"

namespace sheettest {

// kType types the text key by key into the emptied edit; kSet sets it as code does.
enum Mode { kType, kSet };

class SheetFixture : public canvastest::CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    ProjectRootRecord->record.protocol = 0;
    MainForm->SetLanguageFlag(0);
  }
  void TearDown() override {
    MainForm->SetLanguageFlag(0);
    ProjectRootRecord->record.protocol = 0;
    CanvasTest::TearDown();
  }

  // The control's record: display, touch or special.
  static std::vector<uint8_t>& Bytes(TMyImage* c) {
    if (c->DisplayRecord) return c->DisplayRecord->bytes;
    return c->TouchRecord ? c->TouchRecord->bytes : c->SpecialRecord->bytes;
  }
  static const uint8_t* Rec(TMyImage* c) { return Bytes(c).data(); }
  static long Get(TMyImage* c, dsheet::Field f) { return dsheet::GetField(Rec(c), f); }

  // A new control of `code`, selected with its sheet shown after `prepare` edited its record.
  TMyImage* Select(int code, const std::function<void(uint8_t*)>& prepare = {}, int left = 10, int top = 10,
                   int width = 60, int height = 40) {
    TMyImage* c = Place(code, left, top, width, height);
    if (prepare) prepare(Bytes(c).data());
    Reshow(c);
    return c;
  }
  static void Reshow(TMyImage* c) {
    MainForm->SelectedControl = c;
    MainForm->ShowPropertyList(c->TypeCode);
  }
  static TTabSheet* Sheet(int code) { return MainForm->PropertySheet(code); }
  template <class T>
  static T* W(int code, const std::string& name) {
    T* w = Sheet(code)->Find<T>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static void Enter(TEdit* e, const std::string& text, Mode mode) {
    if (mode == kSet) {
      e->SetText(text);
      return;
    }
    e->SetText("");
    e->SetFocus();
    vcl::SimType(e, text);
  }
  // A row chosen as the user does: the selection, then the combo's change handler.
  static void Choose(TComboBox* c, int row) {
    c->SetItemIndex(row);
    if (c->OnChange) c->OnChange(c);
  }
};

}  // namespace sheettest
