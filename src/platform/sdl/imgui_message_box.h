#pragma once
// The game's message box, drawn with ImGui inside the window over the game
// picture.  It never blocks: the game keeps running frames and the box is
// drawn on top at each flip until OK, Return or Escape closes it.  Messages
// shown while one is open wait their turn, as stacked boxes would; a text
// that is already open or waiting is not queued again.

#include <SDL2/SDL.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/sdl/imgui_sdl_draw.h"
#include "platform/sdl/letterbox.h"

struct ImGuiContext;

namespace vantorix {

class ImGuiMessageBox {
 public:
  ImGuiMessageBox();
  ~ImGuiMessageBox();
  ImGuiMessageBox(const ImGuiMessageBox&) = delete;
  ImGuiMessageBox& operator=(const ImGuiMessageBox&) = delete;

  void Open(const std::string& text);
  bool IsOpen() const { return !queue_.empty(); }
  // The lines of the message shown now ('\r', '\n' or "\r\n" separate them).
  std::vector<std::string> CurrentLines() const;

  // Feeds one window event to the box.  mouse is the pointer in surface
  // pixels for mouse events.  Returns true when the box used the event, so
  // the game must not see it: the keys that close the box, and clicks on
  // the box (with the matching releases, even after the box has closed).
  bool HandleEvent(const SDL_Event& event, SurfacePoint mouse);

  // The open box's rectangle in surface pixels as last drawn; empty before
  // its first flip.
  ScreenRect LastBoxRect() const;

  // Builds and draws the open box over the frame about to be presented.
  void Draw(SDL_Renderer* renderer, ScreenRect destination, int surfaceWidth, int surfaceHeight,
            bool systemCursorVisible);

  // The renderer is about to go away: drop the font texture made with it.
  void ReleaseRendererResources();

 private:
  void ResetInput();
  void RunFrame(int surfaceWidth, int surfaceHeight, float deltaSeconds, bool systemCursorVisible);
  void BuildBox(int surfaceWidth, int surfaceHeight);
  void ApplyDeferredReleases();
  bool OverBox(SurfacePoint point) const;
  static bool ClosesBox(SDL_Scancode scancode);

  ImGuiContext* context_ = nullptr;
  ImGuiFontTexture font_;
  std::deque<std::string> queue_;
  bool firstFrameOfMessage_ = true;
  uint64_t messageSerial_ = 0;
  uint64_t lastFrameCounter_ = 0;

  // Box rectangle of the last frame, in surface pixels.
  float boxX_ = 0, boxY_ = 0, boxW_ = 0, boxH_ = 0;

  // ImGui 1.86 samples key and button states once per frame: a press and
  // release between two frames would vanish, so such releases wait for the
  // next frame.
  std::vector<bool> keyPressedSinceFrame_;
  std::vector<bool> keyReleaseDeferred_;
  bool buttonPressedSinceFrame_[3] = {false, false, false};
  bool buttonReleaseDeferred_[3] = {false, false, false};

  // Presses the box kept from the game; their releases stay with the box.
  std::vector<bool> keySwallowed_;
  bool buttonSwallowed_[3] = {false, false, false};
};

}  // namespace vantorix
