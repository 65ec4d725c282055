// A canvas rectangle with a one-pixel outline draws the pixels the painter's outline draws,
// for every size and for rectangles that leave the picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <vector>

#include "platform/vcl/Vcl.h"
#include "platform/vcl/VclPrivate.h"

namespace {

// The outline as the painter strokes it: fill, then a one-pixel pen round the inside.
QImage PainterRectangle(int x1, int y1, int x2, int y2, TColor pen, const TColor* brush) {
  QImage img(40, 30, QImage::Format_ARGB32);
  img.fill(vcl::ToQColor(clWhite));
  QPainter p(&img);
  if (brush) p.fillRect(x1, y1, x2 - x1, y2 - y1, vcl::ToQColor(*brush));
  p.setPen(QPen(vcl::ToQColor(pen), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
  p.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
  return img;
}

TEST(CanvasRectangle, OnePixelOutlineMatchesThePaintersOutline) {
  vcl::EnsureApplication();
  struct Case {
    int x1, y1, x2, y2;
  };
  std::vector<Case> cases = {{0, 0, 40, 30}, {10, 2, 39, 29}, {-5, -5, 50, 50},
                             {30, 20, 60, 45}, {-8, 3, 2, 9}, {0, 0, 1, 1}, {39, 29, 40, 30}};
  for (int w = 1; w <= 6; ++w)
    for (int h = 1; h <= 6; ++h) cases.push_back({3, 4, 3 + w, 4 + h});
  const TColor yellow = RGBColor(255, 255, 0);
  for (const Case& c : cases)
    for (const bool filled : {true, false}) {
      TPicture picture;
      picture.SetSize(40, 30, clWhite);
      TCanvas canvas(&picture);
      canvas.Brush.Color = yellow;
      canvas.Brush.Style = filled ? bsSolid : bsClear;
      canvas.Pen.Color = RGBColor(10, 20, 30);
      canvas.Rectangle(c.x1, c.y1, c.x2, c.y2);
      EXPECT_EQ(picture.Image(),
                PainterRectangle(c.x1, c.y1, c.x2, c.y2, RGBColor(10, 20, 30), filled ? &yellow : nullptr))
          << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << (filled ? " filled" : "");
    }
}

}  // namespace
