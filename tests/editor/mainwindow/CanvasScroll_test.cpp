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
  // A 1024 x 768 page in the window of its first size, 1280 x 760.
  editortest::WindowSize size(1280, 760);
  const int pageW = 1024, pageH = 768;
  ProjectRootRecord->record.screenWidth = pageW;
  ProjectRootRecord->record.screenHeight = pageH;
  ShowPage(0);
  MainForm->Image1->SetBounds(MainForm->Image1->Left(), MainForm->Image1->Top(), pageW, pageH);
  TMyImage* corner = Place(0xFE00, pageW - 40, pageH - 30, 30, 20);
  ASSERT_NE(corner, nullptr);
  vcl::SimProcessEvents();
  auto* area = static_cast<QScrollArea*>(MainForm->Panel3->Widget());
  QWidget* view = area->viewport();
  ASSERT_LT(view->width(), pageW);
  ASSERT_LT(view->height(), pageH);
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
}

}  // namespace
