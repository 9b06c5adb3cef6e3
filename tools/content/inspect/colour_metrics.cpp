/*
 * Turns 8-bit sRGB into linear light, then into CIELAB or relative luminance, and measures
 * distances between colours. ToLab feeds DeltaE76 and DeltaE2000; Linear feeds RelativeLuminance
 * and so ContrastRatio.
 */
#include "colour_metrics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantorix::content {

namespace {

double Linear(uint8_t channel) {
  double v = channel / 255.0;
  // Example: 128 gives 0.502, and ((0.502 + 0.055) / 1.055)^2.4 is about 0.216.
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double LabCurve(double t) {
  constexpr double kEpsilon = 216.0 / 24389.0;
  constexpr double kKappa = 24389.0 / 27.0;
  // A cube root above epsilon and a straight line below, so the curve stays continuous near black.
  return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Hue angle in degrees, 0..360.
double HueAngle(double b, double a) {
  // Grey (a = b = 0) gets hue 0 instead of an arbitrary atan2 result.
  if (a == 0 && b == 0) return 0;
  double h = Degrees(std::atan2(b, a));
  return h < 0 ? h + 360 : h;
}

}  // namespace

Lab ToLab(Rgb c) {
  double r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
  // Dividing x and z by the D65 white point puts white at 1 on every axis; y's white is already 1.
  double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  double fx = LabCurve(x), fy = LabCurve(y), fz = LabCurve(z);
  return Lab{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double DeltaE76(Rgb x, Rgb y) {
  Lab p = ToLab(x), q = ToLab(y);
  return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b);
}

// Sharma, Wu and Dalal's formulation, including their notes on the mean
// hue when the two hues lie more than 180 degrees apart.
double DeltaE2000(Lab x, Lab y) {
  const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
  const double c_mean7 = std::pow((c1 + c2) / 2, 7);
  // g is 0.5 when the mean chroma is 0 and falls toward 0 as chroma grows, stretching a only for
  // dull colours.
  const double g = 0.5 * (1 - std::sqrt(c_mean7 / (c_mean7 + std::pow(25.0, 7))));
  const double a1 = x.a * (1 + g), a2 = y.a * (1 + g);
  const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
  const double hp1 = HueAngle(x.b, a1), hp2 = HueAngle(y.b, a2);

  const double dl = y.l - x.l;
  const double dc = cp2 - cp1;
  double dh = 0;
  if (cp1 * cp2 != 0) {
    dh = hp2 - hp1;
    // Wrap to the short way round: hues 350 and 10 give dh = -340, which becomes 20.
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double d_big_h = 2 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2));

  const double l_mean = (x.l + y.l) / 2;
  const double cp_mean = (cp1 + cp2) / 2;
  double hp_mean = hp1 + hp2;
  if (cp1 * cp2 != 0) {
    // Example: hues 350 and 10 sum to 360 and lie more than 180 apart. Since the sum is not below
    // 360, the mean is (360 - 360) / 2 = 0, not 180.
    if (std::abs(hp1 - hp2) <= 180) hp_mean /= 2;
    else hp_mean = hp_mean < 360 ? (hp_mean + 360) / 2 : (hp_mean - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos(Radians(hp_mean - 30)) + 0.24 * std::cos(Radians(2 * hp_mean)) +
                   0.32 * std::cos(Radians(3 * hp_mean + 6)) - 0.20 * std::cos(Radians(4 * hp_mean - 63));
  const double d_theta = 30 * std::exp(-std::pow((hp_mean - 275) / 25, 2));
  const double cp_mean7 = std::pow(cp_mean, 7);
  const double rc = 2 * std::sqrt(cp_mean7 / (cp_mean7 + std::pow(25.0, 7)));
  const double l50 = (l_mean - 50) * (l_mean - 50);
  const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
  const double sc = 1 + 0.045 * cp_mean;
  const double sh = 1 + 0.015 * cp_mean * t;
  const double rt = -std::sin(Radians(2 * d_theta)) * rc;
  const double tl = dl / sl, tc = dc / sc, th = d_big_h / sh;
  return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}

double DeltaE2000(Rgb x, Rgb y) { return DeltaE2000(ToLab(x), ToLab(y)); }

double RelativeLuminance(Rgb c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

double ContrastRatio(Rgb x, Rgb y) {
  double lx = RelativeLuminance(x), ly = RelativeLuminance(y);
  // Putting the larger luminance on top makes the ratio at least 1, whichever order the arguments
  // come in.
  return (std::max(lx, ly) + 0.05) / (std::min(lx, ly) + 0.05);
}

}  // namespace vantorix::content
