#pragma once
// The window's drawing surface.  The game draws into a ScreenWidth x
// ScreenHeight RGB565 back surface; how it reaches the screen (scaling,
// letterbox, full screen) is the implementation's business.

#include <string>

#include "platform/bitmap565.h"

namespace vantorix {

class Display {
 public:
  virtual ~Display() = default;

  // Releases the current surface and creates it anew from the current mode
  // and size.  Throws GameError when the surface cannot be made.
  virtual void InitializeSurface() = 0;
  // False while the surface is not initialised or the window is minimised.
  virtual bool CanDraw() const = 0;

  // Both take effect at the next InitializeSurface().
  virtual void SetFullscreen(bool fullscreen) = 0;
  virtual bool Fullscreen() const = 0;

  // Sets the back surface size, the window's client size (in window mode)
  // and centres the window on the desktop.  Keeps the surface initialised
  // state as it is; callers reinitialise when they need to.
  virtual void SetSurfaceSize(int width, int height) = 0;

  virtual Bitmap565& BackSurface() = 0;
  // Shows the back surface (and any in-window dialog over it), paced to the
  // display's refresh.
  virtual void Flip() = 0;

  virtual void SetCursorVisible(bool visible) = 0;
  // Writes the current back surface as a PNG; false when it could not.
  virtual bool SaveScreenshot(const std::string& path) = 0;
};

}  // namespace vantorix
