#pragma once
// Where the back surface lands inside a window of any size: scaled by the
// same factor on both axes and centred, with black bars filling the rest.
// Window mouse positions map back through the same rectangle.

namespace vantorix {

struct ScreenRect {
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
  bool operator==(const ScreenRect&) const = default;
};

// The largest rectangle of the surface's shape that fits the output,
// centred.  Degenerate sizes give an empty rectangle.
ScreenRect LetterboxRect(int outputWidth, int outputHeight, int surfaceWidth, int surfaceHeight);

struct SurfacePoint {
  int X = 0;
  int Y = 0;
  bool operator==(const SurfacePoint&) const = default;
};

// A window position (same units as the output size) as a back-surface
// pixel.  Positions over the bars are clamped onto the surface's edge, so
// the game never sees a pointer outside its screen.
SurfacePoint WindowToSurface(int windowX, int windowY, int outputWidth, int outputHeight,
                             int surfaceWidth, int surfaceHeight);

// How many times the surface fits on the desktop in whole multiples, at
// least 1, so a new window shows crisp, evenly sized pixels.
int LargestWholeMultiple(int desktopWidth, int desktopHeight, int surfaceWidth, int surfaceHeight);

}  // namespace vantorix
