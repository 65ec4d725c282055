// The picture animation from the editor to the emulator's screen: the page tick after the show
// puts the first picture of the run on the screen.
#include "tests/editor/e2e/EndToEndFixture.h"
#include "tests/editor/e2e/SheetSteps.h"

#include <vector>

namespace {

using namespace e2e;

std::vector<uint16_t> Frame(int w, int h, uint16_t (*at)(int, int)) {
  std::vector<uint16_t> f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f.push_back(at(x, y));
  return f;
}

TEST_F(EndToEndTest, PictureAnimationSetThroughItsSheetIsPlayedByTheEmulator) {
  NewProject("e2e-animo");
  MainForm->CurrentPageIndex = 0;
  TMyImage* c = Place(0x5A04, 0, 0, 10, 10);
  TTabSheet* sheet = Sheet(0x5A04);
  SetEdit(sheet, "Edit43", "1");
  SetEdit(sheet, "Edit44", "1");
  SetEdit(sheet, "Edit45", "1");
  const layout::Bytes r(c->DisplayRecord->bytes);
  EXPECT_EQ(r.I16(layout::animo_icon::startPos), 1);
  EXPECT_EQ(r.I16(layout::animo_icon::endPos), 1);
  EXPECT_EQ(r.I16(layout::animo_icon::displayTime), 1);

  SaveAndStage();
  StartEmulator();
  const auto screen = [](int x, int y) { return Screen(x, y); };
  const std::vector<uint16_t> page0 = Frame(16, 10, screen);
  EXPECT_EQ(g_PagePlay.active.load(), 1);
  PageTimerTick();
  HandleEvents();
  const std::vector<uint16_t> played = Frame(16, 10, screen);
  EXPECT_NE(played, page0);
  // The same as page 1's own picture.
  ShowPage(0, 1);
  HandleEvents();
  EXPECT_EQ(Frame(16, 10, screen), played);
}

}  // namespace
