#pragma once
// How far apart two colours look.  Tank bodies are compared with the
// ground by CIEDE2000 in CIELAB (D65 white, sRGB primaries); shots by the
// WCAG contrast ratio of their relative luminances, which is what decides
// whether a small bright or dark thing is seen at all.

#include "raster.h"

namespace vantorix::content {

struct Lab {
  double l = 0, a = 0, b = 0;
};

Lab ToLab(Rgb c);
// Euclidean distance in CIELAB.
double DeltaE76(Rgb x, Rgb y);
// The CIEDE2000 colour difference (kL = kC = kH = 1).
double DeltaE2000(Lab x, Lab y);
double DeltaE2000(Rgb x, Rgb y);
// WCAG 2 relative luminance, 0 for black to 1 for white.
double RelativeLuminance(Rgb c);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double ContrastRatio(Rgb x, Rgb y);

}  // namespace vantorix::content
