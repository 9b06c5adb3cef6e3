/*
 * Asks one line of text in a modal loop. AskTextInWindow holds a PromptContext, a fresh ImGui
 * context current for the life of the question. Each pass reads SDL events into it, builds the
 * prompt window, redraws the last game picture with the box on top and presents. The loop ends on
 * OK, Return, Cancel, Escape or a close request. A key released in the same frame gap as its press
 * stays down for one frame.
 */
#include "platform/sdl/imgui_text_prompt.h"

#include <SDL2/SDL.h>
#include <imgui.h>

#include <array>
#include <cstring>

#include "platform/sdl/imgui_sdl_draw.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_context.h"

namespace vantorix {
namespace {

constexpr int kKeyCount = 512;  // ImGui 1.86's KeysDown array, indexed by scancode
// The longest wait for an event on each pass, also given to ImGui as each frame's time, however
// long the pass took.
constexpr Uint32 kIdleWaitMs = 15;

void MapKeys(ImGuiIO& io) {
  io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
  io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
  io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
  // Home and End are mapped as well, for moving inside the text field.
  io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
  io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
  io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
  io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
  io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
  io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
  io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
}

// One ImGui context for the life of one question.
class PromptContext {
 public:
  // The new context is made current at once and stays current until destruction, so every ImGui
  // call in AskTextInWindow goes to it.
  PromptContext() : previous_(ImGui::GetCurrentContext()), context_(ImGui::CreateContext()) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    MapKeys(io);
    ImGui::StyleColorsDark();
  }
  ~PromptContext() {
    // The texture goes before its context, and the previous context comes back last, so the game's
    // ImGui state resumes as it was.
    font_.Release();
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(previous_);
  }
  PromptContext(const PromptContext&) = delete;
  PromptContext& operator=(const PromptContext&) = delete;

  bool EnsureFont(SDL_Renderer* renderer) { return font_.EnsureFor(renderer); }

 private:
  ImGuiContext* previous_;
  ImGuiContext* context_;
  ImGuiFontTexture font_;
};

}  // namespace

