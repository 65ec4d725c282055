// File operation sheet: the two addresses, the operation buttons (the MP3 folder's disabled),
// the button effect, and the show of out-of-range values.
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

class FileOperateTest : public SheetTest {};

constexpr int kFile = 0xFE17;

TEST_F(FileOperateTest, FileOperationEditsStoreTheirFields) {
  const std::vector<EditCase> cases = {
      {kFile, "Edit511", 0, "12g4", kType, "124", file_operate::currentFileAddress, Width::U16, 0x124},
      {kFile, "Edit511", 0x55, "", kSet, "", file_operate::currentFileAddress, Width::U16, 0},
      {kFile, "Edit512", 0, "FFFF", kSet, "FFFF", file_operate::fileCountAddress, Width::U16, 0xFFFF},
      {kFile, "Edit512", 8, "", kSet, "", file_operate::fileCountAddress, Width::U16, 0},
  };
  EXPECT_EQ(RunEdits(cases), 0);
}

TEST_F(FileOperateTest, FileOperationShowsANewControlAndStoresTheChosenOperation) {
  // The operation buttons are shared by every file operation control; a new control's -1 matches
  // none of them, so none is ticked, whatever an earlier control (here one with "拷贝nand") ticked.
  Select(kFile, [](uint8_t* r) { SetField(r, file_operate::operation, Width::I16, 1); });
  ASSERT_TRUE(W<TRadioButton>(kFile, "RadioButton18")->Checked());
  TMyImage* c = Select(kFile);
  EXPECT_EQ(W<TEdit>(kFile, "Edit511")->Text(), "0000");
  EXPECT_EQ(W<TEdit>(kFile, "Edit512")->Text(), "0000");
  EXPECT_TRUE(W<TCheckBox>(kFile, "CheckBox194")->Checked());
  EXPECT_EQ(W<TEdit>(kFile, "Edit513")->Text(), "-1");
  EXPECT_EQ(Field(c, file_operate::operation, Width::I16), -1);
  for (const char* rb : {"RadioButton17", "RadioButton18", "RadioButton19", "RadioButton20"})
    EXPECT_FALSE(W<TRadioButton>(kFile, rb)->Checked()) << rb;
  // The MP3 folder has no code of its own: never the user-data delete.
  EXPECT_FALSE(W<TRadioButton>(kFile, "RadioButton21")->Enabled());
  EXPECT_EQ(W<TRadioButton>(kFile, "RadioButton21")->Caption(), "删除MP3目录");

  const std::pair<const char*, int> ops[] = {
      {"RadioButton19", 2}, {"RadioButton17", 0}, {"RadioButton20", 3}, {"RadioButton18", 1}};
  for (auto [rb, code] : ops) {
    W<TRadioButton>(kFile, rb)->SetChecked(true);
    EXPECT_EQ(Field(c, file_operate::operation, Width::I16), code) << rb;
  }
  W<TRadioButton>(kFile, "RadioButton19")->SetChecked(true);
  Select(kFile);  // another control: its -1 ticks no button
  Reshow(c);
  EXPECT_TRUE(W<TRadioButton>(kFile, "RadioButton19")->Checked());

  // The button effect: a page picked, then "无按钮效果" clears it.
  W<TCheckBox>(kFile, "CheckBox194")->SetChecked(false);
  TModalScript script;
  script.Form(PickPage(2));
  W<TButton>(kFile, "Button74")->Click();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Field(c, touch::pressEffect, Width::I16), 2);
  EXPECT_FALSE(W<TImage>(kFile, "Image25")->Picture()->Empty());
  W<TCheckBox>(kFile, "CheckBox194")->SetChecked(true);
  EXPECT_EQ(Field(c, touch::pressEffect, Width::I16), -1);
  EXPECT_EQ(Field(c, touch::effectFromLibrary, Width::I16), 0);
}

TEST_F(FileOperateTest, FileOperationShowOfOutOfRangeValuesChangesNothing) {
  ExpectShowChangesNothing(kFile, [](uint8_t* r) {
    SetField(r, file_operate::operation, Width::I16, 9);   // no such operation
    SetField(r, touch::pressEffect, Width::I16, 99);  // no such page
    SetField(r, touch::effectLibrary, Width::I16, 40);  // no such library
    SetField(r, touch::effectFromLibrary, Width::I16, 3);
  });
  ExpectShowChangesNothing(kFile, [](uint8_t* r) { SetField(r, file_operate::operation, Width::I16, 3); });
  EXPECT_TRUE(W<TRadioButton>(kFile, "RadioButton20")->Checked());
}

}  // namespace
