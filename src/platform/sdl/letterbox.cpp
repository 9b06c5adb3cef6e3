/*
 * Fits the back surface into the output at one scale on both axes, then maps window points back
 * through that same rectangle. LargestWholeMultiple picks an integer scale for a new window.
 */
#include "platform/sdl/letterbox.h"

#include <algorithm>
#include <cstdint>

namespace vantorix {

ScreenRect LetterboxRect(int outputWidth, int outputHeight, int surfaceWidth, int surfaceHeight) {
  if (outputWidth <= 0 || outputHeight <= 0 || surfaceWidth <= 0 || surfaceHeight <= 0) return {};
  // Compare the two candidate scales exactly in integers: the output is
  // relatively wider than the surface when ow * sh > oh * sw.
  const int64_t ow = outputWidth, oh = outputHeight, sw = surfaceWidth, sh = surfaceHeight;
  ScreenRect rect;
  // With a 1920x1080 output and a 640x480 surface, 921600 > 691200, so the height fills the
  // output. W = (691200 + 240) / 480 = 1440 and X = 240, because adding half the divisor rounds to
  // nearest.
  if (ow * sh > oh * sw) {
    rect.H = outputHeight;
    rect.W = static_cast<int>((oh * sw + sh / 2) / sh);
  } else {
    rect.W = outputWidth;
    rect.H = static_cast<int>((ow * sh + sw / 2) / sw);
  }
  // The clamps keep at least one pixel and never exceed the output, whatever the rounding gives.
  rect.W = std::clamp(rect.W, 1, outputWidth);
  rect.H = std::clamp(rect.H, 1, outputHeight);
  rect.X = (outputWidth - rect.W) / 2;
  rect.Y = (outputHeight - rect.H) / 2;
  return rect;
}

namespace {

// Points before start map to 0, and points past the end clamp to the last pixel. With start 240,
// length 1440 and 640 pixels, position 1679 gives 1439*640/1440 = 639.
int MapAxis(int position, int start, int length, int surfaceLength) {
  if (length <= 0 || surfaceLength <= 0) return 0;
  const int64_t offset = static_cast<int64_t>(position) - start;
  if (offset < 0) return 0;
  const int64_t pixel = offset * surfaceLength / length;
  return static_cast<int>(std::min<int64_t>(pixel, surfaceLength - 1));
}

}  // namespace

SurfacePoint WindowToSurface(int windowX, int windowY, int outputWidth, int outputHeight,
                             int surfaceWidth, int surfaceHeight) {
  const ScreenRect rect = LetterboxRect(outputWidth, outputHeight, surfaceWidth, surfaceHeight);
  return {MapAxis(windowX, rect.X, rect.W, surfaceWidth),
          MapAxis(windowY, rect.Y, rect.H, surfaceHeight)};
}

int LargestWholeMultiple(int desktopWidth, int desktopHeight, int surfaceWidth, int surfaceHeight) {
  if (surfaceWidth <= 0 || surfaceHeight <= 0) return 1;
  // A 1920x1080 desktop and a 640x480 surface give min(3, 2) = 2. A desktop smaller than the
  // surface gives 0, which is raised to 1.
  return std::max(1, std::min(desktopWidth / surfaceWidth, desktopHeight / surfaceHeight));
}

}  // namespace vantorix
