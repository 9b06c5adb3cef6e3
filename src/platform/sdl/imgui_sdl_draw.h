#pragma once
// Draws ImGui's output with an SDL renderer.  ImGui lays its windows out in
// back-surface pixels; they are scaled into the same letterbox rectangle
// the game picture fills, so the box sits on the game as if drawn into it.

#include <SDL2/SDL.h>

#include "platform/sdl/letterbox.h"

#include <imgui.h>

struct ImDrawData;

namespace vantorix {

// Uploads the current ImGui context's font atlas as an RGBA texture and
// hands it to ImGui.  Returns nullptr (with SDL's reason in SDL_GetError)
// when the texture cannot be made.
SDL_Texture* CreateImGuiFontTexture(SDL_Renderer* renderer);

// The font atlas of one ImGui context as a texture of one renderer.  A new
// renderer (the surface was made again) gets a new texture.
class ImGuiFontTexture {
 public:
  ImGuiFontTexture() = default;
  ~ImGuiFontTexture() { Release(); }
  ImGuiFontTexture(const ImGuiFontTexture&) = delete;
  ImGuiFontTexture& operator=(const ImGuiFontTexture&) = delete;

  // With the owning context current.  False when the texture cannot be made.
  bool EnsureFor(SDL_Renderer* renderer) {
    if (texture_ != nullptr && renderer_ == renderer) return true;
    Release();
    texture_ = CreateImGuiFontTexture(renderer);
    renderer_ = texture_ != nullptr ? renderer : nullptr;
    return texture_ != nullptr;
  }
  void Release() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    renderer_ = nullptr;
  }
  SDL_Texture* Texture() const { return texture_; }

 private:
  SDL_Texture* texture_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// Makes an ImGui context current for one scope: the message box and the
// window's controls each keep a context of their own.
class ImGuiContextScope {
 public:
  explicit ImGuiContextScope(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(context);
  }
  ~ImGuiContextScope() { ImGui::SetCurrentContext(previous_); }
  ImGuiContextScope(const ImGuiContextScope&) = delete;
  ImGuiContextScope& operator=(const ImGuiContextScope&) = delete;

 private:
  ImGuiContext* previous_;
};

void RenderImGuiDrawData(SDL_Renderer* renderer, const ImDrawData* data, ScreenRect destination,
                         int surfaceWidth, int surfaceHeight);

}  // namespace vantorix
