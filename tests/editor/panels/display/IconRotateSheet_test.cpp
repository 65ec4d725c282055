// Icon rotation sheet: edits against the record bytes, pivots bounded by the page canvas (on
// show too), the address flags, the percentage icon's 255, previews and the centre point dialog.
#include "tests/editor/panels/display/IconSheetFixture.h"

#include "editor/panels/display/GetIconCoordnate.h"

namespace {

using namespace iconsheets;
using namespace layout;

constexpr int kRotate = 0x5A05;

class IconRotateSheetTest : public IconSheetTest {};

TEST_F(IconRotateSheetTest, EditsStoreTheirFieldsAndPivotsStayOnTheCanvas) {
  RunEdits(kRotate, {
      {"Edit566", 0, "0x1", kType, "01", U16(display::descriptionPointer), 1},
      {"Edit77", 0, "BEEF", kSet, "BEEF", U16(display::varAddress), 0xBEEF},
      {"Edit79", 0, "9999", kSet, "800", I16(icon_rotate::centerX), 800},
      {"Edit79", 0, "800", kSet, "800", I16(icon_rotate::centerX), 800},
      {"Edit79", 12, "", kSet, "", I16(icon_rotate::centerX), 12},
      {"Edit80", 0, "481", kSet, "480", I16(icon_rotate::centerY), 480},
      {"Edit80", 0, "3a0", kType, "30", I16(icon_rotate::centerY), 30},
      {"Edit81", 0, "100", kSet, "100", I16(icon_rotate::startValue), 100},
      {"Edit82", 9, "", kSet, "", I16(icon_rotate::endValue), 9},
      {"Edit83", 0, "720", kSet, "720", I16(icon_rotate::startAngle), 720},
      {"Edit84", 0, "9999", kSet, "9999", I16(icon_rotate::endAngle), 9999},
  });
  TMyImage* c = Select(kRotate);
  const char* flags[] = {"CheckBox254", "CheckBox255", "CheckBox256", "CheckBox257"};
  for (int i = 0; i < 4; ++i) {
    W<TCheckBox>(kRotate, flags[i])->SetChecked(true);
    EXPECT_EQ(Rec(c)[icon_rotate::isAddress + size_t(i)], 1);
  }
  W<TCheckBox>(kRotate, "CheckBox256")->SetChecked(false);
  EXPECT_EQ(Rec(c)[icon_rotate::isAddress + 2], 0);
  Pick(W<TComboBox>(kRotate, "ComboBox20"), 2);
  Pick(W<TComboBox>(kRotate, "ComboBox19"), 1);
  EXPECT_EQ(Rec(c)[icon_rotate::varPart], 2);
  EXPECT_EQ(Rec(c)[icon_rotate::displayMode], 1);

  // A record made for a larger screen: the show stores the canvas size in place of its pivot.
  TMyImage* big = Select(kRotate, [](uint8_t* r) {
    SetField(r, I16(icon_rotate::centerX), 2000);
    SetField(r, I16(icon_rotate::centerY), 700);
  });
  EXPECT_EQ(W<TEdit>(kRotate, "Edit79")->Text(), "800");
  EXPECT_EQ(W<TEdit>(kRotate, "Edit80")->Text(), "480");
  EXPECT_EQ(Get(big, I16(icon_rotate::centerX)), 800);
  EXPECT_EQ(Get(big, I16(icon_rotate::centerY)), 480);

  // The name falls back to the Chinese default in either language.
  MainForm->SetLanguageFlag(1);
  W<TEdit>(kRotate, "Edit75")->SetText("");
  EXPECT_STREQ(reinterpret_cast<const char*>(Rec(big) + place::name), "图标旋转显示");
}

TEST_F(IconRotateSheetTest, DisableBoxesAndPreviews) {
  TMyImage* c = Select(kRotate);
  Pick(W<TComboBox>(kRotate, "ComboBox18"), 0);
  W<TCheckBox>(kRotate, "CheckBox122")->SetChecked(true);
  EXPECT_EQ(W<TEdit>(kRotate, "Edit78")->Text(), "-1");
  EXPECT_EQ(Get(c, As(I16(icon_rotate::icon), Width::U16)), 0xFFFF);
  EXPECT_FALSE(W<TButton>(kRotate, "Button21")->Enabled());
  EXPECT_FALSE(W<TCheckBox>(kRotate, "CheckBox107")->Enabled());
  W<TCheckBox>(kRotate, "CheckBox122")->SetChecked(false);
  EXPECT_TRUE(W<TButton>(kRotate, "Button21")->Enabled());
  EXPECT_TRUE(W<TCheckBox>(kRotate, "CheckBox107")->Enabled());
  EXPECT_EQ(W<TEdit>(kRotate, "Edit78")->Text(), "-1");

  // The percentage icon is 8 bits: "禁用" stores 255, shown as "255" next time.
  W<TCheckBox>(kRotate, "CheckBox217")->SetChecked(true);
  EXPECT_EQ(Rec(c)[icon_rotate::percentIcon], 255);
  Reshow(c);
  EXPECT_EQ(W<TEdit>(kRotate, "Edit546")->Text(), "255");
  EXPECT_FALSE(W<TCheckBox>(kRotate, "CheckBox217")->Checked());

  // The previews keep each other's boxes but one icon is on the canvas.
  TModalScript script;
  PickThumbnail(script, 1);
  PickThumbnail(script, 2);
  W<TButton>(kRotate, "Button21")->Click();
  W<TButton>(kRotate, "Button87")->Click();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Get(c, I16(icon_rotate::icon)), 1);
  EXPECT_EQ(Rec(c)[icon_rotate::percentIcon], 2);
  W<TCheckBox>(kRotate, "CheckBox107")->SetChecked(true);
  EXPECT_EQ(c->PreviewMode, 1);
  W<TCheckBox>(kRotate, "CheckBox216")->SetChecked(true);
  EXPECT_EQ(c->PreviewMode2, 1);
  EXPECT_EQ(c->PreviewMode, 0);
  EXPECT_TRUE(W<TCheckBox>(kRotate, "CheckBox107")->Checked());
}

