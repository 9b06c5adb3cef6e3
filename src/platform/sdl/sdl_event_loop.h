#pragma once
// The window's event loop: SDL events become the game window's events, and
// while the idle handler is installed the game ticks whenever no event is
// pending, without ever waiting.

#include <memory>

#include "platform/event_loop.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_context.h"

namespace vantorix {

class SdlEventLoop final : public EventLoop {
 public:
  explicit SdlEventLoop(std::shared_ptr<SdlContext> context);

  void Run(WindowEvents& events) override;
  void SetIdleHandlerInstalled(bool installed) override { idleInstalled_ = installed; }
  void Close() override { closeRequested_ = true; }

  // A window position (SDL window coordinates) as a back-surface pixel.
  SurfacePoint MouseToSurface(int x, int y) const;

 private:
  void Dispatch(const SDL_Event& event, WindowEvents& events);
  void DispatchKey(const SDL_Event& event, WindowEvents& events);
  void DispatchText(const char* utf8, WindowEvents& events);
  void DispatchMouse(const SDL_Event& event, WindowEvents& events);
  // Handlers' errors get the window's default report (a message box) and
  // the loop goes on, as a window's own event handling would.
  template <typename Call>
  void Guarded(Call&& call);

  std::shared_ptr<SdlContext> context_;
  bool idleInstalled_ = false;
  bool closeRequested_ = false;
};

// SDL's modifier bits as the game's shift state.
ShiftState ShiftStateFromSdl(Uint16 modifiers);

// Decodes UTF-8 text into the 8-bit characters the game types with
// (Latin-1); characters beyond that range and control characters are left
// out.
std::string TypedCharacters(const char* utf8);

}  // namespace vantorix
