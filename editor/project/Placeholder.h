// The pictures a control shows when it shows no library picture: a semi-transparent fill of its
// group colour with a black outline and, in the named form, its name at (2, 2).
#pragma once
#include <string>

#include "platform/vcl/Classes.h"
#include "shared/image/Picture.h"

class TPicture;

constexpr int kPlaceholderAlphaPercent = 60;  // alpha 153

// RGBA PNG of width x height: fill colour, 1-pixel black outline, every pixel with alpha
// percent * 255 / 100. Sides are capped at the largest picture side; empty for a side below 1.
PngPicture MakePlaceholderPng(int width, int height, int alphaPercent, TColor colour);
// The same with the name drawn at (2, 2) in black on the fill colour (no text for an empty name).
PngPicture MakeNamedPlaceholderPng(const std::u16string& name, int width, int height,
                                   int alphaPercent, TColor colour);
// Every pixel the colour with the alpha; no outline.
PngPicture MakeTintPng(int width, int height, int alphaPercent, TColor colour);

// The picture takes a copy of the PNG's pixels.
void AssignPng(TPicture* picture, const PngPicture& png);
