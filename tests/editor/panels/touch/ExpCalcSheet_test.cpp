// Math calculation sheet: the expression and its length, cut on a character boundary; the show
// filling both the edit and the memo; the address, upload and the two groups.
#include "platform/text/Text.h"
#include "tests/support/RecordLayout.h"
#include "tests/editor/panels/touch/TouchSheetFixture.h"

namespace {

using namespace touchtest;
using namespace layout;

class ExpCalcTest : public SheetTest {};

constexpr int kCalc = 0xFE19;

TEST_F(ExpCalcTest, MathCalculationEditsStoreTheirFields) {
  const std::vector<EditCase> cases = {
      {kCalc, "Edit607", 0, "1x2F", kType, "12F", touch::varAddress, Width::U16, 0x12F},
      {kCalc, "Edit607", 0x44, "", kSet, "", touch::varAddress, Width::U16, 0},
      {kCalc, "Edit607", 0, "123456", kSet, "123456", touch::varAddress, Width::U16, 0x3456},  // the low 16 bits
      {kCalc, "Edit606", 9, "M1=M2+1;", kSet, "M1=M2+1;", expr_calc::exprLength, Width::I16, 8},
      {kCalc, "Edit606", 9, "", kSet, "", expr_calc::exprLength, Width::I16, 9},  // emptied: kept
      {kCalc, "Edit606", 0, "M1=汉;", kSet, "M1=汉;", expr_calc::exprLength, Width::I16, 6},  // a GBK character is 2 bytes
      {kCalc, "Edit609", 0, "", kSet, "ExpCalc", place::name, Width::U8, 'E'},
  };
  EXPECT_EQ(RunEdits(cases), 0);
  MainForm->SetLanguageFlag(1);
  TMyImage* c = Select(kCalc);
  W<TEdit>(kCalc, "Edit609")->SetText("");
  EXPECT_EQ(Text(c, place::name), "ExpCalc");
}

TEST_F(ExpCalcTest, MathCalculationExpressionIsCutAt511BytesOnACharacterBoundary) {
  TMyImage* c = Select(kCalc);
  auto* edit = W<TEdit>(kCalc, "Edit606");
  auto* memo = W<TMemo>(kCalc, "Memo2");
  edit->SetText("M1201=M1202*100+40-M1203;");
  EXPECT_EQ(Field(c, expr_calc::exprLength, Width::I16), 25);
  EXPECT_EQ(std::memcmp(Rec(c) + expr_calc::expr, "M1201=M1202*100+40-M1203;\0", 26), 0);
  EXPECT_EQ(memo->Text(), "M1201=M1202*100+40-M1203;");
  // 510 ASCII bytes and a 2-byte character: the character does not fit and is left out whole.
  const std::string head(510, '1');
  edit->SetText(head + "汉" + "2");
  EXPECT_EQ(Field(c, expr_calc::exprLength, Width::I16), 510);
  EXPECT_EQ(Text(c, expr_calc::expr), head);
  EXPECT_EQ(Rec(c)[expr_calc::expr + 510], 0);
  edit->SetText(std::string(600, 'x'));
  EXPECT_EQ(Field(c, expr_calc::exprLength, Width::I16), 511);
  EXPECT_EQ(Rec(c)[expr_calc::expr + 511], 0);
  EXPECT_EQ(memo->Text(), std::string(511, 'x'));
}

TEST_F(ExpCalcTest, MathCalculationShowFillsEditAndMemoAndChangesNothing) {
  TMyImage* first = Select(kCalc, [](uint8_t* r) {
    std::memcpy(r + expr_calc::expr, "M1=M2*3;", 9);
    SetField(r, expr_calc::exprLength, Width::I16, 8);
    SetField(r, touch::varAddress, Width::U16, 0x0ABC);
    SetField(r, touch::autoUpload, Width::U16, 0);
  });
  EXPECT_EQ(W<TEdit>(kCalc, "Edit606")->Text(), "M1=M2*3;");
  EXPECT_EQ(W<TMemo>(kCalc, "Memo2")->Text(), "M1=M2*3;");
  EXPECT_EQ(W<TEdit>(kCalc, "Edit607")->Text(), "0ABC");
  EXPECT_FALSE(W<TCheckBox>(kCalc, "CheckBox246")->Checked());
  // Another control: its own expression, address and upload, not the first one's.
  Select(kCalc, [](uint8_t* r) { std::memcpy(r + expr_calc::expr, "\xBA\xBA", 3); });  // GBK of 汉
  EXPECT_EQ(W<TEdit>(kCalc, "Edit606")->Text(), "汉");
  EXPECT_EQ(W<TMemo>(kCalc, "Memo2")->Text(), "汉");
  EXPECT_EQ(W<TEdit>(kCalc, "Edit607")->Text(), "0000");
  EXPECT_TRUE(W<TCheckBox>(kCalc, "CheckBox246")->Checked());
  (void)first;
  // A length that disagrees with the text, no NUL in the field, a bad effect: shown, not mended.
  ExpectShowChangesNothing(kCalc, [](uint8_t* r) {
    std::memset(r + expr_calc::expr, 'a', 512);
    SetField(r, expr_calc::exprLength, Width::I16, 9999);
    SetField(r, touch::pressEffect, Width::I16, -3);
    SetField(r, touch::targetPage, Width::I16, 40);
  });
  EXPECT_EQ(W<TEdit>(kCalc, "Edit606")->Text(), std::string(512, 'a'));
  EXPECT_TRUE(W<TCheckBox>(kCalc, "CheckBox240")->Checked());  // a negative effect shows "none"
}

TEST_F(ExpCalcTest, MathCalculationGroupsAndPickers) {
  TMyImage* c = Select(kCalc, [](uint8_t* r) { SetField(r, touch::targetPage, Width::I16, 2); });
  EXPECT_FALSE(W<TImage>(kCalc, "Image34")->Picture()->Empty());
  W<TCheckBox>(kCalc, "CheckBox247")->SetChecked(true);
  EXPECT_EQ(Field(c, touch::targetPage, Width::I16), -1);
  EXPECT_TRUE(W<TImage>(kCalc, "Image34")->Picture()->Empty());
  EXPECT_FALSE(W<TButton>(kCalc, "Button108")->Enabled());
  W<TCheckBox>(kCalc, "CheckBox240")->SetChecked(false);
  EXPECT_TRUE(W<TButton>(kCalc, "Button106")->Enabled());
  W<TCheckBox>(kCalc, "CheckBox247")->SetChecked(false);
  TModalScript script;
  script.Form(PickPage(3)).Form(PickPage(1));
  W<TButton>(kCalc, "Button106")->Click();
  W<TButton>(kCalc, "Button108")->Click();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Field(c, touch::pressEffect, Width::I16), 3);
  EXPECT_EQ(Field(c, touch::targetPage, Width::I16), 1);
  W<TCheckBox>(kCalc, "CheckBox245")->SetChecked(true);
  W<TCheckBox>(kCalc, "CheckBox240")->SetChecked(true);
  EXPECT_EQ(Field(c, touch::pressEffect, Width::I16), -1);
  EXPECT_EQ(Field(c, touch::effectFromLibrary, Width::I16), 0);
  const std::string note = W<TLabel>(kCalc, "Label804")->Caption();
  EXPECT_NE(note.find("M1201=M1202*100+40-M1203;"), std::string::npos);
}

}  // namespace
