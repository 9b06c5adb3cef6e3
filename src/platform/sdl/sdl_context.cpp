#include "platform/sdl/sdl_context.h"

#include <SDL2/SDL_mixer.h>

#include <string>

#include "platform/errors.h"
#include "platform/sdl/imgui_message_box.h"

namespace vantorix {

namespace {

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;
// Small enough that a shot is heard with the muzzle flash (about 23 ms).
constexpr int kMixBufferFrames = 1024;

// The drivers that put a window on a screen.  Left to itself SDL falls back
// on its offscreen driver when the X server cannot be reached, and the game
// would then run on with nobody able to see or close it.  A driver named in
// SDL_VIDEODRIVER (the tests name "dummy") is still taken as asked.
constexpr const char* kScreenDrivers[] = {"x11", "wayland", "kmsdrm"};

// Starts video; on failure `failures` says why, driver by driver.
bool StartVideo(std::string& failures) {
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    failures = SDL_GetError();
    return false;
  }
  for (const char* driver : kScreenDrivers) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    failures += (failures.empty() ? "" : "; ") + std::string(driver) + ": " + SDL_GetError();
  }
  return false;
}

}  // namespace

SdlContext::SdlContext() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // Parts that fail to start are reported by the calls that need them.
  SDL_Init(0);
  videoReady_ = StartVideo(videoFailure_);
  audioReady_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  messageBox_ = std::make_unique<ImGuiMessageBox>();
}

SdlContext::~SdlContext() {
  messageBox_.reset();  // its font texture belongs to the renderer
  if (Renderer != nullptr) SDL_DestroyRenderer(Renderer);
  if (Window != nullptr) SDL_DestroyWindow(Window);
  if (audioOpen_) Mix_CloseAudio();
  if (mixerInitialised_) Mix_Quit();
  SDL_Quit();
}

void SdlContext::OpenAudio() {
  if (audioOpen_) return;
  if (!audioReady_) {
    audioReady_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audioReady_) throw GameError(std::string("No sound output: ") + SDL_GetError());
  }
  if (!mixerInitialised_) {
    // Tracker modules are the only compressed format the game plays.
    Mix_Init(MIX_INIT_MOD);
    mixerInitialised_ = true;
  }
  if (Mix_OpenAudio(kMixRate, AUDIO_S16SYS, kMixChannels, kMixBufferFrames) != 0)
    throw GameError(std::string("No sound output: ") + Mix_GetError());
  audioOpen_ = true;
}

bool SdlContext::Minimised() const {
  return Window != nullptr && (SDL_GetWindowFlags(Window) & SDL_WINDOW_MINIMIZED) != 0;
}

}  // namespace vantorix
