#include "editor/project/Placeholder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/text/Text.h"
#include "platform/vcl/Graphics.h"
#include "shared/image/ImageRecord.h"

namespace {

uint8_t AlphaOf(int percent) { return static_cast<uint8_t>(percent * 255 / 100); }

// A placeholder covers at most this much of its control, from its top left: more than any page
// the editor makes, while a control read from a damaged file may claim 65,535 pixels a side (a
// picture of that size would take gigabytes).
constexpr int kPlaceholderMaxSide = 2048;

bool Sides(int& width, int& height) {
  if (width < 1 || height < 1) return false;
  width = std::min(width, kPlaceholderMaxSide);
  height = std::min(height, kPlaceholderMaxSide);
  return true;
}

}  // namespace

PngPicture MakeNamedPlaceholderPng(const std::u16string& name, int width, int height,
                                   int alphaPercent, TColor colour) {
  if (!Sides(width, height)) return {};
  // The filled box with its one-pixel black outline is written straight into the picture; only
  // its top left corner, where the name stands, is drawn through a canvas (clipped to that
  // corner, so the outline and the name meet there as they would on the whole box).
  const uint8_t alpha = AlphaOf(alphaPercent);
  const TColor rgb = ColorToRGB(colour);
  const uint8_t fill[4] = {uint8_t(rgb & 0xFF), uint8_t((rgb >> 8) & 0xFF), uint8_t((rgb >> 16) & 0xFF), alpha};
  const uint8_t edge[4] = {0, 0, 0, alpha};
  PngPicture png = MakeRgbaPng(width, height);
  const size_t rowBytes = size_t(width) * 4;
  std::vector<uint8_t> inner(rowBytes), outer(rowBytes);
  for (int x = 0; x < width; ++x) {
    const bool side = x == 0 || x == width - 1;
    std::memcpy(&inner[size_t(x) * 4], side ? edge : fill, 4);
    std::memcpy(&outer[size_t(x) * 4], edge, 4);
  }
  for (int y = 0; y < height; ++y)
    std::memcpy(&png.rgba[size_t(y) * rowBytes], (y == 0 || y == height - 1 ? outer : inner).data(), rowBytes);
  if (name.empty()) return png;
  const std::string text = plat::Utf16ToUtf8(name);
  TPicture corner;
  corner.SetSize(1, 1, colour);
  TCanvas measure(&corner);
  const int cw = std::min(width, measure.TextWidth(text) + 8), ch = std::min(height, measure.TextHeight(text) + 8);
  corner.SetSize(cw, ch, colour);
  TCanvas canvas(&corner);
  canvas.Brush.Color = colour;
  canvas.Pen.Color = clBlack;
  canvas.Pen.Width = 1;
  canvas.Rectangle(0, 0, width, height);
  canvas.Font.SetColor(clBlack);
  canvas.TextOut(2, 2, text);
  const std::vector<uint8_t> drawn = corner.Rgba();
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) {
      const uint8_t* from = &drawn[(size_t(y) * size_t(cw) + size_t(x)) * 4];
      uint8_t* to = &png.rgba[size_t(y) * rowBytes + size_t(x) * 4];
      to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = alpha;
    }
  return png;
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
