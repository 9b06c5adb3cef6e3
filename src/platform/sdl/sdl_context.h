#pragma once
// What the SDL platform's parts share: the SDL library itself, the one
// window and its renderer, the one audio output that samples and music mix
// into, and the in-window message box.  Every part holds a reference, so
// SDL shuts down only after the last part is gone.

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/letterbox.h"
#include "platform/sdl/music_duck.h"

namespace vantorix {

class ImGuiMessageBox;
class ImGuiControlPanels;

class SdlContext {
 public:
  SdlContext();
  ~SdlContext();
  SdlContext(const SdlContext&) = delete;
  SdlContext& operator=(const SdlContext&) = delete;

  bool VideoReady() const { return videoReady_; }
  // Why video did not start, for the player: SDL's reasons.
  const std::string& VideoFailure() const { return videoFailure_; }

  // Opens the shared audio output (44100 Hz stereo) once; later calls only
  // report.  Throws GameError with SDL's reason when it cannot be opened.
  void OpenAudio();
  bool AudioOpen() const { return audioOpen_; }
  // The music's volume: the playing song's own, lowered while an announcer
  // line plays.  The music player and the sound device both drive it.
  MusicDuck Duck;

  // The window and renderer, made by the display's first initialisation.
  SDL_Window* Window = nullptr;
  SDL_Renderer* Renderer = nullptr;

  // The back surface's size: mouse positions are mapped onto it.
  int SurfaceWidth = 640;
  int SurfaceHeight = 480;

  // The event loop has shown the window.
  bool WindowShown = false;
  bool CursorVisible = true;

  ImGuiMessageBox& MessageBox() { return *messageBox_; }
  // The window's controls, while they exist (they register themselves).
  ImGuiControlPanels* Panels = nullptr;
  // Draws the last picture shown, as it was, and says where it landed: a
  // modal dialog keeps it under itself.  Set by the display.
  std::function<ScreenRect()> DrawLastPicture;

  // The window has the keyboard focus, as the event loop last heard.
  bool Focused = false;
  bool HasFocus() const { return Window != nullptr && Focused; }
  bool Minimised() const;

 private:
  bool videoReady_ = false;
  std::string videoFailure_;
  bool audioReady_ = false;
  bool audioOpen_ = false;
  bool mixerInitialised_ = false;
  std::unique_ptr<ImGuiMessageBox> messageBox_;
};

}  // namespace vantorix
