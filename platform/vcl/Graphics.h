// Pictures and a small canvas drawing on them.
#pragma once
#include "platform/vcl/Classes.h"

class QImage;

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psClear };
enum TBrushStyle { bsSolid, bsClear };

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
};
struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

// A picture held as a 32-bit ARGB image; empty until loaded or set.
class TPicture : public TObject {
 public:
  TPicture();
  ~TPicture() override;

  bool Empty() const;
  int Width() const;
  int Height() const;
  // PNG, BMP, JPEG and the other formats the image readers know; false leaves the picture as it was.
  bool LoadFromFile(const std::string& path);
  bool LoadFromMemory(const void* data, size_t size);
  bool SaveToFile(const std::string& path) const;  // format from the extension; PNG without one
  void Assign(const TPicture& other);
  void Clear();
  // A blank picture of this size filled with a colour.
  void SetSize(int width, int height, TColor fill = clWhite);
  void SetImage(const QImage& image);
  const QImage& Image() const;
  QImage& Image();
  // Pixel as 0x00BBGGRR; clNone outside.
  TColor Pixel(int x, int y) const;
  // Whole picture from / to 8-bit red, green, blue, alpha samples, rows top-down.
  void SetRgba(int width, int height, const uint8_t* rgba);
  std::vector<uint8_t> Rgba() const;

  std::function<void()> OnChange;
  void Changed();

 private:
  std::unique_ptr<QImage> image_;
};

// Draws on a picture; each call paints at once.
class TCanvas : public TObject {
 public:
  explicit TCanvas(TPicture* target) : target_(target) {}
  TPen Pen;
  TBrush Brush;
  TFont Font;

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Rectangle(int x1, int y1, int x2, int y2);
  void FillRect(int x1, int y1, int x2, int y2);
  void Ellipse(int x1, int y1, int x2, int y2);
  void TextOut(int x, int y, const std::string& text);
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;
  void Draw(int x, int y, const TPicture& picture);
  void StretchDraw(int x1, int y1, int x2, int y2, const TPicture& picture);
  void SetPixel(int x, int y, TColor c);
  TColor Pixel(int x, int y) const;

 private:
  TPicture* target_;
  int penX_ = 0, penY_ = 0;
};
