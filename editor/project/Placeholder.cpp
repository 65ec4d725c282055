#include "editor/project/Placeholder.h"

#include <algorithm>

#include "platform/text/Text.h"
#include "platform/vcl/Graphics.h"
#include "shared/image/ImageRecord.h"

namespace {

uint8_t AlphaOf(int percent) { return static_cast<uint8_t>(percent * 255 / 100); }

// Copies the work picture's colours into a PNG with one alpha for every pixel.
PngPicture WithAlpha(const TPicture& work, int percent) {
  PngPicture png = MakeRgbaPng(work.Width(), work.Height());
  std::vector<uint8_t> rgba = work.Rgba();
  const uint8_t alpha = AlphaOf(percent);
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    png.rgba[i] = rgba[i];
    png.rgba[i + 1] = rgba[i + 1];
    png.rgba[i + 2] = rgba[i + 2];
    png.rgba[i + 3] = alpha;
  }
  return png;
}

bool Sides(int& width, int& height) {
  if (width < 1 || height < 1) return false;
  width = std::min(width, kImageMaxSide);
  height = std::min(height, kImageMaxSide);
  return true;
}

}  // namespace

PngPicture MakeNamedPlaceholderPng(const std::u16string& name, int width, int height,
                                   int alphaPercent, TColor colour) {
  if (!Sides(width, height)) return {};
  TPicture work;
  work.SetSize(width, height, colour);
  TCanvas canvas(&work);
  canvas.Brush.Color = colour;
  canvas.Pen.Color = clBlack;
  canvas.Pen.Width = 1;
  canvas.Rectangle(0, 0, width, height);
  if (!name.empty()) {
    canvas.Font.SetColor(clBlack);
    canvas.TextOut(2, 2, plat::Utf16ToUtf8(name));
  }
  return WithAlpha(work, alphaPercent);
}

PngPicture MakePlaceholderPng(int width, int height, int alphaPercent, TColor colour) {
  return MakeNamedPlaceholderPng(u"", width, height, alphaPercent, colour);
}

PngPicture MakeTintPng(int width, int height, int alphaPercent, TColor colour) {
  if (!Sides(width, height)) return {};
  PngPicture png = MakeRgbaPng(width, height);
  const TColor rgb = ColorToRGB(colour);
  const uint8_t alpha = AlphaOf(alphaPercent);
  for (size_t i = 0; i + 3 < png.rgba.size(); i += 4) {
    png.rgba[i] = static_cast<uint8_t>(rgb);
    png.rgba[i + 1] = static_cast<uint8_t>(rgb >> 8);
    png.rgba[i + 2] = static_cast<uint8_t>(rgb >> 16);
    png.rgba[i + 3] = alpha;
  }
  return png;
}

void AssignPng(TPicture* picture, const PngPicture& png) {
  if (png.Empty()) {
    picture->Clear();
    return;
  }
  picture->SetRgba(png.width, png.height, png.rgba.data());
}
