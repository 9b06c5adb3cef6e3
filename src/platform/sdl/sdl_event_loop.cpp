#include "platform/sdl/sdl_event_loop.h"

#include <cstdio>
#include <exception>
#include <string>

#include "platform/errors.h"
#include "platform/keys.h"
#include "platform/session.h"
#include "platform/sdl/imgui_control_panels.h"
#include "platform/sdl/imgui_message_box.h"
#include "platform/sdl/key_map.h"

namespace vantorix {

namespace {

// With nothing to draw (minimised) the idle ticks would spin a core for
// nothing; a short wait for events keeps them coming at a calm rate.
constexpr int kMinimisedIdleWaitMs = 10;
// Without the idle handler the loop sleeps in the event queue; the timeout
// only lets it notice a close request made outside an event.
constexpr int kEventWaitMs = 100;

bool ClassicKeyPress(int virtualKey) {
  return virtualKey == keys::Return || virtualKey == keys::Backspace || virtualKey == keys::Escape;
}

}  // namespace

ShiftState ShiftStateFromSdl(Uint16 modifiers) {
  ShiftState state;
  state.Shift = (modifiers & KMOD_SHIFT) != 0;
  state.Ctrl = (modifiers & KMOD_CTRL) != 0;
  state.Alt = (modifiers & KMOD_ALT) != 0;
  return state;
}

std::string TypedCharacters(const char* utf8) {
  std::string typed;
  if (utf8 == nullptr) return typed;
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
  size_t i = 0;
  while (bytes[i] != 0) {
    const unsigned char lead = bytes[i];
    uint32_t code = 0;
    int extra = 0;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      code = lead & 0x1F;
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      code = lead & 0x0F;
      extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      code = lead & 0x07;
      extra = 3;
    } else {
      ++i;  // a stray continuation byte
      continue;
    }
    ++i;
    bool complete = true;
    for (int k = 0; k < extra; ++k) {
      if ((bytes[i] & 0xC0) != 0x80) {
        complete = false;
        break;
      }
      code = (code << 6) | (bytes[i] & 0x3F);
      ++i;
    }
    if (!complete) continue;
    if (code >= 0x20 && code != 0x7F && code <= 0xFF && !(code >= 0x80 && code < 0xA0))
      typed += static_cast<char>(static_cast<unsigned char>(code));
  }
  return typed;
}

SdlEventLoop::SdlEventLoop(std::shared_ptr<SdlContext> context) : context_(std::move(context)) {}

template <typename Call>
void SdlEventLoop::Guarded(Call&& call) {
  try {
    call();
  } catch (const SessionAbort&) {
    // The player cancelled a question: nothing to report.
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Vantorix: %s\n", error.what());
    context_->MessageBox().Open(error.what());
  }
}

SurfacePoint SdlEventLoop::MouseToSurface(int x, int y) const {
  int width = context_->SurfaceWidth;
  int height = context_->SurfaceHeight;
  if (context_->Window != nullptr) SDL_GetWindowSize(context_->Window, &width, &height);
  return WindowToSurface(x, y, width, height, context_->SurfaceWidth, context_->SurfaceHeight);
}

void SdlEventLoop::Run(WindowEvents& events) {
  // Without a window nobody could see the game or close it: the player is
  // told why instead of a process left running unseen.
  if (context_->Window == nullptr) {
    throw GameError(context_->VideoReady() ? "The game window could not be opened"
                                           : "No video output: " + context_->VideoFailure());
  }
  closeRequested_ = false;
  context_->WindowShown = true;
  SDL_ShowWindow(context_->Window);
  SDL_RaiseWindow(context_->Window);
  context_->Focused = (SDL_GetWindowFlags(context_->Window) & SDL_WINDOW_INPUT_FOCUS) != 0;
  SDL_StartTextInput();
  Guarded([&] { events.OnActivate(); });

  SDL_Event event;
  // An idle handler that said it is done is asked again only after the
  // next event, as the classic message loop did.
  bool idleDue = true;
  while (!closeRequested_) {
    if (SDL_PollEvent(&event) != 0) {
      Dispatch(event, events);
      idleDue = true;
      continue;
    }
    if (idleInstalled_ && idleDue) {
      bool done = true;
      Guarded([&] { events.OnIdle(done); });
      if (!done) {
        // Until the next frame is due the loop sleeps in the event queue
        // rather than spin; it wakes a millisecond early so that the
        // frame never starts late.
        const int waitMs = context_->Minimised() ? kMinimisedIdleWaitMs : events.IdleWaitMs() - 1;
        if (waitMs > 0 && SDL_WaitEventTimeout(&event, waitMs) != 0) Dispatch(event, events);
        continue;
      }
      idleDue = false;
    }
    if (closeRequested_) break;
    if (SDL_WaitEventTimeout(&event, kEventWaitMs) != 0) {
      Dispatch(event, events);
      idleDue = true;
    }
  }
  Guarded([&] { events.OnCloseQuery(); });
}

void SdlEventLoop::Dispatch(const SDL_Event& event, WindowEvents& events) {
  switch (event.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) context_->Focused = false;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        context_->Focused = true;
        Guarded([&] { events.OnActivate(); });
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      DispatchKey(event, events);
      break;
    case SDL_TEXTINPUT:
      DispatchText(event.text.text, events);
      break;
    case SDL_MOUSEWHEEL:
      // Only the window's controls use the wheel.
      if (context_->Panels != nullptr && !context_->MessageBox().IsOpen())
        context_->Panels->HandleEvent(event, {});
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      DispatchMouse(event, events);
      break;
    default:
      break;
  }
}

void SdlEventLoop::DispatchKey(const SDL_Event& event, WindowEvents& events) {
  if (context_->MessageBox().HandleEvent(event, {})) return;
  const int key = VirtualKeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
  if (key == 0) return;
  const ShiftState shift = ShiftStateFromSdl(event.key.keysym.mod);
  if (event.type == SDL_KEYUP) {
    Guarded([&] { events.OnKeyUp(key, shift); });
    return;
  }
  Guarded([&] { events.OnKeyDown(key, shift); });
  // These keys type no text in SDL, but the classic window delivered them
  // as characters too, and the chat line relies on them.
  if (ClassicKeyPress(key)) Guarded([&] { events.OnKeyPress(static_cast<char>(key)); });
}

void SdlEventLoop::DispatchText(const char* utf8, WindowEvents& events) {
  for (char typed : TypedCharacters(utf8)) Guarded([&] { events.OnKeyPress(typed); });
}

void SdlEventLoop::DispatchMouse(const SDL_Event& event, WindowEvents& events) {
  const bool motion = event.type == SDL_MOUSEMOTION;
  const SurfacePoint point = motion ? MouseToSurface(event.motion.x, event.motion.y)
                                    : MouseToSurface(event.button.x, event.button.y);
  if (context_->MessageBox().HandleEvent(event, point)) return;
  if (context_->Panels != nullptr) context_->Panels->HandleEvent(event, point);
  if (motion) {
    Guarded([&] { events.OnMouseMove(point.X, point.Y); });
    return;
  }
  MouseButton button;
  switch (event.button.button) {
    case SDL_BUTTON_LEFT: button = MouseButton::Left; break;
    case SDL_BUTTON_RIGHT: button = MouseButton::Right; break;
    case SDL_BUTTON_MIDDLE: button = MouseButton::Middle; break;
    default: return;
  }
  if (event.type == SDL_MOUSEBUTTONDOWN)
    Guarded([&] { events.OnMouseDown(button, point.X, point.Y); });
  else
    Guarded([&] { events.OnMouseUp(button, point.X, point.Y); });
}

}  // namespace vantorix
