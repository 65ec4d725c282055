// A page larger than the canvas area: the canvas scrolls to every part of it, and a control at
// its far corner is picked by a click where it shows.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include "tests/editor/mainwindow/CanvasEditingFixture.h"

namespace {

using canvastest::CanvasTest;

TEST_F(CanvasTest, APageWiderAndTallerThanTheCanvasScrollsToEveryCorner) {
  // 1280 px wide, and low enough that the 480 px page is taller than the canvas too.
  MainForm->SetBounds(0, 0, 1280, 520);
  vcl::SimProcessEvents();
  ShowPage(0);
  TMyImage* corner = Place(0xFE00, kPageW - 40, kPageH - 30, 30, 20);
  ASSERT_NE(corner, nullptr);
  MainForm->FormResize(nullptr);
  vcl::SimProcessEvents();
  auto* area = static_cast<QScrollArea*>(MainForm->Panel3->Widget());
  QWidget* view = area->viewport();
  ASSERT_LT(view->width(), kPageW) << "the canvas is not narrower than the page at 1280 px";
  ASSERT_LT(view->height(), kPageH) << "the canvas is not lower than the page";
  QScrollBar* h = area->horizontalScrollBar();
  QScrollBar* v = area->verticalScrollBar();
  EXPECT_TRUE(h->isVisible());
  EXPECT_TRUE(v->isVisible());
  // Scrolled to the far end, the page's right and bottom edges lie inside the view.
  h->setValue(h->maximum());
  v->setValue(v->maximum());
  vcl::SimProcessEvents();
  QWidget* picture = MainForm->Image1->Widget();
  const QPoint far = picture->mapTo(view, QPoint(picture->width() - 1, picture->height() - 1));
  EXPECT_TRUE(view->rect().contains(far)) << far.x() << "," << far.y() << " in " << view->width() << "x" << view->height();
  // The corner control shows there and takes a click where it shows.
  QWidget* shown = corner->Widget();
  const QPoint mid = shown->mapTo(view, QPoint(shown->width() / 2, shown->height() / 2));
  ASSERT_TRUE(view->rect().contains(mid));
  ASSERT_EQ(view->childAt(mid), shown);
  vcl::SimClick(corner);
  EXPECT_EQ(MainForm->SelectedControl, corner);
  h->setValue(0);
  v->setValue(0);
  MainForm->SetBounds(0, 0, 1280, 760);
}

}  // namespace
