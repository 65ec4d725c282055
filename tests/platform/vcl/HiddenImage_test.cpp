// Images made hidden get their widget when first shown: until then they keep bounds, picture,
// name and place among their siblings themselves, and nothing on the way makes the widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "platform/vcl/Grab.h"
#include "platform/vcl/Vcl.h"
#include "tests/platform/vcl/ScrollBoxFixture.h"

namespace {

using vcltest::Box;

TEST(HiddenImage, KeepsItsStateWithoutAWidgetAndShowsItWhenShown) {
  Box b;
  auto* image = new TImage(b.box, "Lazy", false);
  int resizes = 0;
  image->OnResize = [&](TObject*) { ++resizes; };
  EXPECT_FALSE(image->WidgetMade());
  EXPECT_EQ(image->Width(), 105);  // an image's first size
  EXPECT_EQ(image->Height(), 105);

  // Bounds: a change of size runs the resize event once, a move none; sizes stay >= 0.
  image->SetBounds(12, 7, 30, 20);
  EXPECT_EQ(resizes, 1);
  image->SetBounds(14, 9, 30, 20);
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(image->Left(), 14);
  EXPECT_EQ(image->Top(), 9);
  EXPECT_EQ(image->ClientWidth(), 30);
  image->SetBounds(14, 9, -5, 20);
  EXPECT_EQ(image->Width(), 0);
  image->SetBounds(14, 9, 30, 20);
  EXPECT_EQ(resizes, 3);

  // Picture, name, hiding, repaints, the parent's layout and resize: still no widget.
  image->Picture()->SetSize(30, 20, clRed);
  image->SetName("Renamed");
  image->Hide();
  image->Invalidate();
  image->Repaint();
  image->BringToFront();
  b.box->Realign();
  b.box->SetBounds(0, 0, 180, 90);
  EXPECT_FALSE(image->WidgetMade());
  EXPECT_FALSE(image->Visible());
  EXPECT_FALSE(image->Showing());
  EXPECT_TRUE(image->Enabled());

  image->Show();
  ASSERT_TRUE(image->WidgetMade());
  QWidget* w = image->Widget();
  EXPECT_EQ(w->parentWidget(), b.Content());
  EXPECT_EQ(w->geometry(), QRect(14, 9, 30, 20));
  EXPECT_EQ(w->objectName(), "Renamed");
  EXPECT_TRUE(image->Showing());
  EXPECT_TRUE(w->hasMouseTracking());
  QApplication::processEvents();
  EXPECT_EQ(resizes, 3);  // the widget's own first resize is no change
  const QImage shot = vcl::GrabImage(*image).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.size(), QSize(30, 20));
  EXPECT_EQ(shot.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(shot.pixel(29, 19), qRgb(255, 0, 0));
  image->SetBounds(1, 2, 40, 25);
  EXPECT_EQ(w->geometry(), QRect(1, 2, 40, 25));
  EXPECT_EQ(resizes, 4);
}

TEST(HiddenImage, TakesItsPlaceAmongItsSiblingsWhenMade) {
  Box b;
  auto* back = new TImage(b.box, "Back");
  auto* lazy = new TImage(b.box, "Lazy", false);
  auto* front = new TImage(b.box, "Front");
  EXPECT_EQ(b.Stack(), (std::vector<QWidget*>{back->Widget(), front->Widget()}));
  lazy->Show();
  EXPECT_EQ(b.Stack(), (std::vector<QWidget*>{back->Widget(), lazy->Widget(), front->Widget()}));

  // Brought to the front before its widget exists: made in front.
  auto* later = new TImage(b.box, "Later", false);
  back->BringToFront();
  later->BringToFront();
  EXPECT_FALSE(later->WidgetMade());
  EXPECT_EQ(b.box->Controls(b.box->ControlCount() - 1), later);
  later->Show();
  EXPECT_EQ(b.Stack().back(), later->Widget());
  EXPECT_EQ(b.Stack()[b.Stack().size() - 2], back->Widget());

  // Sent to the back: made behind every sibling.
  auto* behind = new TImage(b.box, "Behind", false);
  behind->SendToBack();
  behind->Show();
  EXPECT_EQ(b.Stack().front(), behind->Widget());
}

TEST(HiddenImage, AskedForItsWidgetMakesItHiddenAndGoesWithoutOne) {
  Box b;
  auto* image = new TImage(b.box, "Asked", false);
  image->SetBounds(3, 4, 10, 10);
  QWidget* w = image->Widget();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(image->WidgetMade());
  EXPECT_TRUE(w->isHidden());
  EXPECT_EQ(w->geometry(), QRect(3, 4, 10, 10));
  EXPECT_EQ(image->Widget(), w);
  delete image;

  // Never shown: deleted with its parent, or alone, without a widget; reparented hidden.
  auto* alone = new TImage(b.box, "Alone", false);
  const int count = b.box->ControlCount();
  alone->SetParent(b.form);
  EXPECT_EQ(b.box->ControlCount(), count - 1);
  EXPECT_EQ(b.form->Controls(b.form->ControlCount() - 1), alone);
  alone->Show();
  EXPECT_EQ(alone->Widget()->parentWidget(), b.form->ClientWidget());
  delete alone;
  new TImage(b.box, "WithBox", false);
}

}  // namespace