TEST_F(IconRotateSheetTest, CentrePointFromTheDialog) {
  TMyImage* c = Select(kRotate, [](uint8_t* r) { SetField(r, I16(icon_rotate::icon), 2); });
  Pick(W<TComboBox>(kRotate, "ComboBox18"), 0);
  TButton* centre = W<TButton>(kRotate, "Button65");
  TModalScript script;
  script.Form([](TForm& f) {
    auto& d = dynamic_cast<TGetIconCoordnate&>(f);
    EXPECT_EQ(d.Image1->Width(), 6);  // icon 2 at its natural size, at the origin
    EXPECT_EQ(d.Image1->Height(), 3);
    EXPECT_EQ(d.Image1->Left(), 0);
    vcl::SimMouseDown(d.Image1, 12, 30);
    d.Button1->Click();
  });
  centre->Click();
  EXPECT_EQ(W<TEdit>(kRotate, "Edit79")->Text(), "12");
  EXPECT_EQ(W<TEdit>(kRotate, "Edit80")->Text(), "30");
  EXPECT_EQ(Get(c, I16(icon_rotate::centerX)), 12);
  EXPECT_EQ(Get(c, I16(icon_rotate::centerY)), 30);
  EXPECT_EQ(GetIconCoordnate->Accepted, 0);

  // "取消" leaves the edits; accepting without a click gives the last point again.
  W<TEdit>(kRotate, "Edit79")->SetText("5");
  script.Form([](TForm& f) {
    vcl::SimMouseDown(dynamic_cast<TGetIconCoordnate&>(f).Image1, 1, 1);
    dynamic_cast<TGetIconCoordnate&>(f).Button2->Click();
  });
  centre->Click();
  EXPECT_EQ(W<TEdit>(kRotate, "Edit79")->Text(), "5");
  EXPECT_EQ(Get(c, I16(icon_rotate::centerX)), 5);
  script.Form([](TForm& f) { dynamic_cast<TGetIconCoordnate&>(f).Button1->Click(); });
  centre->Click();
  EXPECT_EQ(Get(c, I16(icon_rotate::centerX)), 1);
  EXPECT_EQ(Get(c, I16(icon_rotate::centerY)), 1);
  EXPECT_TRUE(script.Done());
}

}  // namespace
