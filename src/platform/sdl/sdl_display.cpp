/*
 * Owns the RGB565 back surface and the streaming texture it is copied into. InitializeSurface must
 * succeed before Flip or CanDraw do anything, because it makes the window and renderer on first
 * use, applies full screen and sizes the texture. Each Flip resizes the texture if needed, widens
 * the pixels into it, and draws it letterboxed over black. The control panels and message box are
 * drawn on top, then the flip waits for its frame slot and presents. The constructor hands the
 * context a DrawLastPicture callback, and the destructor removes it.
 */
#include "platform/sdl/sdl_display.h"

#include <cstdio>

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/errors.h"
#include "platform/sdl/imgui_control_panels.h"
#include "platform/sdl/imgui_message_box.h"
#include "platform/sdl/pixel_convert.h"

namespace vantorix {

namespace {

// Uses the steady clock, so pacing does not jump when the wall clock is changed.
int64_t NowMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Reads SDL_GetError, so it must be called straight after the failing SDL call, before another
// call can replace the error text.
GameError SdlFailure(const std::string& what) { return GameError(what + ": " + SDL_GetError()); }

}  // namespace

SdlDisplay::SdlDisplay(std::shared_ptr<SdlContext> context, bool unpaced)
    : context_(std::move(context)),
      unpaced_(unpaced),
      back_(context_->SurfaceWidth, context_->SurfaceHeight) {
  // The lambda captures this, so the destructor clears it before the display goes away. It returns
  // an empty rectangle while there is no texture or the output has no size.
  context_->DrawLastPicture = [this] {
    const ScreenRect picture = PictureRect();
    if (texture_ == nullptr || picture.W <= 0) return ScreenRect{};
    const SDL_Rect destination{picture.X, picture.Y, picture.W, picture.H};
    SDL_RenderCopy(context_->Renderer, texture_, nullptr, &destination);
    return picture;
  };
}

SdlDisplay::~SdlDisplay() {
  context_->DrawLastPicture = nullptr;
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

void SdlDisplay::CreateWindowAndRenderer() {
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  // Until the event loop runs, the window stays hidden, as a window being
  // created is not yet on the desktop.
  if (!context_->WindowShown) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* window = SDL_CreateWindow("Vantorix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        back_.Width, back_.Height, flags);
  if (window == nullptr) throw SdlFailure("Cannot create the window");

  // Renderers are tried in order: accelerated, then software with vsync, then software without
  // vsync.
  const Uint32 vsyncFlag = unpaced_ ? 0 : SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsyncFlag);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    // The error is built before SDL_DestroyWindow, which could overwrite SDL's error text.
    GameError error = SdlFailure("Cannot create the renderer");
    SDL_DestroyWindow(window);
    throw error;
  }
  SDL_RendererInfo info{};
  // Vsync counts only if the renderer actually reports it, since the request can be refused. The
  // pacer then uses the refresh-based guard or the fixed paced frame time.
  vsync_ = !unpaced_ && SDL_GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_DisplayMode mode{};
  const int refreshRate = SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
  pacer_ = FramePacer(vsync_ ? RefreshGuardMicroseconds(refreshRate) : kPacedFrameMicroseconds);
  // The context receives the window and renderer only after both exist, so a throw above leaves it
  // empty.
  context_->Window = window;
  context_->Renderer = renderer;
  FitWindowToDesktop();
}

void SdlDisplay::FitWindowToDesktop() {
  SDL_Window* window = context_->Window;
  if (window == nullptr) return;
  // A failed display lookup (negative index) falls back to display 0.
  const int displayIndex = std::max(0, SDL_GetWindowDisplayIndex(window));
  SDL_Rect usable{0, 0, back_.Width, back_.Height};
  // If both bounds queries fail, usable keeps the surface's own size, which yields scale 1.
  if (SDL_GetDisplayUsableBounds(displayIndex, &usable) != 0)
    SDL_GetDisplayBounds(displayIndex, &usable);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  // A 1920x1040 usable area with a 30-pixel title bar leaves 1920x1010. With a 640x480 surface
  // that gives min(3, 2) = 2, so the window becomes 1280x960.
  const int scale = LargestWholeMultiple(usable.w - left - right, usable.h - top - bottom,
                                         back_.Width, back_.Height);
  SDL_SetWindowSize(window, back_.Width * scale, back_.Height * scale);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(displayIndex),
                        SDL_WINDOWPOS_CENTERED_DISPLAY(displayIndex));
}

void SdlDisplay::RecreateTexture() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  // The texture's XRGB8888 format matches what the conversion writes. The recorded size lets Flip
  // notice when the back surface has changed.
  texture_ = SDL_CreateTexture(context_->Renderer, SDL_PIXELFORMAT_XRGB8888,
                               SDL_TEXTUREACCESS_STREAMING, back_.Width, back_.Height);
  if (texture_ == nullptr) throw SdlFailure("Cannot create the drawing surface");
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  textureWidth_ = back_.Width;
  textureHeight_ = back_.Height;
}

