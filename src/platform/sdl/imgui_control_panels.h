#pragma once
// The window's controls drawn with ImGui, in the flat look of the game's
// menu: black pages, lime text, green frames, a medium-blue selection.
// The game declares the controls just before it flips; the first
// declaration of a frame starts an ImGui frame, and the display's flip
// finishes it and draws it over the picture.  Only the mouse drives the
// controls: typed text goes to the game, which edits its own lines.

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/control_panels.h"
#include "platform/sdl/imgui_sdl_draw.h"
#include "platform/sdl/letterbox.h"

struct ImGuiContext;

namespace vantorix {

class SdlContext;

class ImGuiControlPanels final : public ControlPanels {
 public:
  // Registers itself with the context, so the event loop feeds it and the
  // display draws it, until it is destroyed.
  explicit ImGuiControlPanels(std::shared_ptr<SdlContext> context);
  ~ImGuiControlPanels() override;
  ImGuiControlPanels(const ImGuiControlPanels&) = delete;
  ImGuiControlPanels& operator=(const ImGuiControlPanels&) = delete;

  void BeginPanel(const std::string& id, ControlRect rect, bool framed) override;
  void EndPanel() override;
  void Frame(ControlRect rect) override;
  void Label(ControlRect rect, const std::string& text, LabelStyle style) override;
  bool EditLine(const std::string& id, ControlRect rect, const std::string& text, bool focused,
                EditStyle style) override;
  SpinInput SpinEdit(const std::string& id, ControlRect rect, const std::string& text,
                     bool focused) override;
  int DropDown(const std::string& id, ControlRect rect, const std::vector<std::string>& items,
               int selected) override;
  int LineList(const std::string& id, ControlRect rect, const std::vector<std::string>& items,
               int highlighted) override;
  int TabHeaders(const std::string& id, ControlRect rect, const std::vector<std::string>& tabs,
                 int active) override;
  bool Captures(int x, int y) const override;

  // Feeds a mouse event (pointer in surface pixels) to the controls.  The
  // game still gets it; it asks Captures whether a press was meant for it.
  void HandleEvent(const SDL_Event& event, SurfacePoint mouse);

  // Finishes the declared frame and draws it into `destination`; a frame
  // with no declarations shows no controls.
  void Draw(SDL_Renderer* renderer, ScreenRect destination, int surfaceWidth, int surfaceHeight);

  // The renderer is about to go away: drop the font texture made with it.
  void ReleaseRendererResources();

 private:
  void EnsureFrame();

  std::shared_ptr<SdlContext> sdl_;
  ImGuiContext* context_ = nullptr;
  ImGuiFontTexture font_;
  uint64_t lastFrameCounter_ = 0;
  bool inFrame_ = false;
  int surfaceWidth_ = 640;
  int surfaceHeight_ = 480;

  // What the last shown frame had on screen, for Captures.
  std::vector<ControlRect> declaredPanels_;
  std::vector<ControlRect> shownPanels_;
  bool popupShown_ = false;

  // ImGui samples the buttons once per frame: a click whose press and
  // release fall between two frames keeps the button down for one frame.
  bool pressedSinceFrame_[3] = {false, false, false};
  bool releaseDeferred_[3] = {false, false, false};
};

}  // namespace vantorix
