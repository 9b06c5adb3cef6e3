#pragma once
// The window's drawing surface over an SDL renderer.  The game draws into
// an RGB565 back surface; a flip widens it into a 32-bit streaming texture
// (renderers scale 16-bit textures slowly) and the renderer scales that
// into the window, letterboxed with nearest-neighbour pixels.

#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_context.h"

namespace vantorix {

class SdlDisplay final : public Display {
 public:
  // unpaced: flips as fast as they come, no refresh wait (benchmarks).
  SdlDisplay(std::shared_ptr<SdlContext> context, bool unpaced);
  ~SdlDisplay() override;

  void InitializeSurface() override;
  bool CanDraw() const override;
  void SetFullscreen(bool fullscreen) override;
  bool Fullscreen() const override { return fullscreen_; }
  void SetSurfaceSize(int width, int height) override;
  Bitmap565& BackSurface() override { return back_; }
  void Flip() override;
  void SetCursorVisible(bool visible) override;
  bool SaveScreenshot(const std::string& path) override;

  // Where the picture lands in the renderer's output, in output pixels.
  ScreenRect PictureRect() const;
  // Whether the display's refresh paces the flips.
  bool RefreshPaced() const { return vsync_; }
  SDL_Window* Window() const { return context_->Window; }

 private:
  void CreateWindowAndRenderer();
  void FitWindowToDesktop();
  void RecreateTexture();
  void UploadBackSurface();
  void WaitForFrameSlot();

  std::shared_ptr<SdlContext> context_;
  bool unpaced_;
  bool fullscreen_ = false;
  bool initialised_ = false;
  bool vsync_ = false;
  Bitmap565 back_;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  FramePacer pacer_{kPacedFrameMicroseconds};
};

}  // namespace vantorix
