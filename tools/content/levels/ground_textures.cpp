/*
 * Colours each ground pixel from its material, its coordinates, the level's palette and its seed.
 * TextureColour sends each material to its own function. Each function shades palette colours with
 * lattice values and fractal noise, and each noise use takes its own offset of the seed, so
 * materials do not share patterns. Patterned materials (tiles, cobbles, planks, walls, roofs) find
 * the cell a pixel falls in by integer division. They tone the whole cell from one lattice value
 * and draw grout or edges from the position within it.
 */
#include "ground_textures.h"

#include <algorithm>
#include <cmath>

#include "random.h"

namespace vantorix::levels {

namespace {

using content::FractalNoise;
using content::LatticeValue;
using content::Mix;
using content::Rgb;
using content::Shade;

// Fine, pixel-sized grain: -1..1.
double Grain(uint64_t seed, int x, int y) { return LatticeValue(seed, x, y) * 2.0 - 1.0; }

Rgb Sand(int x, int y, const Palette& p, uint64_t seed) {
  // The large-scale noise sets broad light and dark areas. The ripple is a fine diagonal wave
  // whose phase is bent by slower noise. With large 0.5, ripple 0 and grain 0, f = 0.86 + 0.13 =
  // 0.99.
  const double large = FractalNoise(seed + 1, x / 180.0, y / 180.0, 4);
  const double ripple = std::sin((x * 0.55 + y * 0.85) / 7.0 + 9.0 * FractalNoise(seed + 2, x / 90.0, y / 90.0, 3));
  double f = 0.86 + 0.26 * large + 0.03 * ripple + 0.045 * Grain(seed + 3, x, y);
  Rgb c = Shade(p.sand, f);
  // Scattered darker grains and pebbles.
  if (LatticeValue(seed + 4, x, y) > 0.985) c = Shade(c, 0.8);
  return c;
}

Rgb Grass(int x, int y, const Palette& p, uint64_t seed) {
  const double patches = FractalNoise(seed + 11, x / 120.0, y / 120.0, 4);
  const Rgb dry = Mix(p.grass, Rgb{150, 150, 78}, 0.55);
  // Patch values up to 0.35 give the darkened grass. From there the mix moves toward dry, reaching
  // it fully at about 0.80, since (0.8045 - 0.35) × 2.2 = 1.
  Rgb c = Mix(Shade(p.grass, 0.8), dry, std::clamp((patches - 0.35) * 2.2, 0.0, 1.0));
  // Blades: streaks a few pixels long, leaning slightly.
  const double blades = LatticeValue(seed + 12, x + y / 5, y / 4) * 2.0 - 1.0;
  c = Shade(c, 0.95 + 0.12 * blades + 0.05 * Grain(seed + 13, x, y));
  return c;
}

Rgb Mud(int x, int y, const Palette& p, uint64_t seed) {
  const double wet = FractalNoise(seed + 21, x / 70.0, y / 70.0, 4);
  Rgb c = Shade(p.mud, 0.85 + 0.3 * FractalNoise(seed + 22, x / 25.0, y / 25.0, 3) + 0.05 * Grain(seed + 23, x, y));
  if (wet > 0.62) {
    // Puddles: darker, a little of the sky in them, a bright rim.
    const double depth = std::clamp((wet - 0.62) * 8.0, 0.0, 1.0);
    c = Mix(c, Rgb{70, 74, 72}, 0.55 * depth);
    if (depth < 0.15) c = Shade(c, 1.12);
  }
  return c;
}

Rgb Dirt(int x, int y, const Palette& p, uint64_t seed) {
  const double f = 0.88 + 0.22 * FractalNoise(seed + 31, x / 60.0, y / 60.0, 4) + 0.06 * Grain(seed + 32, x, y);
  Rgb c = Shade(p.dirt, f);
  // Halving the coordinates makes each gravel speck 2 by 2 pixels.
  if (LatticeValue(seed + 33, x / 2, y / 2) > 0.97) c = Mix(c, Rgb{170, 164, 150}, 0.6);  // gravel bits
  return c;
}

Rgb StoneTiles(int x, int y, const Palette& p, uint64_t seed) {
  constexpr int kTile = 48;
  const int tx = x / kTile;
  const int ty = y / kTile;
  const int lx = x % kTile;
  const int ly = y % kTile;
  // The first two rows and columns of each 48-pixel tile are the grout.
  if (lx < 2 || ly < 2) return Shade(Mix(p.tiles, Rgb{90, 84, 74}, 0.7), 0.9 + 0.1 * Grain(seed + 41, x, y));
  // A few flagstones are gone and show the sand bed.
  if (LatticeValue(seed + 42, tx, ty) < 0.04) return Sand(x, y, p, seed);
  const double tone = 0.88 + 0.22 * LatticeValue(seed + 43, tx, ty);
  Rgb c = Shade(p.tiles, tone);
  c = Mix(c, Rgb{150, 132, 100}, 0.35 * FractalNoise(seed + 44, x / 50.0, y / 50.0, 3));  // dirt stains
  c = Shade(c, 1.0 + 0.05 * Grain(seed + 45, x, y) + 0.04 * (FractalNoise(seed + 46, x / 6.0, y / 6.0, 2) - 0.5));
  // Worn bevel: light on the upper and left edge, dark on the other two.
  if (lx == 2 || ly == 2) c = Shade(c, 1.12);
  if (lx == kTile - 1 || ly == kTile - 1) c = Shade(c, 0.82);
  return c;
}

Rgb Cobbles(int x, int y, const Palette& p, uint64_t seed) {
  constexpr int kRow = 16;
  constexpr int kStone = 22;
  const int row = y / kRow;
  // Odd rows shift by half a stone, 11 pixels, so the joints alternate.
  const int shifted = x + (row % 2) * (kStone / 2);
  const int col = shifted / kStone;
  const double lx = (shifted % kStone + 0.5) / kStone - 0.5;
  const double ly = (y % kRow + 0.5) / kRow - 0.5;
  // lx and ly run from -0.5 to 0.5 across the cell. Weighting ly by 1.8 makes each stone an
  // ellipse, and pixels past r 0.5 are the dark joints between stones.
  const double r = std::sqrt(lx * lx * 1.0 + ly * ly * 1.8);
  if (r > 0.5) return Shade(p.dirt, 0.55 + 0.1 * Grain(seed + 51, x, y));
  const double tone = 0.8 + 0.3 * LatticeValue(seed + 52, col, row);
  Rgb c = Shade(Mix(p.tiles, p.wall, 0.5), tone);
  // Rounded tops: lit toward the upper left.
  c = Shade(c, 1.0 - 0.45 * (lx + ly) * r + 0.04 * Grain(seed + 53, x, y));
  return c;
}

Rgb Planks(int x, int y, const Palette&, uint64_t seed) {
  constexpr int kBoard = 13;
  const int board = x / kBoard;
  const int lx = x % kBoard;
  // The first column of each 13-pixel board is the dark gap between boards.
  if (lx == 0) return Rgb{52, 38, 26};
  const Rgb wood{134, 96, 60};
  const double grain = std::sin(y / 3.0 + 6.0 * FractalNoise(seed + 61, board * 3.0 + lx / 9.0, y / 40.0, 2));
  Rgb c = Shade(wood, 0.85 + 0.25 * LatticeValue(seed + 62, board, 0) + 0.06 * grain + 0.03 * Grain(seed + 63, x, y));
  if (lx == 1) c = Shade(c, 1.15);
  if (lx == kBoard - 1) c = Shade(c, 0.8);
  // Nail heads at the ends of each board section.
  const int section = (y + board * 17) % 64;
  if ((section == 6 || section == 7) && (lx == 3 || lx == kBoard - 4)) c = Rgb{70, 70, 76};
  return c;
}

Rgb Gravel(int x, int y, const Palette& p, uint64_t seed) {
  // Dividing by 3 gives each stone a 3 by 3 block of one lattice value.
  const double stone = LatticeValue(seed + 71, x / 3, y / 3);
  Rgb c = Mix(p.dirt, Rgb{150, 146, 138}, 0.5 + 0.5 * stone);
  return Shade(c, 0.85 + 0.2 * FractalNoise(seed + 72, x / 40.0, y / 40.0, 3) + 0.08 * Grain(seed + 73, x, y));
}

Rgb Wall(int x, int y, const Palette& p, uint64_t seed) {
  constexpr int kCourse = 20;
  constexpr int kBlock = 40;
  const int row = y / kCourse;
  const int shifted = x + (row % 2) * (kBlock / 2);
  const int lx = shifted % kBlock;
  const int ly = y % kCourse;
  // Blocks are 40 by 20 with 2-pixel mortar, and odd courses are shifted half a block.
  if (lx < 2 || ly < 2) return Shade(p.wall, 0.62);
  Rgb c = Shade(p.wall, 0.86 + 0.24 * LatticeValue(seed + 81, shifted / kBlock, row));
  c = Shade(c, 1.0 + 0.06 * Grain(seed + 82, x, y) + 0.08 * (FractalNoise(seed + 83, x / 9.0, y / 9.0, 3) - 0.5));
  // Moss where rain runs off.
  c = Mix(c, Rgb{86, 110, 62}, 0.4 * std::clamp((FractalNoise(seed + 84, x / 30.0, y / 30.0, 3) - 0.6) * 4, 0.0, 1.0));
  return c;
}

Rgb Rock(int x, int y, const Palette& p, uint64_t seed) {
  const double strata = std::sin((y + 20.0 * FractalNoise(seed + 91, x / 80.0, y / 80.0, 3)) / 5.0);
  Rgb c = Shade(p.rock, 0.8 + 0.35 * FractalNoise(seed + 92, x / 14.0, y / 14.0, 4) + 0.06 * strata);
  return Shade(c, 1.0 + 0.06 * Grain(seed + 93, x, y));
}

Rgb Pillar(int x, int y, const Palette&, uint64_t seed) {
  const Rgb marble{204, 198, 184};
  const double vein = std::fabs(std::sin((x + y) / 11.0 + 8.0 * FractalNoise(seed + 101, x / 30.0, y / 30.0, 4)));
  Rgb c = Shade(marble, 0.92 + 0.04 * Grain(seed + 102, x, y));
  // Veins are where the sine is near zero. The noise term in its phase bends them away from
  // straight diagonals.
  if (vein < 0.08) c = Shade(c, 0.85);
  return c;
}

Rgb Roof(int x, int y, const Palette& p, uint64_t seed) {
  constexpr int kRow = 11;
  constexpr int kTile = 15;
  const int row = y / kRow;
  // A shift of 7 is about half of a 15-pixel tile, so tiles on alternate rows sit between those
  // above.
  const int shifted = x + (row % 2) * 7;
  const int lx = shifted % kTile;
  const int ly = y % kRow;
  Rgb c = Shade(p.roof, 0.85 + 0.25 * LatticeValue(seed + 111, shifted / kTile, row));
  if (lx == 0) c = Shade(c, 0.7);
  // The factor runs from 0.82 on a tile row's top line to about 1.09 on its last.
  c = Shade(c, 0.82 + 0.3 * ly / kRow);  // each tile overlaps the one below
  return Shade(c, 1.0 + 0.04 * Grain(seed + 112, x, y));
}

Rgb Hedge(int x, int y, const Palette& p, uint64_t seed) {
  const double leaves = FractalNoise(seed + 121, x / 5.0, y / 5.0, 3);
  Rgb c = Shade(Mix(p.grass, Rgb{30, 70, 34}, 0.55), 0.7 + 0.6 * leaves);
  if (LatticeValue(seed + 122, x, y) > 0.97) c = Shade(c, 1.3);
  return c;
}

}  // namespace

Rgb TextureColour(Material m, int x, int y, const Palette& palette, uint64_t seed) {
  switch (m) {
    case Material::kSand: return Sand(x, y, palette, seed);
    case Material::kGrass: return Grass(x, y, palette, seed);
    case Material::kMud: return Mud(x, y, palette, seed);
    case Material::kDirt: return Dirt(x, y, palette, seed);
    case Material::kStoneTiles: return StoneTiles(x, y, palette, seed);
    case Material::kCobbles: return Cobbles(x, y, palette, seed);
    case Material::kPlanks: return Planks(x, y, palette, seed);
    case Material::kGravel: return Gravel(x, y, palette, seed);
    case Material::kWall: return Wall(x, y, palette, seed);
    case Material::kRock: return Rock(x, y, palette, seed);
    case Material::kPillar: return Pillar(x, y, palette, seed);
    case Material::kRoof: return Roof(x, y, palette, seed);
    case Material::kHedge: return Hedge(x, y, palette, seed);
    // Water is the flat palette colour, with no texture.
    case Material::kWater: return palette.water;
    case Material::kProp: return Shade(Mix(palette.dirt, Rgb{60, 56, 50}, 0.6), 0.9 + 0.1 * Grain(seed + 131, x, y));
  }
  // This is reached only for a Material value not listed above, which falls back to the palette's
  // sand colour.
  return palette.sand;
}

}  // namespace vantorix::levels
