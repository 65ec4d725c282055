// The area-select dialog: rectangles and points picked by mouse, its handles, the keyboard
// overlay and the pixel copy behind it.
#include <gtest/gtest.h>

#include <string>

#include "editor/help/ImageSelect.h"
#include "editor/dialogs/AreaDraw.h"
#include "editor/dialogs/VApplication.h"
#include "editor/project/PageManage.h"
#include "platform/vcl/Sim.h"
#include "tests/editor/EditorFixture.h"

namespace {

constexpr int kW = 200, kH = 150;

class AreaDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    editortest::EnsureEditorForms();
    editortest::DropProject();
    MainForm->Image1->SetBounds(3, 3, kW, kH);
    // Page 0: the control's page (grey); page 1: the keyboard page (a blue band at rows 100..).
    TPicture page;
    page.SetSize(kW, kH, RGBColor(128, 128, 128));
    path0_ = editortest::TempRoot() + "/area0.png";
    ASSERT_TRUE(page.SaveToFile(path0_));
    TPicture keyboard;
    keyboard.SetSize(kW, kH, RGBColor(255, 255, 255));
    TCanvas c(&keyboard);
    c.Brush.Color = RGBColor(0, 0, 255);
    c.FillRect(0, 100, kW, kH);
    path1_ = editortest::TempRoot() + "/area1.png";
    ASSERT_TRUE(keyboard.SaveToFile(path1_));
    for (const std::string& p : {path0_, path1_}) {
      auto* pg = new CMyPageManage;
      pg->PicturePath = p;
      MainForm->PageVector.push_back(pg);
    }
    MainForm->CurrentPageIndex = 0;
    SetAreaDrawPicture(AreaDraw, path0_);
    AreaDraw->NoHandles = 0;
    AreaDraw->CallerSized = 0;
  }
  void TearDown() override {
    for (CMyPageManage* p : MainForm->PageVector) delete p;
    MainForm->PageVector.clear();
    MainForm->CurrentPageIndex = -1;
  }
  std::string path0_, path1_;
};

TEST_F(AreaDrawTest, RectangleDrawnByMouseIsReturnedInPictureCoordinates) {
  const struct {
    int pressX, pressY, toX, toY;
    int x1, y1, x2, y2;
  } cases[] = {
      {10, 20, 110, 70, 10, 20, 110, 70},
      {110, 70, 10, 20, 10, 20, 110, 70},    // dragged up and left
      {150, 20, 260, 70, 150, 20, kW, 70},   // past the right edge: cut at the picture
      {30, 100, 80, 400, 30, 100, 80, kH},   // past the bottom
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pressX) + "," + std::to_string(c.pressY));
    AreaDraw->Mode = 0;
    TModalScript script;
    script.Form([&](TForm& f) {
      ASSERT_EQ(&f, AreaDraw);
      vcl::SimMouseDown(AreaDraw->Image1, c.pressX, c.pressY);
      vcl::SimMouseMove(AreaDraw->Image1, c.toX, c.toY, ssLeft);
      vcl::SimMouseUp(AreaDraw->Image1, c.toX, c.toY);
      EXPECT_TRUE(AreaDraw->tlhandle->Visible());
      EXPECT_NE(AreaDraw->Label1->Caption().find(" x1:" + std::to_string(c.x1) +
                                                " y1:" + std::to_string(c.y1)),
                std::string::npos);
      AreaDraw->Button1->Click();
    });
    AreaDraw->ShowModal();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(AreaDraw->Accepted, 1);
    EXPECT_EQ(AreaDraw->ResultX1, c.x1);
    EXPECT_EQ(AreaDraw->ResultY1, c.y1);
    EXPECT_EQ(AreaDraw->ResultX2, c.x2);
    EXPECT_EQ(AreaDraw->ResultY2, c.y2);
    EXPECT_FALSE(AreaDraw->Shape1->Visible());
  }
  // Closed by its close box on the next use: not accepted.
  TModalScript script;
  script.CloseBox();
  AreaDraw->ShowModal();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(AreaDraw->Accepted, 0);
}