void SdlDisplay::InitializeSurface() {
  // Cleared first, so if any step below throws, Flip and CanDraw stay inactive.
  initialised_ = false;
  if (!context_->VideoReady()) throw GameError("No video output: " + context_->VideoFailure());
  if (context_->Window == nullptr) CreateWindowAndRenderer();
  // Read before the mode changes, to tell whether this call leaves full screen.
  const bool wasFullscreen = (SDL_GetWindowFlags(context_->Window) & SDL_WINDOW_FULLSCREEN) != 0;
  const Uint32 mode = fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  if (SDL_SetWindowFullscreen(context_->Window, mode) != 0) throw SdlFailure("Cannot set the display mode");
  back_.Resize(context_->SurfaceWidth, context_->SurfaceHeight);
  // Back in a window, size it for the current surface again: the size may
  // have changed while in full screen, and without a window manager SDL
  // would keep the desktop's size for the window.
  if (wasFullscreen && !fullscreen_) FitWindowToDesktop();
  RecreateTexture();
  initialised_ = true;
}

bool SdlDisplay::CanDraw() const { return initialised_ && !context_->Minimised(); }

void SdlDisplay::SetFullscreen(bool fullscreen) { fullscreen_ = fullscreen; }

void SdlDisplay::SetSurfaceSize(int width, int height) {
  // Non-positive sizes are ignored, and the previous size is kept.
  if (width <= 0 || height <= 0) return;
  context_->SurfaceWidth = width;
  context_->SurfaceHeight = height;
  // The back surface follows at once so drawing never runs past its edge;
  // the texture catches up at the next flip or initialisation.
  if (back_.Width != width || back_.Height != height) back_.Resize(width, height);
  // Not refitted in full screen; InitializeSurface refits when the window mode returns.
  if (context_->Window != nullptr && !fullscreen_) FitWindowToDesktop();
}

ScreenRect SdlDisplay::PictureRect() const {
  int outputWidth = 0, outputHeight = 0;
  if (context_->Renderer == nullptr ||
      SDL_GetRendererOutputSize(context_->Renderer, &outputWidth, &outputHeight) != 0)
    return {};
  // Uses the renderer's output size in pixels rather than the window size.
  return LetterboxRect(outputWidth, outputHeight, back_.Width, back_.Height);
}

void SdlDisplay::UploadBackSurface() {
  void* pixels = nullptr;
  int pitch = 0;
  // If the lock fails, this frame's upload is skipped.
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  for (int y = 0; y < back_.Height; ++y) {
    // Rows are addressed by pitch, which can be wider than Width*4 bytes.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(pixels) +
                                            static_cast<size_t>(y) * pitch);
    ConvertRowRgb565ToXrgb8888(back_.Row(y), row, back_.Width);
  }
  SDL_UnlockTexture(texture_);
}

void SdlDisplay::WaitForFrameSlot() {
  if (unpaced_) return;
  const int64_t wait = pacer_.WaitBeforeFlip(NowMicroseconds());
  if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(wait));
}

void SdlDisplay::Flip() {
  if (!initialised_ || context_->Renderer == nullptr) return;
  if (context_->Minimised()) {
    WaitForFrameSlot();  // nothing to show, but keep the pace
    return;
  }
  // The texture follows the size set by SetSurfaceSize here. If it fails, the frame is skipped
  // rather than throwing out of Flip.
  if (textureWidth_ != back_.Width || textureHeight_ != back_.Height) {
    try {
      RecreateTexture();
    } catch (const GameError&) {
      return;
    }
  }
  UploadBackSurface();
  SDL_Renderer* renderer = context_->Renderer;
  // Clearing to black paints the letterbox bars.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const ScreenRect picture = PictureRect();
  const SDL_Rect destination{picture.X, picture.Y, picture.W, picture.H};
  SDL_RenderCopy(renderer, texture_, nullptr, &destination);
  if (context_->Panels != nullptr)
    context_->Panels->Draw(renderer, picture, back_.Width, back_.Height);
  context_->MessageBox().Draw(renderer, picture, back_.Width, back_.Height, context_->CursorVisible);
  // The wait comes before present, so the picture is shown in its slot.
  WaitForFrameSlot();
  SDL_RenderPresent(renderer);
}

void SdlDisplay::SetCursorVisible(bool visible) {
  // The early return skips calling SDL_ShowCursor when nothing changes.
  if (visible == context_->CursorVisible) return;
  context_->CursorVisible = visible;
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlDisplay::SaveScreenshot(const std::string& path) {
  if (back_.Empty()) return false;
  // Wraps the back surface's pixels in place, with a pitch of two bytes per pixel.
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
      back_.Pixels.data(), back_.Width, back_.Height, 16, back_.Width * 2, SDL_PIXELFORMAT_RGB565);
  if (view == nullptr) return false;
  // PNG writers want 8 bits a channel; widen first rather than trust every
  // writer to handle 16-bit input.
  SDL_Surface* wide = SDL_ConvertSurfaceFormat(view, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(view);
  if (wide == nullptr) return false;
  // Written beside the target and renamed, so nobody ever sees half a
  // picture under the final name.
  const std::string partial = path + ".part";
  bool saved = IMG_SavePNG(wide, partial.c_str()) == 0;
  SDL_FreeSurface(wide);
  // The rename runs only if the PNG was written. On any failure the partial file is removed.
  saved = saved && std::rename(partial.c_str(), path.c_str()) == 0;
  if (!saved) std::remove(partial.c_str());
  return saved;
}

}  // namespace vantorix
