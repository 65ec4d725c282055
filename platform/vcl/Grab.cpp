/*
 * Renders a control's widget into a 32-bit image and can pass that image on to be encoded as PNG.
 * The grab of the widget comes first; a form then gets a second, taller image in which the grab is
 * painted below the caption.
 */
#include "platform/vcl/Grab.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "platform/vcl/Forms.h"
#include "platform/vcl/VclPrivate.h"

namespace vcl {

QImage GrabImage(TControl& control) {
  QWidget* w = control.Widget();
  if (!w) return QImage();
  auto* form = dynamic_cast<TForm*>(&control);
  if (form && !w->isVisible()) {
    w->show();
    // Lets the pending show and layout events run before the grab; the form stays visible
    // afterwards.
    QApplication::processEvents();
  }
  QImage body = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  if (!form) return body;
  // A title strip in place of the window frame, so the caption shows in the picture.
  QFont f = QApplication::font();
  f.setBold(true);
  int strip = QFontMetrics(f).height() + 8;
  QImage out(body.width(), body.height() + strip, QImage::Format_ARGB32);
  out.fill(ToQColor(clActiveCaption));
  QPainter p(&out);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(QRect(6, 0, body.width() - 12, strip), Qt::AlignVCenter | Qt::AlignLeft, Q(form->Caption()));
  p.drawImage(0, strip, body);
  p.end();
  return out;
}

bool GrabToPng(TControl& control, const std::string& path) {
  QImage img = GrabImage(control);
  return SaveImageFile(img, path, "PNG");
}

}  // namespace vcl
