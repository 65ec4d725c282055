// The centre point dialog by itself: the icon it loads, the marker, the picked point and its
// texts, the hover label, and the captions of both languages.
#include "tests/editor/panels/display/IconSheetFixture.h"

#include "editor/panels/display/GetIconCoordnate.h"

namespace {

using iconsheets::IconSheetTest;

class CentrePointDialogTest : public IconSheetTest {};

TEST_F(CentrePointDialogTest, LoadsPicksHoversAndKeepsItsPoint) {
  TGetIconCoordnate& d = *GetIconCoordnate;
  d.LoadIcon(0, 2);
  EXPECT_EQ(d.Image1->Width(), 6);
  EXPECT_EQ(d.Image1->Height(), 3);
  d.LoadIcon(-1, 0);  // no library chosen: the previous icon stays
  d.LoadIcon(0, -1);
  d.LoadIcon(5, 0);  // beyond the list
  EXPECT_EQ(d.Image1->Width(), 6);
  d.LoadIcon(0, 0);
  EXPECT_EQ(d.Image1->Width(), 4);

  TModalScript script;
  script.Form([](TForm& f) {
    auto& g = dynamic_cast<TGetIconCoordnate&>(f);
    EXPECT_EQ(g.Caption(), "中心坐标确认");
    EXPECT_EQ(g.Button1->Caption(), "确认");
    EXPECT_EQ(g.Label1->Caption(), "获取到的坐标:");
    vcl::SimMouseMove(g.Image1, 5, 7);
    EXPECT_TRUE(g.Label2->Visible());
    EXPECT_EQ(g.Label2->Left(), 15);
    EXPECT_EQ(g.Label2->Top(), 17);
    EXPECT_EQ(g.Label2->Caption(), "(5,7)");
    vcl::SimMouseLeave(g.Image1);
    EXPECT_FALSE(g.Label2->Visible());
    vcl::SimMouseDown(g.Image1, 3, 2, mbRight);
    EXPECT_TRUE(g.Shape2->Visible());
    EXPECT_EQ(g.Shape2->Left(), 3);
    EXPECT_EQ(g.Shape2->Top(), 2);
    EXPECT_EQ(g.Label1->Caption(), "获取到的：坐标值: x1:3 y1:2");
    g.Button1->Click();
  });
  d.ShowModal();
  EXPECT_EQ(d.Accepted, 1);
  EXPECT_EQ(d.PickedX, 3);
  EXPECT_EQ(d.PickedY, 2);
  d.Accepted = 0;

  // The English texts; a cancelled showing leaves Accepted 0 and the point as it was.
  MainForm->SetLanguageFlag(1);
  script.Form([](TForm& f) {
    auto& g = dynamic_cast<TGetIconCoordnate&>(f);
    EXPECT_EQ(g.Caption(), "Central coordinate confirmation");
    EXPECT_EQ(g.Button1->Caption(), "confirm");
    EXPECT_EQ(g.Button2->Caption(), "cancel");
    EXPECT_EQ(g.Label1->Caption(), "Get to:");
    vcl::SimMouseDown(g.Image1, 1, 1);
    EXPECT_EQ(g.Label1->Caption(), "Get to: x1:1 y1:1");
    g.Button2->Click();
  });
  d.ShowModal();
  EXPECT_EQ(d.Accepted, 0);
  EXPECT_TRUE(script.Done());
}

}  // namespace