std::optional<std::string> AskTextInWindow(SdlContext& context, const std::string& title,
                                           const std::string& prompt) {
  SDL_Renderer* renderer = context.Renderer;
  // Without a renderer, the question is never shown and no answer is returned.
  if (renderer == nullptr) return std::nullopt;
  PromptContext scope;
  if (!scope.EnsureFont(renderer)) return std::nullopt;
  ImGuiIO& io = ImGui::GetIO();
  // One byte beyond kMaxPromptText holds ImGui's terminating NUL; the zero fill starts the field
  // empty.
  std::array<char, kMaxPromptText + 1> text{};
  // An empty outer optional means no decision yet and keeps the loop going; an empty inner one
  // means the question was cancelled.
  std::optional<std::optional<std::string>> answer;
  bool quit = false;
  bool firstFrame = true;
  // The field takes the keyboard focus a frame after asking for it; what
  // is typed meanwhile waits in the event queue.
  int framesBeforeInput = 2;
  // ImGui 1.86 samples keys once per frame: a key pressed and released
  // between two frames is released only after the frame that saw it.
  std::array<bool, kKeyCount> pressedThisFrame{};
  std::array<bool, kKeyCount> releaseAfterFrame{};
  // The pointer is shown while asking and set back from CursorVisible afterwards.
  SDL_ShowCursor(SDL_ENABLE);
  while (!answer) {
    // The sizes are read again on each pass, so a resized window still maps the mouse correctly.
    const int surfaceW = context.SurfaceWidth, surfaceH = context.SurfaceHeight;
    int outputW = surfaceW, outputH = surfaceH;
    SDL_GetRendererOutputSize(renderer, &outputW, &outputH);
    int windowW = outputW, windowH = outputH;
    if (context.Window != nullptr) SDL_GetWindowSize(context.Window, &windowW, &windowH);
    SDL_Event event;
    bool any = false;
    // The first two passes read no events, so the field holds the focus before any typed key is
    // handled.
    if (framesBeforeInput > 0)
      --framesBeforeInput;
    else
      any = SDL_WaitEventTimeout(&event, kIdleWaitMs) != 0;
    while (any) {
      switch (event.type) {
        case SDL_QUIT:
          quit = true;
          break;
        case SDL_WINDOWEVENT:
          // Closing the window counts as quitting, the same as SDL_QUIT.
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (event.key.keysym.scancode >= 0 && event.key.keysym.scancode < kKeyCount) {
            const int key = event.key.keysym.scancode;
            if (event.type == SDL_KEYDOWN) {
              io.KeysDown[key] = true;
              pressedThisFrame[key] = true;
            } else if (pressedThisFrame[key]) {
              releaseAfterFrame[key] = true;
            } else {
              io.KeysDown[key] = false;
            }
          }
          break;
        case SDL_TEXTINPUT:
          io.AddInputCharactersUTF8(event.text.text);
          break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          const bool motion = event.type == SDL_MOUSEMOTION;
          // The pointer is converted from window pixels into the surface pixels ImGui lays the box
          // out in; only the left button is passed on.
          const SurfacePoint point =
              WindowToSurface(motion ? event.motion.x : event.button.x, motion ? event.motion.y : event.button.y,
                              windowW, windowH, surfaceW, surfaceH);
          io.MousePos = ImVec2(static_cast<float>(point.X), static_cast<float>(point.Y));
          if (!motion && event.button.button == SDL_BUTTON_LEFT) io.MouseDown[0] = event.type == SDL_MOUSEBUTTONDOWN;
          break;
        }
        default:
          break;
      }
      any = SDL_PollEvent(&event) != 0;
    }
    // After a quit, no further frame is built.
    if (quit) break;

    io.DisplaySize = ImVec2(static_cast<float>(surfaceW), static_cast<float>(surfaceH));
    io.DeltaTime = kIdleWaitMs / 1000.0f;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(surfaceW * 0.5f, surfaceH * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // The width is 60 percent of the surface (384 pixels for 640); a height of 0 lets ImGui fit
    // the height to the content.
    ImGui::SetNextWindowSize(ImVec2(surfaceW * 0.6f, 0.0f), ImGuiCond_Always);
    ImGui::Begin((title + "##prompt").c_str(), nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoSavedSettings);
    ImGui::TextWrapped("%s", prompt.c_str());
    // Focus is asked for only once, so clicking elsewhere later is not undone.
    if (firstFrame) ImGui::SetKeyboardFocusHere();
    firstFrame = false;
    ImGui::SetNextItemWidth(-1.0f);
    const bool entered = ImGui::InputText("##text", text.data(), text.size(), ImGuiInputTextFlags_EnterReturnsTrue);
    const bool ok = ImGui::Button("OK", ImVec2(80, 0));
    ImGui::SameLine();
    const bool cancel = ImGui::Button("Cancel", ImVec2(80, 0));
    ImGui::End();
    // strnlen stops at the buffer's end even if no NUL is found.
    if (entered || ok) answer = std::string(text.data(), strnlen(text.data(), text.size()));
    // Set after the OK branch, so Cancel or Escape in the same frame as OK or Return wins.
    if (cancel || ImGui::IsKeyPressed(io.KeyMap[ImGuiKey_Escape], false)) answer = std::optional<std::string>();
    ImGui::Render();
    // After Render, the held-back releases take effect and the marks for the next pass start over.
    for (int key = 0; key < kKeyCount; ++key) {
      if (releaseAfterFrame[key]) io.KeysDown[key] = false;
      releaseAfterFrame[key] = pressedThisFrame[key] = false;
    }

    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // The game redraws its last picture and reports where it went; with no callback or a zero
    // width, the box is scaled into the whole output.
    const ScreenRect picture = context.DrawLastPicture ? context.DrawLastPicture() : ScreenRect{};
    RenderImGuiDrawData(renderer, ImGui::GetDrawData(), picture.W > 0 ? picture : ScreenRect{0, 0, outputW, outputH},
                        surfaceW, surfaceH);
    SDL_RenderPresent(renderer);
  }
  SDL_ShowCursor(context.CursorVisible ? SDL_ENABLE : SDL_DISABLE);
  // The consumed close request is pushed again so that the main loop still sees it.
  if (quit) {
    SDL_Event again{};
    again.type = SDL_QUIT;
    SDL_PushEvent(&again);
    return std::nullopt;
  }
  return *answer;
}

}  // namespace vantorix
