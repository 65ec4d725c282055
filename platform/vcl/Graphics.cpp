/*
 * Keeps a picture as one QImage and lets a canvas paint straight into it. The picture methods that
 * load or replace pixels store the new image first and then report the change, so an OnChange
 * handler sees the finished result. The canvas figures each open a short-lived painter on the
 * target and do nothing while it is empty, so a picture must be loaded or sized before drawing has
 * an effect.
 */
#include "platform/vcl/Graphics.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "platform/fs/Fs.h"
#include "platform/vcl/VclPrivate.h"

using vcl::Q;

TPicture::TPicture() : image_(std::make_unique<QImage>()) {}
TPicture::~TPicture() = default;

bool TPicture::Empty() const { return image_->isNull(); }
int TPicture::Width() const { return image_->width(); }
int TPicture::Height() const { return image_->height(); }

void TPicture::Changed() {
  if (OnChange) OnChange();
}

// Rgba() reads rows as 32-bit QRgb words, so images from outside are brought to this format before
// they are stored.
static QImage Normalised(QImage img) {
  if (img.format() != QImage::Format_ARGB32) img = img.convertToFormat(QImage::Format_ARGB32);
  return img;
}

bool TPicture::LoadFromFile(const std::string& path) {
  vcl::EnsureApplication();
  QImageReader r(Q(path));
  // The content picks the decoder, so a PNG file named .bmp still loads.
  r.setDecideFormatFromContent(true);
  QImage img = r.read();
  // A failed read keeps the old picture and raises no OnChange.
  if (img.isNull()) return false;
  *image_ = Normalised(std::move(img));
  Changed();
  return true;
}

bool TPicture::LoadFromMemory(const void* data, size_t size) {
  vcl::EnsureApplication();
  QImage img;
  if (!img.loadFromData(static_cast<const uchar*>(data), static_cast<int>(size))) return false;
  *image_ = Normalised(std::move(img));
  Changed();
  return true;
}

bool TPicture::SaveToFile(const std::string& path) const {
  if (image_->isNull()) return false;
  QString suffix = QFileInfo(Q(path)).suffix().toLower();
  // The suffix was lowercased, so "a.JPG" is written as JPEG; an unknown or absent suffix gives
  // PNG.
  const char* fmt = suffix == "bmp" ? "BMP" : (suffix == "jpg" || suffix == "jpeg") ? "JPEG" : "PNG";
  return vcl::SaveImageFile(*image_, path, fmt);
}

namespace vcl {

bool SaveImageFile(const QImage& image, const std::string& path, const char* format) {
  // Encoded in memory, then replaced whole like every file the programs write.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // A null image or a failed encoding returns before WriteFile, so an existing file at path stays
  // as it was.
  if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format)) return false;
  return plat::WriteFile(path, bytes.constData(), size_t(bytes.size()));
}

}  // namespace vcl

// QImage shares its pixels until one side writes, so the copy is cheap and later drawing on one
// picture leaves the other alone.
void TPicture::Assign(const TPicture& other) {
  if (&other == this) return;
  *image_ = *other.image_;
  Changed();
}

void TPicture::Clear() {
  *image_ = QImage();
  Changed();
}

// Old pixels are dropped, not scaled. Negative sizes count as zero, and SetSize(0, 10) leaves the
// picture empty because QImage is null when a side is zero.
void TPicture::SetSize(int width, int height, TColor fill) {
  QImage img(std::max(0, width), std::max(0, height), QImage::Format_ARGB32);
  img.fill(vcl::ToQColor(fill));
  *image_ = std::move(img);
  Changed();
}

void TPicture::SetImage(const QImage& image) {
  *image_ = image.isNull() ? QImage() : Normalised(image);
  Changed();
}

const QImage& TPicture::Image() const { return *image_; }
// Writing through this reference raises no OnChange; Paint and SetPixel call Changed themselves
// once they have written.
QImage& TPicture::Image() { return *image_; }

TColor TPicture::Pixel(int x, int y) const {
  if (!image_->valid(x, y)) return clNone;
  return vcl::FromQColor(image_->pixelColor(x, y));
}

void TPicture::SetRgba(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) {
    Clear();
    return;
  }
  QImage img(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    // The input rows are packed without padding: at width 10, row 2 starts at byte 80. The cast
    // comes first so that the product is not computed in int.
    const uint8_t* src = rgba + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x, src += 4) row[x] = qRgba(src[0], src[1], src[2], src[3]);
  }
  *image_ = std::move(img);
  Changed();
}

std::vector<uint8_t> TPicture::Rgba() const {
  std::vector<uint8_t> out;
  if (image_->isNull()) return out;
  const int w = image_->width(), h = image_->height();
  out.resize(static_cast<size_t>(w) * h * 4);
  uint8_t* dst = out.data();
  for (int y = 0; y < h; ++y) {
    // constScanLine avoids the deep copy that scanLine would make when the pixels are shared.
    const auto* row = reinterpret_cast<const QRgb*>(image_->constScanLine(y));
    for (int x = 0; x < w; ++x, dst += 4) {
      dst[0] = static_cast<uint8_t>(qRed(row[x]));
      dst[1] = static_cast<uint8_t>(qGreen(row[x]));
      dst[2] = static_cast<uint8_t>(qBlue(row[x]));
      dst[3] = static_cast<uint8_t>(qAlpha(row[x]));
    }
  }
  return out;
}

// ---- TCanvas

