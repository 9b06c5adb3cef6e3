#pragma once
// A tiny top-down "relief" renderer.  Objects are described by a shader
// that says, for a point of the object's own plane, whether it is covered,
// its base colour and its surface normal.  Light always comes from the top
// left of the screen, so an object keeps its lighting while it turns.

#include "raster.h"

#include <functional>

namespace vantorix::content {

struct Surfel {
  bool covered = false;
  Rgb albedo{};
  // Surface normal in the object's frame: u to the object's side, v
  // forward, z up out of the screen.  Need not be normalised.
  double nu = 0, nv = 0, nz = 1;
  double shine = 0.2;  // strength of the specular highlight
  double glow = 0;     // 1 = colour shown as is, unlit (lamps, fire)
};

// u: across the object, v: along it (forward is +v); both in pixels.
using Shader = std::function<Surfel(double u, double v)>;

// Lit colour of a surfel whose normal has already been turned into screen
// axes (x right, y down, z up).
Rgb Light(const Surfel& s, double sx, double sy, double sz);

// Renders shader turned to direction `direction` (256ths of a turn, 0 =
// forward points down the screen, growing clockwise) into the size x size
// block at (left, top) of target, centred on the block.  Samples 4 x 4 per
// pixel; a pixel is painted when at least half its samples are covered, so
// edges never blend into the background colour.
void RenderTurned(Raster& target, int left, int top, int size, const Shader& shader, double direction);

// As RenderTurned, but the object is not turned: u = x, v = y measured
// from the block's centre (forward = down).
void RenderFlat(Raster& target, int left, int top, int width, int height, const Shader& shader);

// Coverage only (fraction of covered samples), for shadows.
double Coverage(const Shader& shader, double direction, double dx, double dy);

// Signed distances (negative inside) and their helpers.
double SdRoundBox(double u, double v, double half_u, double half_v, double radius);
double SdCircle(double u, double v, double radius);
double SdSegment(double u, double v, double au, double av, double bu, double bv, double radius);
double SdPolygon(double u, double v, const double* uv_pairs, int count);

// Surfel for a shape with signed distance d: bevelled edge of width
// `bevel` (the normal tilts outward near the rim); gradient is estimated
// from sd around (u, v).
Surfel Bevelled(const std::function<double(double, double)>& sd, double u, double v, double bevel, Rgb albedo);

}  // namespace vantorix::content
