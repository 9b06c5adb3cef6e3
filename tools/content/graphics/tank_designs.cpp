/*
 * Defines three tank designs, each a hull shader and a turret shader that map a point (u, v) in
 * the tank's frame to a Surfel. Every shader tries its parts in a fixed order and returns the
 * first one that covers the point, so earlier parts lie on top: the barrel over the turret shell,
 * the hull over the tracks. Inside a covered part, later paint steps overwrite earlier albedo, so
 * the order of the tests decides which marking wins. Outline runs after the paint so the rim
 * darkens whatever colour is there. TankDesigns builds the list once, and FindTankDesign searches
 * it by name.
 */
#include "tank_designs.h"

#include "random.h"

#include <cmath>
#include <stdexcept>

namespace vantorix::content {

namespace {

// Fractional part, always in [0, 1) even for negative x: Frac(-0.25) = -0.25 - (-1) = 0.75.
double Frac(double x) { return x - std::floor(x); }

// Track: a long box with cross links; `pitch` is the link spacing.
Surfel Track(double u, double v, double half_u, double half_v, double pitch, Rgb dark, Rgb light, bool chevron) {
  auto sd = [&](double a, double b) { return SdRoundBox(a, b, half_u, half_v, 1.5); };
  Surfel s = Bevelled(sd, u, v, 1.6, light);
  if (!s.covered) return s;
  // With chevron set, the band position grows with |u|, so the links bend into a V: at u = ±2 a
  // link sits 1.4 further along v than at the centre line.
  double along = chevron ? v + std::abs(u) * 0.7 : v;
  // Example with pitch 3.2 and v = 4: 4 / 3.2 = 1.25, so the phase is 0.25. That is below 0.38, so
  // the pixel is dark, and nv changes by (0.25 - 0.5) * 0.7 = -0.175, which tilts each link across
  // its length.
  double phase = Frac(along / pitch + 10);
  s.albedo = phase < 0.38 ? dark : light;
  s.nv += (phase - 0.5) * 0.7;
  s.shine = 0.12;
  // The inner run of the track shows the road wheels' shadow line.
  if (std::abs(u) < 0.8) s.albedo = Shade(s.albedo, 0.8);
  // The distance is negative inside the box, so this darkens the last 0.7 pixel inside the track's
  // edge.
  if (sd(u, v) > -0.7) s.albedo = Shade(s.albedo, 0.6);
  return s;
}

// Cylinder lying along v (barrels): the normal bends across u.
Surfel Barrel(double u, double v, double v0, double v1, double radius, Rgb albedo) {
  Surfel s;
  // Outside the rectangle |u| <= radius, v0..v1 the default Surfel comes back, and the caller
  // takes it as uncovered. The ends are square.
  if (v < v0 || v > v1 || std::abs(u) > radius) return s;
  s.covered = true;
  s.albedo = albedo;
  // nu runs from -1.3 to 1.3 across the width, so the edges of the cylinder turn away from the
  // light.
  s.nu = u / radius * 1.3;
  s.nz = 1.0;
  s.shine = 0.5;
  return s;
}

// A dark line around every shape, so a tank reads on light and dark
// ground alike.
void Outline(Surfel& s, double d) {
  // The shape's distance is above -1 only within one pixel of its edge, and uncovered points are
  // left as they are.
  if (s.covered && d > -1.0) s.albedo = Shade(s.albedo, 0.35);
}

// ---------------------------------------------------------------- Enforcer
// A bright field green: no level's ground has it, so the tank never melts
// into grass, sand or mud.  Fenders over the tracks keep most of the hull
// in that colour.
constexpr Rgb kFieldGreen{92, 232, 80};
constexpr Rgb kFieldGreenDark{72, 200, 64};
constexpr Rgb kFieldGreenLight{120, 244, 100};

Surfel EnforcerHull(double u, double v) {
  // The body is shifted to centre on v = -0.5 and spans about u ±16 and v -21..20.
  auto body = [](double a, double b) { return SdRoundBox(a, b + 0.5, 16, 20.5, 3); };
  Surfel s = Bevelled(body, u, v, 3.5, kFieldGreen);
  if (s.covered) {
    // Seed 101 keeps the camouflage the same on every render; the two thresholds split the noise
    // into three tones.
    double camo = FractalNoise(101, u * 0.11 + 3, v * 0.11 + 7, 2);
    if (camo > 0.62) s.albedo = kFieldGreenDark;
    else if (camo < 0.34) s.albedo = kFieldGreenLight;
    if (std::abs(u) > 11.5) {  // fenders over the tracks
      s.nu += u > 0 ? 0.25 : -0.25;
      // A darker seam within 0.6 of |u| = 11.5 marks the inner edge of each fender.
      if (std::abs(std::abs(u) - 11.5) < 0.6) s.albedo = Shade(s.albedo, 0.6);
    }
    if (v > 13) {  // sloped glacis plate
      s.nv += 0.55;
      // Two small squares at (±7, 18.3) on the glacis are painted bright and given glow, as
      // headlights.
      if (std::abs(std::abs(u) - 7) < 1.4 && std::abs(v - 18.3) < 1.4) {
        s.albedo = Rgb{250, 236, 170};
        s.glow = 0.8;
      }
    }
    if (v < -13 && v > -19.5 && std::abs(u) < 8.5) {  // engine grille
      // Stripes 1.6 apart along v, half dark and half light, with the normal flattened so that the
      // grille reads as flat metal.
      s.albedo = Frac(v / 1.6) < 0.5 ? Rgb{30, 62, 30} : Rgb{60, 120, 54};
      s.nv = 0;
      s.nu = 0;
    }
    // This tests u - 7.5 without abs, so the tool box is only on the +u side.
    if (std::abs(u - 7.5) < 1.6 && v > -10 && v < 4) {  // tool box along the side
      s.albedo = Rgb{54, 120, 48};
      s.nu = 0.2;
    }
    Outline(s, body(u, v));
    s.shine = 0.25;
    s.glow = 0.25;  // paint that stays bright on the shaded side too
    return s;
  }
  // The tracks are centred at u = ±15 with half-width 5, so they span |u| 10..20. The hull is
  // tested first and covers |u| up to 16, so only the outer part of each track shows. If neither
  // side covers the point, the uncovered Surfel from the last try is returned.
  for (int side : {-1, 1}) {
    s = Track(u - side * 15.0, v, 5, 22.5, 3.2, Rgb{36, 36, 32}, Rgb{74, 72, 64}, false);
    if (s.covered) return s;
  }
  return s;
}

Surfel EnforcerTurret(double u, double v) {
  // The wider muzzle brake (v 24..28) is tested before the thinner barrel so it lies on top; its
  // tip beyond 27.2 and its sides beyond |u| 2 are darkened.
  Surfel s = Barrel(u, v, 24, 28, 2.7, Rgb{40, 84, 38});  // muzzle brake
  if (s.covered) {
    if (v > 27.2 || std::abs(u) > 2.0) s.albedo = Rgb{24, 34, 22};
    return s;
  }
  s = Barrel(u, v, 6, 24, 1.8, Rgb{62, 142, 56});
  if (s.covered) {
    if (std::abs(u) > 1.1) s.albedo = Rgb{22, 48, 22};  // the barrel's outline
    return s;
  }
  auto shell = [](double a, double b) { return SdRoundBox(a, b + 1.5, 9.5, 10.5, 5.5); };
  s = Bevelled(shell, u, v, 6.0, Rgb{92, 204, 80});
  if (s.covered) {
    if (std::abs(u) < 4.5 && v > 6.5 && v < 9.5) s.albedo = Rgb{52, 120, 48};  // mantlet
    // The hatch is centred at (-3.5, -4.5) with radius 3. Its outer 0.8 forms a dark ring, and the
    // normal tilts outward from its centre so that it looks domed.
    double hatch = SdCircle(u + 3.5, v + 4.5, 3.0);
    if (hatch < 0) {
      s.albedo = hatch > -0.8 ? Rgb{34, 80, 34} : Rgb{80, 180, 70};
      s.nu = (u + 3.5) * 0.15;
      s.nv = (v + 4.5) * 0.15;
    }
    if (SdCircle(u - 5, v + 8.5, 1.1) < 0) s.albedo = Rgb{40, 40, 36};  // antenna foot
    Outline(s, shell(u, v));
    s.shine = 0.35;
  }
  return s;
}

// ----------------------------------------------------------------- Pirate
constexpr Rgb kCrimson{206, 40, 34};
constexpr Rgb kSoot{44, 38, 40};

// Eight (u, v) vertex pairs: a nose 16 wide at v = 22, sides at u = ±16.5, and a chamfered rear at
// v = -21.
const double kPirateBody[] = {-8, 22, 8, 22, 16.5, 12, 16.5, -18, 11, -21, -11, -21, -16.5, -18, -16.5, 12};

Surfel PirateHull(double u, double v) {
  auto body = [](double a, double b) { return SdPolygon(a, b, kPirateBody, 8); };
  Surfel s = Bevelled(body, u, v, 3.0, kCrimson);
  if (s.covered) {
    if (v > 12) {
      s.nv += 0.6;
      // Teeth painted on the ram plate.
      double tooth = std::abs(Frac((u + 20) / 3.5) - 0.5) * 2;
      // The ivory edge lies at 17.5 where tooth = 0 and drops to 14 where tooth = 1, so teeth
      // point backward at every multiple of 3.5 from u = -20.
      if (v > 17.5 - tooth * 3.5) s.albedo = Rgb{226, 214, 190};
      if (v > 20.5) s.albedo = kSoot;
    }
    if (std::abs(u) < 2.2 && v < 11) s.albedo = kSoot;  // centre stripe
    if (v < -14 && std::abs(u) > 3 && std::abs(u) < 10) {  // twin exhausts
      // abs(u) mirrors one circle, so there are two exhausts at u = ±6.5, v = -17, with radius 2.
      double e = SdCircle(std::abs(u) - 6.5, v + 17, 2.0);
      if (e < 0) {
        s.albedo = e < -0.9 ? Rgb{24, 20, 22} : Rgb{90, 84, 80};
        s.nu = 0;
        s.nv = 0;
      }
    }
    for (int k = 0; k < 4; ++k) {  // rivets along the sides
      // The rivet centres fall at v = 8, 0.5, -7 and -14.5 on both sides at |u| = 14.3.
      if (SdCircle(std::abs(u) - 14.3, v - 8 + k * 7.5, 0.8) < 0) s.albedo = Rgb{200, 170, 120};
    }
    Outline(s, body(u, v));
    s.shine = 0.3;
    return s;
  }
  for (int side : {-1, 1}) {
    double tu = u - side * 15.5;
    // Chevron links with a wider pitch of 4 set the Pirate's tracks apart from the straight links
    // of the other two designs.
    s = Track(tu, v, 5.5, 21.5, 4.0, Rgb{30, 26, 26}, Rgb{86, 78, 74}, true);
    if (s.covered) {
      // Spiked guards at the ends of the tracks.
      if (std::abs(v) > 18 && std::abs(tu) < 3.0) s.albedo = Rgb{170, 160, 150};
      return s;
    }
  }
  return s;
}

const double kPirateTurret[] = {-4, 9, 4, 9, 9, 3, 9, -7, 5, -11, -5, -11, -9, -7, -9, 3};

Surfel PirateTurret(double u, double v) {
  for (int side : {-1, 1}) {
    // The twin barrels at u = ±3 are tested before the shell so they lie over it. In the next two
    // lines the dark muzzle beyond 24.4 overrides the red band that starts at 22.
    Surfel b = Barrel(u - side * 3.0, v, 7, 25, 1.3, Rgb{70, 66, 68});
    if (b.covered) {
      if (v > 22) b.albedo = Rgb{150, 40, 34};
      if (v > 24.4) b.albedo = Rgb{20, 18, 18};
      return b;
    }
  }
  auto shell = [](double a, double b) { return SdPolygon(a, b, kPirateTurret, 8); };
  Surfel s = Bevelled(shell, u, v, 4.5, Rgb{78, 70, 72});
  if (s.covered) {
    // The band covers v from -2.6 to 0.6 across the whole turret.
    if (std::abs(v + 1) < 1.6) s.albedo = kCrimson;  // band
    // A skull-white emblem on the rear plate.
    double skull = SdCircle(u, v + 6.5, 2.6);
    if (skull < 0) {
      s.albedo = Rgb{224, 218, 200};
      // Two dark eyes at (±1, -6.8) with radius 0.7, inside the skull circle at (0, -6.5).
      if (SdCircle(std::abs(u) - 1.0, v + 6.8, 0.7) < 0) s.albedo = Rgb{30, 26, 28};
    }
    Outline(s, shell(u, v));
    s.shine = 0.45;
  }
  return s;
}

// ------------------------------------------------------------------ Viper
constexpr Rgb kTeal{40, 114, 206};
constexpr Rgb kStripe{236, 196, 40};

Surfel ViperHull(double u, double v) {
  auto body = [](double a, double b) {
    // Narrower towards the nose.
    double taper = 1.0 - std::max(0.0, b - 6) * 0.022;
    return SdRoundBox(a / taper, b, 10, 21.5, 5.5) * taper;
  };
  // abs(a) mirrors one box, so there is a skirt centred at u = ±15 along v -18..16. It is tested
  // after the body and before the tracks, so it hides the tracks wherever it covers them.
  auto skirt = [](double a, double b) { return SdRoundBox(std::abs(a) - 15, b + 1, 3.8, 17, 2.5); };
  Surfel s = Bevelled(body, u, v, 4.5, kTeal);
  if (s.covered) {
    if (std::abs(u) < 1.4) s.albedo = kStripe;
    if (v > 10) s.nv += 0.45;
    if (std::abs(u) > 4 && std::abs(u) < 7.5 && v > -18 && v < -8) {  // cooling vents
      s.albedo = Frac(v / 2.0) < 0.5 ? Rgb{20, 52, 72} : Rgb{56, 130, 168};
    }
    if (SdCircle(std::abs(u) - 5.5, v - 19, 1.1) < 0) {
      s.albedo = Rgb{255, 246, 206};
      s.glow = 0.85;
    }
    Outline(s, body(u, v));
    s.shine = 0.6;
    return s;
  }
  s = Bevelled(skirt, u, v, 2.2, Rgb{34, 96, 184});
  if (s.covered) {
    // A seam about one pixel wide every 8 units of v.
    if (Frac((v + 40) / 8.0) < 0.12) s.albedo = Rgb{18, 52, 72};  // skirt panel seams
    Outline(s, skirt(u, v));
    s.shine = 0.5;
    return s;
  }
  for (int side : {-1, 1}) {
    s = Track(u - side * 15.0, v, 4.5, 22, 2.6, Rgb{28, 30, 34}, Rgb{70, 74, 80}, false);
    if (s.covered) return s;
  }
  return s;
}

Surfel ViperTurret(double u, double v) {
  Surfel s = Barrel(u, v, 6, 22, 2.4, Rgb{52, 60, 70});
  if (s.covered) {
    if (v > 20.5) s.albedo = Rgb{18, 20, 24};
    else if (std::abs(v - 14) < 0.8) s.albedo = kStripe;
    return s;
  }
  for (int side : {-1, 1}) {  // missile pods
    // The pods are centred at u = ±8, v = 1. Their fronts beyond v = 4.5 are red.
    auto pod = [side](double a, double b) { return SdRoundBox(a - side * 8.0, b - 1, 2.4, 5.5, 1.6); };
    s = Bevelled(pod, u, v, 1.6, Rgb{200, 204, 210});
    if (s.covered) {
      if (v > 4.5) s.albedo = Rgb{200, 40, 36};
      Outline(s, pod(u, v));
      s.shine = 0.5;
      return s;
    }
  }
  auto shell = [](double a, double b) {
    // The minimum of two distances is their union: a round shell centred at (0, -2) plus a thick
    // bar running forward to v = 6.
    return std::min(SdCircle(a, b + 2, 7.5), SdSegment(a, b, 0, -2, 0, 6, 4.0));
  };
  s = Bevelled(shell, u, v, 6.0, Rgb{50, 130, 172});
  if (s.covered) {
    // An oval glass panel, offset to (-2.5, -3), gets full shine while the rest of the shell gets
    // 0.6.
    double glass = SdRoundBox(u + 2.5, v + 3, 1.8, 2.6, 1.2);
    if (glass < 0) {
      s.albedo = Rgb{150, 220, 240};
      s.shine = 1.0;
    } else {
      s.shine = 0.6;
    }
    Outline(s, shell(u, v));
  }
  return s;
}

}  // namespace

const std::vector<TankDesign>& TankDesigns() {
  // A function-local static is built on the first call, and later calls return the same vector.
  // The Viper has type 0 like the Enforcer.
  static const std::vector<TankDesign> designs{
      {"Enforcer", 2, 0, EnforcerHull, EnforcerTurret},
      {"Pirate", 0, 1, PirateHull, PirateTurret},
      {"Viper", 1, 0, ViperHull, ViperTurret},
  };
  return designs;
}

const TankDesign& FindTankDesign(const std::string& name) {
  // Linear search with exact, case-sensitive comparison; an unknown name throws runtime_error.
  for (const TankDesign& d : TankDesigns())
    if (d.name == name) return d;
  throw std::runtime_error("unknown tank design " + name);
}

}  // namespace vantorix::content
