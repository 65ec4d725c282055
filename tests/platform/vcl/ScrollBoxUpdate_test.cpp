// The canvas scroll box with many children: hidden children, held updates, the front control.
#include <gtest/gtest.h>


#include "platform/vcl/Vcl.h"
#include "tests/platform/vcl/ScrollBoxFixture.h"

namespace {

using vcltest::Box;

TEST(ScrollBox, HiddenChildrenTakeNoRoomAndHeldUpdatesGrowTheAreaOnce) {
  Box b;
  const QSize empty = b.Area();
  auto* hidden = new TImage(b.box, "Hidden", false);
  hidden->SetBounds(0, 0, 900, 700);
  EXPECT_FALSE(hidden->Visible());
  EXPECT_EQ(b.Area(), empty);

  b.box->BeginUpdate();
  auto* shown = new TImage(b.box, "Shown");
  shown->SetBounds(10, 10, 400, 300);
  EXPECT_EQ(b.Area(), empty);  // held
  b.box->EndUpdate();
  EXPECT_EQ(b.Area(), QSize(410, 310));

  // A hidden image made hidden stays hidden when its parent shows, until it is shown itself.
  b.form->Hide();
  b.form->Show();
  EXPECT_FALSE(hidden->Visible());
  hidden->Show();
  EXPECT_TRUE(hidden->Visible());
  hidden->SetBounds(0, 0, 900, 700);
  EXPECT_EQ(b.Area(), QSize(900, 700));
}

TEST(ScrollBox, BringToFrontRaisesOnlyWhatIsBehind) {
  Box b;
  auto* first = new TImage(b.box, "First");
  auto* second = new TImage(b.box, "Second");
  QWidget* content = b.Content();
  EXPECT_EQ(content->children().last(), second->Widget());
  second->BringToFront();  // already in front
  EXPECT_EQ(content->children().last(), second->Widget());
  EXPECT_EQ(b.box->Controls(b.box->ControlCount() - 1), second);
  first->BringToFront();
  EXPECT_EQ(content->children().last(), first->Widget());
  EXPECT_EQ(b.box->Controls(b.box->ControlCount() - 1), first);
}

}  // namespace
