// List selection sheet: the three addresses, the row height and count and the list combo against
// their bytes, and the show of out-of-range values.
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

class ListSelectTest : public SheetTest {};

constexpr int kList = 0xFE11;

TEST_F(ListSelectTest, ListSelectionEditsStoreTheirFields) {
  const std::vector<EditCase> cases = {
      {kList, "Edit404", 0, "12g4", kType, "124", list_select::offsetAddress, Width::U16, 0x124},
      {kList, "Edit404", 0x55, "", kSet, "", list_select::offsetAddress, Width::U16, 0},  // emptied: stays empty, stores 0
      {kList, "Edit405", 0, "beef", kSet, "beef", list_select::selectedRowAddress, Width::U16, 0xBEEF},
      {kList, "Edit405", 7, "", kSet, "", list_select::selectedRowAddress, Width::U16, 0},
      {kList, "Edit441", 0, "7f", kType, "7f", list_select::totalRowsAddress, Width::U16, 0x7F},
      {kList, "Edit441", 3, "", kSet, "", list_select::totalRowsAddress, Width::U16, 0},
      // decimal, no filter: emptied shows "0" and stores it; no number: reported, kept
      {kList, "Edit402", 0, "24", kSet, "24", list_select::rowHeight, Width::U16, 24},
      {kList, "Edit402", 9, "", kSet, "0", list_select::rowHeight, Width::U16, 0},
      {kList, "Edit402", 9, "1x", kSet, "1x", list_select::rowHeight, Width::U16, 9},
      {kList, "Edit403", 0, "12", kSet, "12", list_select::rows, Width::U16, 12},
      {kList, "Edit403", 5, "", kSet, "0", list_select::rows, Width::U16, 0},
      {kList, "Edit403", 5, "-", kSet, "-", list_select::rows, Width::U16, 5},
  };
  EXPECT_EQ(RunEdits(cases), 2);  // the two texts that are no number
  EXPECT_EQ(W<TEdit>(kList, "Edit402")->MaxLength(), 2);
  EXPECT_EQ(W<TEdit>(kList, "Edit404")->MaxLength(), 4);
}

TEST_F(ListSelectTest, ListSelectionShowsANewControlAndStoresTheChosenList) {
  TMyImage* c = Select(kList);
  for (const char* e : {"Edit404", "Edit405", "Edit441"}) EXPECT_EQ(W<TEdit>(kList, e)->Text(), "0000") << e;
  EXPECT_EQ(W<TEdit>(kList, "Edit402")->Text(), "0");
  EXPECT_EQ(W<TEdit>(kList, "Edit403")->Text(), "0");
  auto* combo = W<TComboBox>(kList, "ComboBox133");
  EXPECT_EQ(Field(c, list_select::listedItems, Width::I16), -1);
  EXPECT_EQ(combo->ItemIndex(), -1);
  ASSERT_EQ(combo->Items()->Count(), 3);
  EXPECT_EQ(combo->Items()->Strings(2), "TF卡");
  Choose(combo, 1);  // "UserData"
  EXPECT_EQ(Field(c, list_select::listedItems, Width::I16), 1);
  Reshow(c);
  EXPECT_EQ(combo->ItemIndex(), 1);
  // Full 16-bit values shown as they are.
  Select(kList, [](uint8_t* r) {
    SetField(r, list_select::offsetAddress, Width::U16, 0xFFFF);
    SetField(r, list_select::rowHeight, Width::U16, 65535);
    SetField(r, list_select::rows, Width::U16, 300);
  });
  EXPECT_EQ(W<TEdit>(kList, "Edit404")->Text(), "FFFF");
  EXPECT_EQ(W<TEdit>(kList, "Edit402")->Text(), "65535");
  EXPECT_EQ(W<TEdit>(kList, "Edit403")->Text(), "300");
}

TEST_F(ListSelectTest, ListSelectionShowOfOutOfRangeValuesChangesNothing) {
  ExpectShowChangesNothing(kList, [](uint8_t* r) {
    SetField(r, list_select::rowHeight, Width::U16, 999);  // more than the edit's two characters
    SetField(r, list_select::rows, Width::U16, 0xFFFF);
    SetField(r, list_select::listedItems, Width::I16, 7);  // no such list
  });
  EXPECT_EQ(W<TComboBox>(kList, "ComboBox133")->ItemIndex(), -1);
  EXPECT_EQ(W<TEdit>(kList, "Edit402")->Text(), "999");
}

}  // namespace