TEST_F(AreaDrawTest, HandlesKeepAtLeastFivePixels) {
  AreaDraw->Mode = 0;
  TModalScript script;
  script.Form([&](TForm&) {
    vcl::SimMouseDown(AreaDraw->Image1, 20, 20);
    vcl::SimMouseMove(AreaDraw->Image1, 60, 40, ssLeft);
    vcl::SimMouseUp(AreaDraw->Image1, 60, 40);
    // Bottom-middle up by 18 would leave 2 pixels: refused; by 10 leaves 10.
    AreaDraw->tlhandleMouseDown(AreaDraw->dmhandle, mbLeft, 0, 2, 2);
    vcl::SimMouseMove(AreaDraw->dmhandle, 2, 2 - 18, ssLeft);
    EXPECT_EQ(AreaDraw->Shape1->Height(), 20);
    vcl::SimMouseMove(AreaDraw->dmhandle, 2, 2 - 10, ssLeft);
    EXPECT_EQ(AreaDraw->Shape1->Height(), 10);
    // Top-right down past the bottom is refused too; right by 15 widens.
    AreaDraw->tlhandleMouseDown(AreaDraw->trhandle, mbLeft, 0, 2, 2);
    vcl::SimMouseMove(AreaDraw->trhandle, 2, 2 + 8, ssLeft);
    EXPECT_EQ(AreaDraw->Shape1->Height(), 10);
    vcl::SimMouseMove(AreaDraw->trhandle, 2 + 15, 2, ssLeft);
    EXPECT_EQ(AreaDraw->Shape1->Width(), 55);
    // Moves without the left button change nothing.
    vcl::SimMouseMove(AreaDraw->drhandle, 40, 40, 0);
    EXPECT_EQ(AreaDraw->Shape1->Width(), 55);
    AreaDraw->Button1->Click();
  });
  AreaDraw->ShowModal();
  EXPECT_EQ(AreaDraw->ResultX1, 20);
  EXPECT_EQ(AreaDraw->ResultY1, 20);
  EXPECT_EQ(AreaDraw->ResultX2, 75);
  EXPECT_EQ(AreaDraw->ResultY2, 30);
}

TEST_F(AreaDrawTest, PointWithKeyboardOverlayPastThePicture) {
  // Keyboard rows 90..150 of page 1 shown from y 120 of the picture: only 30 rows fit, and the
  // area reaches past the keyboard page on the right as well.
  SetAreaDrawKeyboard(AreaDraw, 1, 20, 90, kW + 40, kH + 10, 10, 120);
  ASSERT_EQ(AreaDraw->KeyboardValid, 1);
  AreaDraw->Mode = 2;
  TModalScript script;
  script.Form([&](TForm&) {
    const TPicture& p = *AreaDraw->Image1->Picture();
    ASSERT_EQ(p.Width(), kW);
    EXPECT_EQ(p.Pixel(5, 140), RGBColor(128, 128, 128));   // left of the keyboard
    EXPECT_EQ(p.Pixel(50, 125), RGBColor(255, 255, 255));  // keyboard rows 95..99
    EXPECT_EQ(p.Pixel(50, 140), RGBColor(0, 0, 255));      // keyboard band
    // Source columns 20..199 land on 10..189; the keyboard page ends there.
    EXPECT_EQ(p.Pixel(189, kH - 1), RGBColor(0, 0, 255));
    EXPECT_EQ(p.Pixel(195, kH - 1), RGBColor(128, 128, 128));
    EXPECT_EQ(p.Pixel(50, 110), RGBColor(128, 128, 128));  // above the keyboard
    vcl::SimMouseDown(AreaDraw->Image1, 40, 30);
    vcl::SimMouseUp(AreaDraw->Image1, 40, 30);
    AreaDraw->Button1->Click();
  });
  AreaDraw->ShowModal();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(AreaDraw->ResultX1, 40);
  EXPECT_EQ(AreaDraw->ResultY1, 30);
}