namespace {
// A painter for the length of one drawing call. The destructor ends it before calling Changed,
// because a QImage takes one painter at a time and an OnChange handler may want to draw on the
// picture or replace it.
struct Paint {
  explicit Paint(TPicture* t) : target(t), p(&t->Image()) {}
  ~Paint() {
    p.end();
    target->Changed();
  }
  TPicture* target;
  QPainter p;
};

void Apply(QPainter& p, const TPen& pen, const TBrush* brush) {
  // Qt draws a pen of width 0 as a one-pixel line, so widths of zero or less are turned into no
  // pen here.
  if (pen.Style == psClear || pen.Width <= 0) {
    p.setPen(Qt::NoPen);
  } else {
    Qt::PenStyle st = pen.Style == psDash ? Qt::DashLine
                      : pen.Style == psDot ? Qt::DotLine
                      : pen.Style == psDashDot ? Qt::DashDotLine : Qt::SolidLine;
    p.setPen(QPen(vcl::ToQColor(pen.Color), pen.Width, st, Qt::SquareCap, Qt::MiterJoin));
  }
  if (brush && brush->Style != bsClear)
    p.setBrush(vcl::ToQColor(brush->Color));
  else
    p.setBrush(Qt::NoBrush);
}
}  // namespace

void TCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void TCanvas::LineTo(int x, int y) {
  if (target_->Empty()) return;
  {
    // The inner block destroys the painter, and so raises OnChange, before the pen position moves
    // to the new point.
    Paint d(target_);
    Apply(d.p, Pen, nullptr);
    d.p.drawLine(penX_, penY_, x, y);
  }
  MoveTo(x, y);
}

// Right and bottom edges are outside the figure, as the class library's canvas draws them.
void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (target_->Empty() || x2 <= x1 || y2 <= y1) return;
  Paint d(target_);
  if (Brush.Style != bsClear) d.p.fillRect(x1, y1, x2 - x1, y2 - y1, vcl::ToQColor(Brush.Color));
  const bool inside = x1 >= 0 && y1 >= 0 && x2 <= target_->Width() && y2 <= target_->Height();
  if (Pen.Style == psSolid && Pen.Width == 1 && inside && (x2 - x1 > 1 || y2 - y1 > 1)) {
    // A one-pixel outline inside the picture is its four edges, filled: the same pixels, while
    // the stroker hands a tall outline's spans to Qt's fill threads, which costs more than the
    // pixels. (The stroker leaves out a lone pixel and a clipped corner: those go to it.)
    const QColor pen = vcl::ToQColor(Pen.Color);
    // For Rectangle(2, 3, 6, 8) these are rows 3 and 7 and columns 2 and 5.
    d.p.fillRect(x1, y1, x2 - x1, 1, pen);
    d.p.fillRect(x1, y2 - 1, x2 - x1, 1, pen);
    d.p.fillRect(x1, y1, 1, y2 - y1, pen);
    d.p.fillRect(x2 - 1, y1, 1, y2 - y1, pen);
  } else if (Pen.Style != psClear && Pen.Width > 0) {
    Apply(d.p, Pen, nullptr);
    // A one-pixel drawRect outline covers one pixel more than the size it is given, hence the
    // minus one: 2 to 6 passes width 3 and touches columns 2 to 5.
    d.p.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
  }
}

void TCanvas::FillRect(int x1, int y1, int x2, int y2) {
  if (target_->Empty() || x2 <= x1 || y2 <= y1) return;
  Paint d(target_);
  // No outline is drawn, and Brush.Style is not consulted.
  d.p.fillRect(x1, y1, x2 - x1, y2 - y1, vcl::ToQColor(Brush.Color));
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (target_->Empty() || x2 <= x1 || y2 <= y1) return;
  Paint d(target_);
  Apply(d.p, Pen, &Brush);
  d.p.drawEllipse(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (target_->Empty()) return;
  Paint d(target_);
  QFont f = vcl::ToQFont(Font);
  d.p.setFont(f);
  QFontMetrics fm(f);
  if (Brush.Style != bsClear)
    d.p.fillRect(QRect(x, y, fm.horizontalAdvance(Q(text)), fm.height()), vcl::ToQColor(Brush.Color));
  d.p.setPen(vcl::ToQColor(Font.Color()));
  // The y passed in is the top of the text while drawText expects the baseline: y 10 with an
  // ascent of 12 draws at 22.
  d.p.drawText(x, y + fm.ascent(), Q(text));
}

int TCanvas::TextWidth(const std::string& text) const {
  // Qt needs the application object before fonts can be measured, and a canvas may be used before
  // any control exists.
  vcl::EnsureApplication();
  return QFontMetrics(vcl::ToQFont(Font)).horizontalAdvance(Q(text));
}

int TCanvas::TextHeight(const std::string& text) const {
  vcl::EnsureApplication();
  // This is the height of one line in the current font, whatever the text holds.
  return QFontMetrics(vcl::ToQFont(Font)).height();
}

void TCanvas::Draw(int x, int y, const TPicture& picture) {
  if (target_->Empty() || picture.Empty()) return;
  Paint d(target_);
  d.p.drawImage(x, y, picture.Image());
}

void TCanvas::StretchDraw(int x1, int y1, int x2, int y2, const TPicture& picture) {
  if (target_->Empty() || picture.Empty()) return;
  Paint d(target_);
  d.p.drawImage(QRect(x1, y1, x2 - x1, y2 - y1), picture.Image());
}

// Writes without a painter. Points outside the image are ignored silently; a written one raises
// OnChange, so a loop over pixels notifies once per pixel.
void TCanvas::SetPixel(int x, int y, TColor c) {
  QImage& img = target_->Image();
  if (!img.valid(x, y)) return;
  img.setPixelColor(x, y, vcl::ToQColor(c));
  target_->Changed();
}

TColor TCanvas::Pixel(int x, int y) const { return target_->Pixel(x, y); }
