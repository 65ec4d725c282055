// Parameter configuration sheet: the mode, the data pack, the parameter kind and the groups
// against their bytes, and shows of out-of-range values.
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

class ParaSetTest : public SheetTest {};

constexpr int kPara = 0xFE07;

TEST_F(ParaSetTest, ParameterEditsStoreTheirFields) {
  const std::vector<EditCase> cases = {
      {kPara, "Edit247", 0, "9", kSet, "7", hard_para::mode, Width::U8, 7},
      {kPara, "Edit247", 0, "5", kSet, "5", hard_para::mode, Width::U8, 5},
      {kPara, "Edit247", 4, "", kSet, "", hard_para::mode, Width::U8, 0},  // emptied: stays empty, stores 0
      {kPara, "Edit244", 0, "", kSet, "ParaSet", place::name, Width::U8, 'P'},
  };
  EXPECT_EQ(RunEdits(cases), 0);
  TMyImage* c = Select(kPara, [](uint8_t* r) { r[hard_para::mode] = 5; });
  EXPECT_EQ(W<TEdit>(kPara, "Edit247")->Text(), "05");
  auto* pack = W<TEdit>(kPara, "Edit248");
  pack->SetText("AB12");
  const uint8_t want[14] = {0x41, 0x42, 0x31, 0x32};
  EXPECT_EQ(std::memcmp(Rec(c) + hard_para::data, want, 14), 0);
  pack->SetText("");
  const uint8_t zeros[14] = {};
  EXPECT_EQ(std::memcmp(Rec(c) + hard_para::data, zeros, 14), 0);
  pack->SetText("ABCDEFGHIJKLMN");  // all 14 bytes, no NUL of its own
  EXPECT_EQ(Rec(c)[hard_para::data + 13], 'N');
  EXPECT_EQ(Rec(c)[hard_para::data + 14], 0);
  Reshow(c);
  EXPECT_EQ(pack->Text(), "ABCDEFGHIJKLMN");
  Choose(W<TComboBox>(kPara, "ComboBox142"), 1);
  EXPECT_EQ(Field(c, hard_para::paramSet, Width::I32), 1);
  Reshow(c);
  EXPECT_EQ(W<TComboBox>(kPara, "ComboBox142")->ItemIndex(), 1);
  // A Chinese pack is cut on a character boundary (2 bytes each in the local code page).
  pack->SetText("参数配置参数配置");
  EXPECT_EQ(Rec(c)[hard_para::data + 14], 0);
  EXPECT_NE(Rec(c)[hard_para::data + 13], 0);
  // The data auto upload box stores nothing.
  W<TCheckBox>(kPara, "CheckBox31")->SetChecked(false);
  EXPECT_EQ(Field(c, touch::autoUpload, Width::U16), 1);
}

TEST_F(ParaSetTest, NoPageSwitchEmptiesItsEditAndStoresMinusOne) {
  TMyImage* c = Select(kPara, [](uint8_t* r) { SetField(r, touch::targetPage, Width::I16, 1); });
  EXPECT_FALSE(W<TImage>(kPara, "Image17")->Picture()->Empty());
  W<TCheckBox>(kPara, "CheckBox33")->SetChecked(true);
  EXPECT_EQ(W<TEdit>(kPara, "Edit246")->Text(), "");
  EXPECT_EQ(Field(c, touch::targetPage, Width::I16), -1);
  EXPECT_TRUE(W<TImage>(kPara, "Image17")->Picture()->Empty());
  EXPECT_FALSE(W<TButton>(kPara, "Button54")->Enabled());
  // The gallery combo stores its own row.
  W<TComboBox>(kPara, "ComboBox59")->Items()->Add("A");
  W<TComboBox>(kPara, "ComboBox59")->Items()->Add("B");
  Choose(W<TComboBox>(kPara, "ComboBox59"), 1);
  EXPECT_EQ(Field(c, touch::effectLibrary, Width::I16), 1);
  W<TCheckBox>(kPara, "CheckBox138")->SetChecked(true);
  EXPECT_EQ(Field(c, hard_para::userFunction, Width::I32), 0x01000000);
}

TEST_F(ParaSetTest, ShowOfOutOfRangeValuesChangesNothing) {
  ExpectShowChangesNothing(kPara, [](uint8_t* r) {
    r[hard_para::mode] = 0x2A;  // above 7, and not decimal digits when shown in hex
    for (size_t i = hard_para::data; i < hard_para::userFunction; ++i) r[i] = 0xB0;  // a pack with no zero byte
    SetField(r, hard_para::paramSet, Width::I32, 7);
    SetField(r, touch::autoUpload, Width::U16, 0);
  });
  EXPECT_EQ(W<TEdit>(kPara, "Edit247")->Text(), "2A");
}

}  // namespace
