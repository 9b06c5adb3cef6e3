/*
 * Shows queued game messages one at a time as a centred, auto-sized ImGui window in a context of
 * its own. Open queues text, and HandleEvent feeds keys and mouse into that context and tells the
 * caller which events the box kept. Each Draw runs frames through RunFrame: BuildBox lays out the
 * front message and pops it when it is closed, then ApplyDeferredReleases clears presses the frame
 * has now seen. Draw, HandleEvent and ResetInput make the box's context current themselves.
 * RunFrame, BuildBox and ApplyDeferredReleases work on whatever context is current, so they run
 * only from Draw.
 */
#include "platform/sdl/imgui_message_box.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "platform/sdl/imgui_sdl_draw.h"

namespace vantorix {

namespace {

// SDL scancodes index the key arrays directly; the assert proves that every scancode SDL can
// report fits, so the range checks in HandleEvent only guard values outside SDL's own range.
constexpr int kKeyCount = 512;  // ImGui 1.86's KeysDown array, indexed by scancode
static_assert(SDL_NUM_SCANCODES <= kKeyCount);

// Maps SDL's left, right and middle buttons to ImGui's MouseDown slots 0, 1 and 2; any other
// button gives -1, which HandleEvent ignores.
int ButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

ImGuiMessageBox::ImGuiMessageBox()
    : keyPressedSinceFrame_(kKeyCount, false),
      keyReleaseDeferred_(kKeyCount, false),
      keySwallowed_(kKeyCount, false) {
  // The caller's current context is put back at the end, so building the box leaves whatever
  // context was active unchanged.
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the box is worth remembering
  io.LogFilename = nullptr;
  io.BackendPlatformName = "vantorix_sdl";
  io.BackendRendererName = "vantorix_sdl_renderer";
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  // The key map points ImGui's keys at SDL scancodes, the same indices HandleEvent writes into
  // KeysDown, so BuildBox's IsKeyPressed finds Return, keypad Enter and Escape.
  io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
  io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
  io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
  io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
  io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
  io.KeyMap[ImGuiKey_Space] = SDL_SCANCODE_SPACE;
  io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
  io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
  io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
  io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
  io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
  ImGui::StyleColorsDark();
  ImGui::SetCurrentContext(previous);
}

ImGuiMessageBox::~ImGuiMessageBox() {
  // The font texture is an SDL object, not ImGui's, so it is destroyed on its own before the
  // context goes.
  ReleaseRendererResources();
  ImGui::DestroyContext(context_);
}

void ImGuiMessageBox::ReleaseRendererResources() { font_.Release(); }

void ImGuiMessageBox::Open(const std::string& text) {
  // A message already waiting is not shown twice (a held F1, an error
  // raised at every tick), and a flood of different ones stops growing.
  constexpr size_t kMaxWaiting = 16;
  // The duplicate test covers the message on screen as well as those waiting; with 16 waiting, a
  // 17th distinct text is dropped.
  if (std::find(queue_.begin(), queue_.end(), text) != queue_.end() || queue_.size() >= kMaxWaiting)
    return;
  // Only a message opening an empty queue resets input, so presses from before the box opened
  // cannot act on it; the zero size keeps OverBox false and LastBoxRect empty until the first draw
  // measures the box.
  if (queue_.empty()) {
    ResetInput();
    firstFrameOfMessage_ = true;
    boxW_ = boxH_ = 0;
  }
  queue_.push_back(text);
}

std::vector<std::string> ImGuiMessageBox::CurrentLines() const {
  std::vector<std::string> lines;
  if (queue_.empty()) return lines;
  const std::string& text = queue_.front();
  std::string line;
  // For example, "a\r\nb\n" gives "a", "b" and a final empty line, and an empty text gives one
  // empty line.
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // A "\r\n" pair counts as one break, not two.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  lines.push_back(line);
  return lines;
}

void ImGuiMessageBox::ResetInput() {
  // The box's context is made current because io.KeysDown and io.MouseDown belong to it.
  ImGuiContextScope scope(context_);
  ImGuiIO& io = ImGui::GetIO();
  std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
  std::fill(std::begin(io.MouseDown), std::end(io.MouseDown), false);
  std::fill(keyPressedSinceFrame_.begin(), keyPressedSinceFrame_.end(), false);
  std::fill(keyReleaseDeferred_.begin(), keyReleaseDeferred_.end(), false);
  std::fill(std::begin(buttonPressedSinceFrame_), std::end(buttonPressedSinceFrame_), false);
  std::fill(std::begin(buttonReleaseDeferred_), std::end(buttonReleaseDeferred_), false);
}

bool ImGuiMessageBox::ClosesBox(SDL_Scancode scancode) {
  return scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER ||
         scancode == SDL_SCANCODE_ESCAPE;
}

ScreenRect ImGuiMessageBox::LastBoxRect() const {
  // The float rectangle from the last BuildBox is truncated toward zero to whole pixels.
  return {static_cast<int>(boxX_), static_cast<int>(boxY_), static_cast<int>(boxW_),
          static_cast<int>(boxH_)};
}

bool ImGuiMessageBox::OverBox(SurfacePoint point) const {
  // Half-open test: a box at x 100 with width 50 covers x 100 through 149.
  return boxW_ > 0 && boxH_ > 0 && point.X >= boxX_ && point.X < boxX_ + boxW_ &&
         point.Y >= boxY_ && point.Y < boxY_ + boxH_;
}

bool ImGuiMessageBox::HandleEvent(const SDL_Event& event, SurfacePoint mouse) {
  ImGuiContextScope scope(context_);
  ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_KEYDOWN: {
      const int key = event.key.keysym.scancode;
      // With no box open, a key press is not recorded at all, so only the game sees it.
      if (key < 0 || key >= kKeyCount || !IsOpen()) return false;
      io.KeysDown[key] = true;
      // A new press cancels any release still waiting, so a quick press, release and press stays
      // down.
      keyPressedSinceFrame_[key] = true;
      keyReleaseDeferred_[key] = false;
      // Return, keypad Enter and Escape are kept from the game and marked so that their release is
      // kept too.
      if (ClosesBox(event.key.keysym.scancode)) {
        keySwallowed_[key] = true;
        return true;
      }
      return false;
    }
    case SDL_KEYUP: {
      const int key = event.key.keysym.scancode;
      // Releases are handled even with the box closed, so the key that closed it still has its
      // release swallowed once.
      if (key < 0 || key >= kKeyCount) return false;
      // A release in the same gap between frames as its press waits, so the next frame still sees
      // the key down and IsKeyPressed fires.
      if (keyPressedSinceFrame_[key])
        keyReleaseDeferred_[key] = true;
      else
        io.KeysDown[key] = false;
      if (keySwallowed_[key]) {
        keySwallowed_[key] = false;
        return true;
      }
      return false;
    }
    case SDL_MOUSEMOTION:
      // The pointer is tracked even while no box is open, so hovering is right as soon as one
      // opens.
      io.MousePos = ImVec2(static_cast<float>(mouse.X), static_cast<float>(mouse.Y));
      return false;
    case SDL_MOUSEBUTTONDOWN: {
      const int button = ButtonIndex(event.button.button);
      io.MousePos = ImVec2(static_cast<float>(mouse.X), static_cast<float>(mouse.Y));
      if (button < 0 || !IsOpen()) return false;
      io.MouseDown[button] = true;
      buttonPressedSinceFrame_[button] = true;
      buttonReleaseDeferred_[button] = false;
      // Only presses inside the last drawn box are taken from the game; presses outside still
      // reach ImGui and go to the game as well.
      if (OverBox(mouse)) {
        buttonSwallowed_[button] = true;
        return true;
      }
      return false;
    }
    case SDL_MOUSEBUTTONUP: {
      const int button = ButtonIndex(event.button.button);
      io.MousePos = ImVec2(static_cast<float>(mouse.X), static_cast<float>(mouse.Y));
      if (button < 0) return false;
      // Same deferral as for keys: a button released before any frame saw it stays down for one
      // frame.
      if (buttonPressedSinceFrame_[button])
        buttonReleaseDeferred_[button] = true;
      else
        io.MouseDown[button] = false;
      if (buttonSwallowed_[button]) {
        buttonSwallowed_[button] = false;
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

// Runs after each frame's Render, when that frame has seen every press since the last one:
// deferred releases take effect and the since-frame marks start over.
void ImGuiMessageBox::ApplyDeferredReleases() {
  ImGuiIO& io = ImGui::GetIO();
  for (int key = 0; key < kKeyCount; ++key) {
    if (keyReleaseDeferred_[key]) io.KeysDown[key] = false;
    keyReleaseDeferred_[key] = false;
    keyPressedSinceFrame_[key] = false;
  }
  for (int button = 0; button < 3; ++button) {
    if (buttonReleaseDeferred_[button]) io.MouseDown[button] = false;
    buttonReleaseDeferred_[button] = false;
    buttonPressedSinceFrame_[button] = false;
  }
}

void ImGuiMessageBox::BuildBox(int surfaceWidth, int surfaceHeight) {
  if (queue_.empty()) return;
  // Every message is a window of its own, so its size fits its own lines.
  const std::string title = "Vantorix##message" + std::to_string(messageSerial_);
  // The 0.5, 0.5 pivot puts the window's centre, not its corner, at the surface centre, on every
  // frame.
  ImGui::SetNextWindowPos(ImVec2(surfaceWidth * 0.5f, surfaceHeight * 0.5f), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
  bool close = false;
  if (ImGui::Begin(title.c_str(), nullptr, flags)) {
    for (const std::string& line : CurrentLines()) ImGui::TextUnformatted(line.c_str());
    ImGui::Spacing();
    constexpr float kButtonWidth = 80.0f;
    const float available = ImGui::GetContentRegionAvail().x;
    // Centres the button: with 300 pixels available, the cursor moves (300 - 80) / 2 = 110 right;
    // when the box is narrower than 80, it stays left.
    if (available > kButtonWidth) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (available - kButtonWidth) * 0.5f);
    close = ImGui::Button("OK", ImVec2(kButtonWidth, 0.0f));
    const ImVec2 position = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    // Kept for OverBox and LastBoxRect; these are surface pixels because DisplaySize is the
    // surface size.
    boxX_ = position.x;
    boxY_ = position.y;
    boxW_ = size.x;
    boxH_ = size.y;
  }
  ImGui::End();
  const ImGuiIO& io = ImGui::GetIO();
  // The keys are checked after End, so they close the box even when Begin returned false; with
  // repeat off, a held key closes one message per press.
  close = close || ImGui::IsKeyPressed(io.KeyMap[ImGuiKey_Enter], false) ||
          ImGui::IsKeyPressed(io.KeyMap[ImGuiKey_KeyPadEnter], false) ||
          ImGui::IsKeyPressed(io.KeyMap[ImGuiKey_Escape], false);
  if (close) {
    // Advancing the serial and setting firstFrameOfMessage_ give the next message a fresh window
    // and its unseen measuring frame in Draw.
    queue_.pop_front();
    ++messageSerial_;
    firstFrameOfMessage_ = true;
  }
}

void ImGuiMessageBox::RunFrame(int surfaceWidth, int surfaceHeight, float deltaSeconds,
                               bool systemCursorVisible) {
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(surfaceWidth), static_cast<float>(surfaceHeight));
  // ImGui requires a positive DeltaTime; the zero passed for later frames in Draw becomes 0.0001
  // s.
  io.DeltaTime = std::max(deltaSeconds, 1.0f / 10000.0f);
  // When the system pointer is hidden, ImGui draws its own cursor so the box can still be clicked.
  io.MouseDrawCursor = !systemCursorVisible;
  ImGui::NewFrame();
  BuildBox(surfaceWidth, surfaceHeight);
  ImGui::Render();
  // Only after Render, so this frame has counted the presses before their releases land.
  ApplyDeferredReleases();
}

void ImGuiMessageBox::Draw(SDL_Renderer* renderer, ScreenRect destination, int surfaceWidth,
                           int surfaceHeight, bool systemCursorVisible) {
  // When there is nothing to show, no frame runs, so no input is consumed and the timer does not
  // move.
  if (!IsOpen() || renderer == nullptr || surfaceWidth <= 0 || surfaceHeight <= 0) return;
  ImGuiContextScope scope(context_);
  // A changed renderer gets a new texture; if none can be made, the box is not drawn but its
  // message stays queued.
  if (!font_.EnsureFor(renderer)) return;
  const uint64_t now = SDL_GetPerformanceCounter();
  float delta = 1.0f / 60.0f;
  // With a frequency of 1,000,000 and counters 16,667 apart, delta is about 0.0167 s; the first
  // draw assumes 1/60 s.
  if (lastFrameCounter_ != 0)
    delta = static_cast<float>(static_cast<double>(now - lastFrameCounter_) /
                               static_cast<double>(SDL_GetPerformanceFrequency()));
  lastFrameCounter_ = now;

  // A new auto-sized window only measures itself in its first frame and
  // shows nothing; run that frame unseen so the box appears at once.  A
  // key may close a message in that frame and bring the next one, hence
  // the small loop.
  for (int guard = 0; guard < 4 && IsOpen() && firstFrameOfMessage_; ++guard) {
    firstFrameOfMessage_ = false;
    RunFrame(surfaceWidth, surfaceHeight, delta, systemCursorVisible);
    // Only the first frame run in this call gets the measured time; later ones, the visible one
    // included, get zero, which RunFrame raises to its minimum.
    delta = 0.0f;
  }
  // A key in the unseen frame may have closed the last message.
  if (!IsOpen()) return;
  RunFrame(surfaceWidth, surfaceHeight, delta, systemCursorVisible);
  // The draw data is scaled into the same destination rectangle as the game picture.
  RenderImGuiDrawData(renderer, ImGui::GetDrawData(), destination, surfaceWidth, surfaceHeight);
}

}  // namespace vantorix
