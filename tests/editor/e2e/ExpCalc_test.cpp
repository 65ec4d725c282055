// The math calculation control from the editor to the emulator: its expression typed into its
// sheet, saved, staged; a tap evaluates it into the variable it names.
#include "tests/editor/e2e/EndToEndFixture.h"

#include "emulator/state/VarMemory.h"

namespace {

using e2e::EndToEndTest;

TEST_F(EndToEndTest, MathCalculationEvaluatesTheExpressionSetInItsSheet) {
  NewProject("e2e-expcalc");
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0xFE19, 20, 10, 40, 30);
  Sheet(0xFE19)->Find<TEdit>("Edit606")->SetText("M0020=M0021*3+4-M0022");
  const layout::Bytes r(c->TouchRecord->bytes);
  EXPECT_EQ(r.Text(layout::expr_calc::expr, layout::expr_calc::exprSize), "M0020=M0021*3+4-M0022");
  EXPECT_EQ(r.I16(layout::expr_calc::exprLength), 21);
  SaveAndStage();
  StartEmulator();
  WriteVarInt16(0x21, 5);
  WriteVarInt16(0x22, 2);
  Tap(25, 15);
  EXPECT_EQ(ReadVarUInt16(0x20), 17);
}

}  // namespace