TEST_F(AreaDrawTest, KeyboardWithoutPageShowsTheMessageAndThePagePicture) {
  SetAreaDrawKeyboard(AreaDraw, -1, 0, 0, 100, 50, 0, 0);
  EXPECT_EQ(AreaDraw->KeyboardValid, 0);
  SetAreaDrawKeyboard(AreaDraw, 1, 10, 0, 11, 50, 0, 0);  // narrower than 2 pixels
  EXPECT_EQ(AreaDraw->KeyboardValid, 0);
  AreaDraw->Mode = 3;
  TModalScript script;
  script.Form([](TForm& f) {
    ASSERT_EQ(&f, VApplication);
    EXPECT_EQ(VApplication->Label1->Caption(), "请先正确设置键盘区域或键盘区域参数不正确。");
    EXPECT_EQ(f.Caption(), "键盘设置提醒");
    VApplication->Button1->Click();
  });
  script.Form([](TForm& f) {
    EXPECT_EQ(AreaDraw->Image1->Picture()->Pixel(1, 1), RGBColor(128, 128, 128));
    f.CloseByUser();
  });
  AreaDraw->ShowModal();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(AreaDraw->Accepted, 0);
}

TEST(KeyboardCopy, CutToBothPictures) {
  auto image = [](int w, int h, uint8_t v) {
    TRgbaImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, v)};
    return img;
  };
  const TRgbaImage source = image(8, 6, 0xAB);
  const struct {
    int x1, y1, x2, y2, dx, dy;
    int firstX, firstY, lastX, lastY;  // copied region in the target, inclusive; -1 none
  } cases[] = {
      {0, 0, 2, 2, 1, 1, 1, 1, 2, 2},
      {0, 0, 8, 6, 3, 2, 3, 2, 4, 3},       // past the target's right and bottom
      {6, 4, 20, 20, 0, 0, 0, 0, 1, 1},     // past the source's right and bottom
      {0, 0, 4, 4, -2, -3, 0, 0, 1, 0},     // placed above and left of the target
      {-2, -2, 2, 2, 0, 0, 2, 2, 3, 3},     // area starting before the source
      {0, 0, 4, 4, 5, 0, -1, -1, -1, -1},   // wholly right of the target
      {0, 0, 4, 4, 0, -10, -1, -1, -1, -1}, // wholly above
      {3, 3, 1, 1, 0, 0, -1, -1, -1, -1},   // empty area
  };
  for (const auto& c : cases) {
    TRgbaImage target = image(5, 4, 0);
    CopyKeyboardArea(source, c.x1, c.y1, c.x2, c.y2, target, c.dx, c.dy, false);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        const bool in = c.firstX >= 0 && x >= c.firstX && x <= c.lastX && y >= c.firstY &&
                        y <= c.lastY;
        EXPECT_EQ(target.rgba[(y * 5 + x) * 4], in ? 0xAB : 0)
            << "case " << c.x1 << "," << c.y1 << "->" << c.dx << "," << c.dy << " at " << x
            << "," << y;
      }
  }
  // 16-bit pictures keep 5, 6 and 5 bits of the colour.
  TRgbaImage target = image(2, 2, 0);
  CopyKeyboardArea(image(2, 2, 0xFF), 0, 0, 2, 2, target, 0, 0, true);
  EXPECT_EQ(target.rgba[0], 0xF8);
  EXPECT_EQ(target.rgba[1], 0xFC);
  EXPECT_EQ(target.rgba[2], 0xF8);
  EXPECT_EQ(target.rgba[3], 0xFF);
  // A picture whose buffer does not match its size is left alone.
  TRgbaImage shortTarget{5, 4, std::vector<uint8_t>(8, 0)};
  CopyKeyboardArea(source, 0, 0, 8, 6, shortTarget, 0, 0, false);
  EXPECT_EQ(shortTarget.rgba, std::vector<uint8_t>(8, 0));
}

}  // namespace
