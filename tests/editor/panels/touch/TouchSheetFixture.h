// A touch sheet under test: a project of four pages on an 800 x 480 canvas, a control placed and
// its sheet shown, edits typed or set into its widgets, and tables of edits checked against the
// record bytes they leave.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "editor/help/ImageSelect.h"
#include "editor/dialogs/AreaDraw.h"
#include "editor/panels/display/SheetBinding.h"
#include "shared/project/Records.h"
#include "tests/editor/panels/SheetFixture.h"

namespace touchtest {

using dsheet::GetField;
using dsheet::SetField;
using dsheet::Width;

using sheettest::kSet;
using sheettest::kType;
using sheettest::Mode;

// One edit: the field preset, the text entered (typed or set), the text the edit then shows and
// the value the field then holds. `prepare` sets other bytes first (a mode that owns the field).
struct EditCase {
  int code;
  const char* edit;
  long preset;
  const char* text;
  Mode mode;
  const char* shown;
  int offset;
  Width width;
  long stored;
  std::function<void(uint8_t*)> prepare = {};
};

// Scripted answers of the page picker and the area picker.
inline std::function<void(TForm&)> PickPage(int page, bool ok = true) {
  return [page, ok](TForm& f) {
    auto& picker = dynamic_cast<TImageSelect&>(f);
    picker.Selected = ok ? 1 : 0;
    picker.PageIndex = page;
    f.SetModalResult(ok ? mrOk : mrCancel);
  };
}
// Accepts with the rectangle (or the point x1, y1); `mode` receives the mode it was shown in.
inline std::function<void(TForm&)> PickArea(int x1, int y1, int x2, int y2, int* mode = nullptr,
                                           bool* keyboardBox = nullptr) {
  return [=](TForm& f) {
    auto& area = dynamic_cast<TAreaDraw&>(f);
    if (mode) *mode = area.Mode;
    if (keyboardBox) *keyboardBox = area.CheckBox1->Enabled();
    area.ResultX1 = x1;
    area.ResultY1 = y1;
    area.ResultX2 = x2;
    area.ResultY2 = y2;
    area.Accepted = 1;
    f.SetModalResult(mrOk);
  };
}
inline std::function<void(TForm&)> Cancel() {
  return [](TForm& f) { f.SetModalResult(mrCancel); };
}

class SheetTest : public sheettest::SheetFixture {
 protected:
  void SetUp() override {
    SheetFixture::SetUp();
    MakePages(4);
  }
  static long Field(TMyImage* c, int offset, Width w) { return GetField(Rec(c), offset, w); }
  static std::string Text(TMyImage* c, int offset) { return reinterpret_cast<const char*>(Rec(c) + offset); }

  // Runs every case on a freshly placed control; returns the number of messages raised.
  int RunEdits(const std::vector<EditCase>& cases) {
    int messages = 0;
    for (const EditCase& c : cases) {
      SCOPED_TRACE(std::string(c.edit) + " <- '" + c.text + "'");
      TMyImage* control = Select(c.code, [&](uint8_t* r) {
        if (c.prepare) c.prepare(r);
        SetField(r, c.offset, c.width, c.preset);
      });
      TEdit* e = W<TEdit>(c.code, c.edit);
      if (!e) continue;
      TModalScript script;
      script.Message([&](const TMessageRequest&) {
        ++messages;
        return mrOk;
      });
      Enter(e, c.text, c.mode);
      EXPECT_EQ(e->Text(), c.shown);
      EXPECT_EQ(Field(control, c.offset, c.width), c.stored);
    }
    return messages;
  }

  // The cases of the `offset` byte get their flag byte in front of it set first (an id or a
  // value whose edit is enabled by that box).
  static void WithFlagSet(std::vector<EditCase>& cases, int offset) {
    for (EditCase& c : cases)
      if (c.offset == offset) c.prepare = [flag = offset - 1](uint8_t* r) { r[flag] = 1; };
  }

  // The check below under each project protocol (0 ordinary, 1 Modbus master, 2 BACnet, 3 slave).
  void ExpectShowChangesNothingUnderEveryProtocol(int code, const std::function<void(uint8_t*)>& prepare) {
    for (uint32_t protocol : {0u, 1u, 2u, 3u}) {
      SCOPED_TRACE(protocol);
      ProjectRootRecord->record.protocol = protocol;
      ExpectShowChangesNothing(code, prepare);
    }
    ProjectRootRecord->record.protocol = 0;
  }

  // Shows a record filled by `prepare` twice and expects every byte and the control's own fields
  // unchanged.
  void ExpectShowChangesNothing(int code, const std::function<void(uint8_t*)>& prepare) {
    TMyImage* c = Place(code, 10, 10, 60, 40);
    prepare(Bytes(c).data());
    c->KeyControl = 1;
    c->KeyCode = 0x33;
    const std::vector<uint8_t> before = Bytes(c);
    TModalScript quiet;
    quiet.Message([](const TMessageRequest& m) {
      ADD_FAILURE() << "message during a show: " << m.text;
      return mrOk;
    });
    Reshow(c);
    Reshow(c);
    EXPECT_EQ(Bytes(c), before);
    EXPECT_EQ(c->KeyControl, 1);
    EXPECT_EQ(c->KeyCode, 0x33);
  }
};

}  // namespace touchtest
