// Basic touch key sheet: key value and voice edits against the bytes they leave, the show of a
// page effect and a library effect.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/panels/display/SheetBinding.h"
#include "shared/project/Records.h"
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

// Checks the basic touch key sheet in both directions: edits must leave the right bytes in the
// record, and showing a record must fill the widgets without touching a byte. Select creates a
// control with chosen bytes, Reshow displays it again, and the record is then compared with a copy
// taken earlier. The sheet's widgets are reused from one control to the next, so the tests switch
// between controls to catch leftovers.
constexpr int kBase = 0xFE0F;

class BaseTouchSheetTest : public touchtest::SheetTest {};

TEST_F(BaseTouchSheetTest, EditsStoreTheirFieldWithFiltersAndBounds) {
  // The two edits read digits differently: "12g4" is hexadecimal and stores 0x124, while "4x5" is
  // decimal and stores 45. The list is not const because WithFlagSet adjusts the voice rows before
  // the run.
  std::vector<EditCase> cases = {
      // key value: a non-hex character is deleted as typed; emptied stores 0 and stays empty
      {kBase, "Edit3", 0, "12g4", kType, "124", base_touch::keyValue, Width::U16, 0x124},
      {kBase, "Edit3", 0x55, "", kSet, "", base_touch::keyValue, Width::U16, 0},
      // voice id: above 254 becomes 255; emptied stores 0
      {kBase, "Edit580", 0, "300", kSet, "255", touch::voiceId, Width::U8, 255},
      {kBase, "Edit580", 9, "", kSet, "", touch::voiceId, Width::U8, 0},
      {kBase, "Edit580", 0, "4x5", kType, "45", touch::voiceId, Width::U8, 45},
  };
  WithFlagSet(cases, touch::voiceId);  // the voice id, with "语音设置ID" ticked
  EXPECT_EQ(RunEdits(cases), 0);
}

TEST_F(BaseTouchSheetTest, ShowFillsWidgetsAndLeavesTheRecordUnchanged) {
  // The two controls differ in where the press effect comes from. Here 3 is a page, previewed in
  // Image2; in the next control effectFromLibrary is 1, so 5 is a library entry, previewed in
  // Image3.
  TMyImage* pageFx = Select(kBase, [](uint8_t* r) {
    SetField(r, touch::pressEffect, Width::I16, 3);
    SetField(r, touch::targetPage, Width::I16, -1);
    SetField(r, base_touch::keyValue, Width::U16, 0xBEEF);
    // Five bytes are copied: "key", its terminator and a stray 0x44. The edit must stop at the
    // terminator, and the byte behind it must survive the show.
    std::memcpy(r + place::name, "key\0\x44", 5);
    r[touch::voiceFlag] = 1;
    r[touch::voiceId] = 77;
  });
  TMyImage* libFx = Select(kBase, [](uint8_t* r) {
    SetField(r, touch::effectFromLibrary, Width::I16, 1);
    SetField(r, touch::pressEffect, Width::I16, 5);
    SetField(r, touch::targetPage, Width::I16, 2);
  });
  const std::vector<uint8_t> pageBytes = pageFx->TouchRecord->bytes, libBytes = libFx->TouchRecord->bytes;
  Reshow(pageFx);
  EXPECT_EQ(W<TEdit>(kBase, "Edit19")->Text(), "3");
  EXPECT_FALSE(W<TImage>(kBase, "Image2")->Picture()->Empty());
  // A target page of -1 means no page switch, which CheckBox2 shows as ticked; page 2 in the other
  // control clears it.
  EXPECT_EQ(W<TEdit>(kBase, "Edit20")->Text(), "-1");
  EXPECT_TRUE(W<TCheckBox>(kBase, "CheckBox2")->Checked());
  EXPECT_TRUE(W<TImage>(kBase, "Image3")->Picture()->Empty());
  EXPECT_FALSE(W<TCheckBox>(kBase, "CheckBox1")->Checked());
  EXPECT_EQ(W<TEdit>(kBase, "Edit3")->Text(), "BEEF");
  EXPECT_EQ(W<TEdit>(kBase, "Edit2")->Text(), "key");
  EXPECT_TRUE(W<TCheckBox>(kBase, "CheckBox232")->Checked());
  EXPECT_EQ(W<TEdit>(kBase, "Edit580")->Text(), "77");
  Reshow(libFx);
  EXPECT_TRUE(W<TCheckBox>(kBase, "CheckBox61")->Checked());
  EXPECT_EQ(W<TEdit>(kBase, "Edit19")->Text(), "5");
  // The page preview loaded a moment ago must be emptied, or the library control would appear to
  // have both effects.
  EXPECT_TRUE(W<TImage>(kBase, "Image2")->Picture()->Empty());
  EXPECT_FALSE(W<TImage>(kBase, "Image3")->Picture()->Empty());
  EXPECT_FALSE(W<TCheckBox>(kBase, "CheckBox2")->Checked());
  // Going back to the first control before comparing covers a switch in each direction, where a
  // late handler could write into the wrong record.
  Reshow(pageFx);
  EXPECT_EQ(pageFx->TouchRecord->bytes, pageBytes);
  EXPECT_EQ(libFx->TouchRecord->bytes, libBytes);
}

TEST_F(BaseTouchSheetTest, VoiceBoxPutsZeroIntoTheIdOnEveryClick) {
  // The id starts at 8 so that the reset is visible: ticking the box puts 0 into both the edit and
  // the byte.
  TMyImage* base = Select(kBase, [](uint8_t* r) { r[touch::voiceId] = 8; });
  W<TCheckBox>(kBase, "CheckBox232")->SetChecked(true);
  EXPECT_EQ(Rec(base)[touch::voiceFlag], 1);
  EXPECT_EQ(W<TEdit>(kBase, "Edit580")->Text(), "0");
  EXPECT_EQ(Rec(base)[touch::voiceId], 0);
  EXPECT_TRUE(W<TEdit>(kBase, "Edit580")->Enabled());
}

TEST_F(BaseTouchSheetTest, ShowOfOutOfRangeValuesChangesNothing) {
  // A voice flag of 2 is neither of the values a box stores, so a show that wrote the box back
  // would turn it into 0 or 1. Page 900 and effect -5 must likewise stay as they are.
  ExpectShowChangesNothingUnderEveryProtocol(kBase, [](uint8_t* r) {
  SetField(r, touch::effectFromLibrary, Width::I16, 7);
  SetField(r, touch::effectLibrary, Width::I16, 99);
  SetField(r, touch::targetPage, Width::I16, 900);
  SetField(r, touch::pressEffect, Width::I16, -5);
  SetField(r, base_touch::userFunction16, Width::U16, 50);
  r[touch::voiceFlag] = 2;
  r[touch::voiceId] = 255;
  });
}

}  // namespace
