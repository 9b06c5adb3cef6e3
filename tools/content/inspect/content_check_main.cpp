// Checks that tanks and shots can be seen on every level and that no
// effect or shadow fakes transparency with dithering:
//   vx_content_check IMAGE_DIR TANK_DIR REPORT.md LEVEL_DIR...
// Writes every measure to REPORT.md and exits 1, naming each miss, when a
// limit is missed, so the build stops.

#include "colour_metrics.h"
#include "content_set.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace vantorix::content;

namespace {

// A tank body at least this far (CIE76, Euclidean in CIELAB) from every
// dominant ground colour.  CIEDE2000 is reported beside it; it squeezes
// differences of chroma so much that no green, brown or red body could
// stand 30 away from ground that holds sand, grass and mud at once.
constexpr double kMinTankDeltaE = 30;
// The tank's rim no brighter than this share of its body's luminance.
constexpr double kMaxOutlineLuminance = 0.6;
// The brighter-contrasting of a projectile's rim and core against every ground colour.
constexpr double kMinShotContrast = 3.0;
// Ground pixels that look like a small projectile's brightest part
// (CIEDE2000 below kLookAlikeDeltaE): a flower or pebble can pass for a
// shot, a grenade or a mine, not for a rocket or a burst of flame.
constexpr int kMaxLookAlikeSize = 16;
constexpr double kLookAlikeDeltaE = 10;
constexpr double kMaxLookAlikeShare = 0.0002;
// Lone dots and pin holes per painted pixel in effects and shadows.
constexpr double kMaxCheckerShare = 0.01;
// Shadows fall down-right, on the diagonal the walls' shadows take.
constexpr double kMinShadowOffset = 4;
constexpr double kMaxShadowSkew = 2;

std::string Hex(Rgb c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
  return s;
}

// The line under a Markdown table's head.
std::string Rule(size_t columns) {
  std::string s = "|";
  for (size_t i = 0; i < columns; ++i) s += "---|";
  return s + "\n";
}

std::string Fixed(double v, int digits = 1) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(digits);
  s << v;
  return s.str();
}

struct Outcome {
  std::ostringstream report;
  std::vector<std::string> misses;
  void Miss(const std::string& what) { misses.push_back(what); }
};

void ReportGrounds(const std::vector<LevelGround>& levels, Outcome& out) {
  out.report << "## Dominant drivable ground colours\n\n| Level | Colour | Share | Luminance |\n|---|---|---|---|\n";
  for (const LevelGround& level : levels)
    for (const GroundColour& g : level.colours)
      out.report << "| " << level.name << " | " << Hex(g.colour) << " | " << Fixed(g.share * 100) << "% | "
                 << Fixed(RelativeLuminance(g.colour), 3) << " |\n";
}

void CheckTanks(const std::vector<TankSheets>& tanks, const std::vector<LevelGround>& levels, Outcome& out) {
  out.report << "\n## Tank bodies (median hull colour; worst ground per level, CIE76 / CIEDE2000)\n\n"
             << "| Tank | Body | Rim | Rim/body luminance |";
  for (const LevelGround& level : levels) out.report << " " << level.name << " |";
  out.report << "\n" << Rule(4 + levels.size());
  for (const TankSheets& tank : tanks) {
    Rgb body = MedianColour(PaintedColours(tank.hull));
    Rgb rim = SplitRimAndCore(tank.hull).rim;
    double outline = RelativeLuminance(rim) / RelativeLuminance(body);
    out.report << "| " << tank.name << " | " << Hex(body) << " | " << Hex(rim) << " | " << Fixed(outline, 2) << " |";
    if (outline > kMaxOutlineLuminance)
      out.Miss(tank.name + ": outline " + Hex(rim) + " not dark enough against body " + Hex(body));
    for (const LevelGround& level : levels) {
      double worst76 = 1e9, worst2000 = 1e9;
      for (const GroundColour& g : level.colours) {
        double de = DeltaE76(body, g.colour);
        worst76 = std::min(worst76, de);
        worst2000 = std::min(worst2000, DeltaE2000(body, g.colour));
        if (de < kMinTankDeltaE)
          out.Miss(tank.name + " body " + Hex(body) + " on " + level.name + " ground " + Hex(g.colour) + ": CIE76 " +
                   Fixed(de));
      }
      out.report << " " << Fixed(worst76) << " / " << Fixed(worst2000) << " |";
    }
    out.report << "\n";
  }
}

