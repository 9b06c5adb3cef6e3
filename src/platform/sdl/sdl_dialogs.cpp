/*
 * Routes the game's messages through the shared SdlContext. Ordinary messages open the in-window
 * box once a renderer exists, and otherwise go to stderr. Fatal errors always go to stderr, and
 * also to the system box when a real screen can show it. Text questions are handed to
 * AskTextInWindow.
 */
#include "platform/sdl/sdl_dialogs.h"

#include <cstdio>
#include <cstring>

#include "platform/sdl/imgui_message_box.h"
#include "platform/sdl/imgui_text_prompt.h"

namespace vantorix {

bool RealDisplayAvailable() {
  // The driver name is asked only once video has started.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

SdlDialogs::SdlDialogs(std::shared_ptr<SdlContext> context) : context_(std::move(context)) {}

void SdlDialogs::ShowMessage(const std::string& text) {
  if (context_->Renderer == nullptr) {
    std::fprintf(stderr, "Vantorix: %s\n", text.c_str());
    return;
  }
  context_->MessageBox().Open(text);
}

bool SdlDialogs::MessageOpen() const { return context_->MessageBox().IsOpen(); }

void SdlDialogs::ShowBlockingError(const std::string& text) {
  // The error is written first, so it survives even when no box can be shown or the box fails.
  std::fprintf(stderr, "Vantorix: %s\n", text.c_str());
  if (!RealDisplayAvailable()) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Vantorix", text.c_str(), context_->Window);
}

std::optional<std::string> SdlDialogs::AskText(const std::string& title, const std::string& prompt) {
  return AskTextInWindow(*context_, title, prompt);
}

}  // namespace vantorix