void CheckProjectiles(const std::string& image_dir, const std::vector<LevelGround>& levels, Outcome& out) {
  out.report << "\n## Projectiles (WCAG contrast, the better of rim and core, worst ground per level; share of ground looking like the projectile, checked for dot-sized ones)\n\n"
             << "| Image | Rim | Core |";
  for (const LevelGround& level : levels) out.report << " " << level.name << " | look-alike " << level.name << " |";
  out.report << "\n" << Rule(3 + 2 * levels.size());
  for (std::string_view name : kProjectileImages) {
    const SpriteSheet sheet = LoadImage(image_dir, name);
    const bool dot_sized = sheet.PatternWidth() <= kMaxLookAlikeSize && sheet.PatternHeight() <= kMaxLookAlikeSize;
    RimAndCore parts = SplitRimAndCore(sheet);
    Rgb signal = RelativeLuminance(parts.rim) > RelativeLuminance(parts.core) ? parts.rim : parts.core;
    Lab signal_lab = ToLab(signal);
    out.report << "| " << name << " | " << Hex(parts.rim) << " | " << Hex(parts.core) << " |";
    for (const LevelGround& level : levels) {
      double worst = 1e9;
      for (const GroundColour& g : level.colours) {
        double contrast = std::max(ContrastRatio(parts.rim, g.colour), ContrastRatio(parts.core, g.colour));
        worst = std::min(worst, contrast);
        if (contrast < kMinShotContrast)
          out.Miss(std::string(name) + " on " + level.name + " ground " + Hex(g.colour) + ": contrast " +
                   Fixed(contrast, 2));
      }
      // Details of the ground (flowers, markings) that could pass for the projectile.
      size_t ground = 0, alike = 0;
      for (int y = 0; y < level.picture.Height(); y += 2)
        for (int x = 0; x < level.picture.Width(); x += 2) {
          if (!(level.collision.Get(x, y) == Rgb{255, 255, 255})) continue;
          ++ground;
          Rgb c = level.picture.Get(x, y);
          if (RelativeLuminance(c) > 0.3 && DeltaE2000(ToLab(c), signal_lab) < kLookAlikeDeltaE) ++alike;
        }
      double share = ground ? static_cast<double>(alike) / static_cast<double>(ground) : 0.0;
      if (dot_sized && share > kMaxLookAlikeShare)
        out.Miss(level.name + ": " + Fixed(share * 100, 3) + "% of the ground looks like " + std::string(name) + " " +
                 Hex(signal));
      out.report << " " << Fixed(worst, 2) << " | " << Fixed(share * 100, 3) << "% |";
    }
    out.report << "\n";
  }
}

void CheckDithering(const std::string& image_dir, Outcome& out) {
  out.report << "\n## Checkerboard share (lone dots and pin holes per painted pixel)\n\n| Image | Share |\n|---|---|\n";
  std::vector<std::string_view> names(kEffectImages.begin(), kEffectImages.end());
  for (const ShadowPair& s : kShadows) names.push_back(s.shadow);
  for (std::string_view name : names) {
    double share = CheckerboardShare(LoadImage(image_dir, name));
    out.report << "| " << name << " | " << Fixed(share * 100, 2) << "% |\n";
    if (share > kMaxCheckerShare) out.Miss(std::string(name) + ": checkerboard share " + Fixed(share * 100, 2) + "%");
  }
}

void CheckShadows(const std::string& image_dir, const std::vector<TankSheets>& tanks, Outcome& out) {
  out.report << "\n## Tank shadows (offset from the object's centre as drawn, in pixels)\n\n"
             << "| Shadow | Colours | dx | dy |\n|---|---|---|---|\n";
  for (const ShadowPair& pair : kShadows) {
    SpriteSheet shadow = LoadImage(image_dir, pair.shadow);
    const TankSheets& tank = FindTank(tanks, pair.tank);
    const SpriteSheet& object = pair.object == "T" ? tank.hull : tank.turret;
    PointF offset = ShadowOffset(shadow, object, kShadowDrawnAt);
    std::set<uint32_t> colours;
    for (Rgb c : PaintedColours(shadow)) colours.insert(PackRgb(c));
    const size_t tones = colours.size();
    out.report << "| " << pair.shadow << " | " << tones << " | " << Fixed(offset.x) << " | " << Fixed(offset.y) << " |\n";
    std::string name(pair.shadow);
    if (tones != 1) out.Miss(name + ": " + std::to_string(tones) + " tones, a shadow has one");
    if (offset.x < kMinShadowOffset || offset.y < kMinShadowOffset || std::abs(offset.x - offset.y) > kMaxShadowSkew)
      out.Miss(name + ": falls at (" + Fixed(offset.x) + ", " + Fixed(offset.y) + "), not down-right like the walls'");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: vx_content_check IMAGE_DIR TANK_DIR REPORT.md LEVEL_DIR...\n";
    return 2;
  }
  try {
    const std::string image_dir = argv[1];
    const std::vector<TankSheets> tanks = LoadTanks(argv[2]);
    const std::vector<LevelGround> levels = LoadLevels(std::vector<std::string>(argv + 4, argv + argc));
    Outcome out;
    out.report << "# Visibility of tanks and shots\n\n";
    ReportGrounds(levels, out);
    CheckTanks(tanks, levels, out);
    CheckProjectiles(image_dir, levels, out);
    CheckDithering(image_dir, out);
    CheckShadows(image_dir, tanks, out);
    out.report << "\n" << out.misses.size() << " limits missed\n";
    for (const std::string& miss : out.misses) out.report << "- " << miss << "\n";
    std::ofstream(argv[3], std::ios::binary | std::ios::trunc) << out.report.str();
    for (const std::string& miss : out.misses) std::cerr << "vx_content_check: " << miss << "\n";
    return out.misses.empty() ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "vx_content_check: " << e.what() << "\n";
    return 1;
  }
}
