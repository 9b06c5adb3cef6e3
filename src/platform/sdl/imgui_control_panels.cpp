/*
 * Draws the game's menu controls with a private Dear ImGui context that is fed from SDL mouse
 * events. The first BeginPanel of a frame starts an ImGui frame. The widget calls that follow draw
 * into the current panel and report clicks, and Draw ends the frame and renders it. Draw also
 * records the panels it showed, and Captures uses that record to claim mouse positions until the
 * next Draw. HandleEvent runs between frames, so a release that follows a press in the same gap is
 * held back until a frame has seen the press.
 */
#include "platform/sdl/imgui_control_panels.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "platform/sdl/imgui_sdl_draw.h"
#include "platform/sdl/sdl_context.h"

namespace vantorix {
namespace {

// These are the colours of the green-on-black look; ApplyMenuLook gives ImGui's own widgets
// matching shades as floats.
const ImU32 kBlack = IM_COL32(0, 0, 0, 255);
const ImU32 kLime = IM_COL32(0, 255, 0, 255);
const ImU32 kGreen = IM_COL32(0, 128, 0, 255);
const ImU32 kDarkGreen = IM_COL32(0, 64, 0, 255);
const ImU32 kWhite = IM_COL32(255, 255, 255, 255);
const ImU32 kPaleLime = IM_COL32(128, 192, 128, 255);  // an inactive tab's title
// The selected line of a list: red 51, green 102, blue 153.
const ImVec4 kSelection(51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1.0f);
// Text height on the surface; the font is built at twice this and drawn at scale 0.5.
constexpr float kFontPixels = 10.0f;
constexpr float kArrowWidth = 14.0f;
// Height of the tab header strip; the tab panel's frame starts just below it.
constexpr float kTabHeaderHeight = 20.0f;
constexpr float kTabPadding = 6.0f;
constexpr float kTextInset = 3.0f;

ImVec2 TopLeft(ControlRect rect) { return ImVec2(static_cast<float>(rect.X), static_cast<float>(rect.Y)); }
ImVec2 BottomRight(ControlRect rect) {
  return ImVec2(static_cast<float>(rect.X + rect.W), static_cast<float>(rect.Y + rect.H));
}
ImVec2 Size(ControlRect rect) { return ImVec2(static_cast<float>(rect.W), static_cast<float>(rect.H)); }

// Maps SDL buttons to ImGui's MouseDown slots 0 to 2; any other button gives -1, and HandleEvent
// ignores it.
int ButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// An invisible button over `rect`; true when it was clicked.
bool ClickArea(const char* id, ControlRect rect) {
  ImGui::SetCursorScreenPos(TopLeft(rect));
  // Each side is at least one pixel, because ImGui rejects a zero-sized invisible button.
  return ImGui::InvisibleButton(id, ImVec2(std::max(rect.W, 1) * 1.0f, std::max(rect.H, 1) * 1.0f));
}

// A black field in a green frame.
void DrawField(ImDrawList* draw, ControlRect rect) {
  draw->AddRectFilled(TopLeft(rect), BottomRight(rect), kBlack);
  draw->AddRect(TopLeft(rect), BottomRight(rect), kGreen);
}

// Text in a field, vertically centred and clipped to it; with `keepEnd`
// a text too long for the field shows its end, where the caret is.
void DrawFieldText(ImDrawList* draw, ControlRect rect, const std::string& text, ImU32 colour,
                   bool bold, bool caret) {
  // The caret is a bar appended to the text, so the shown text is one character longer while the
  // caret blinks on.
  const std::string shown = caret ? text + "|" : text;
  const ImVec2 size = ImGui::CalcTextSize(shown.c_str());
  const float room = rect.W - 2 * kTextInset;
  float x = rect.X + kTextInset;
  // Overflowing text moves left by the overflow, so its end meets the right inset. Example: W 100
  // gives room 94; a 120-pixel text starts at X - 23 and ends at X + 97.
  if (size.x > room) x -= size.x - room;
  const float y = rect.Y + (rect.H - size.y) * 0.5f;
  // The clip sits one pixel inside the field, so the text never covers the frame.
  draw->PushClipRect(ImVec2(rect.X + 1.0f, rect.Y + 1.0f),
                     ImVec2(rect.X + rect.W - 1.0f, rect.Y + rect.H - 1.0f), true);
  draw->AddText(ImVec2(x, y), colour, shown.c_str());
  if (bold) draw->AddText(ImVec2(x + 1, y), colour, shown.c_str());
  draw->PopClipRect();
}

// The caret blinks twice a second.
bool CaretOn() { return static_cast<int>(ImGui::GetTime() * 2.0) % 2 == 0; }

// Styles whatever ImGui context is current, so the constructor calls it while its own context is
// current.
void ApplyMenuLook() {
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 0;
  style.FrameRounding = 0;
  style.PopupRounding = 0;
  style.ScrollbarRounding = 0;
  style.WindowBorderSize = 0;
  style.FrameBorderSize = 1;
  style.PopupBorderSize = 1;
  style.WindowPadding = ImVec2(0, 0);
  style.FramePadding = ImVec2(4, 4);
  style.ItemSpacing = ImVec2(0, 0);
  ImVec4* colours = style.Colors;
  const ImVec4 black(0, 0, 0, 1), lime(0, 1, 0, 1), green(0, 0.5f, 0, 1), dark(0, 0.25f, 0, 1);
  colours[ImGuiCol_Text] = lime;
  colours[ImGuiCol_WindowBg] = black;
  colours[ImGuiCol_PopupBg] = black;
  colours[ImGuiCol_Border] = green;
  colours[ImGuiCol_FrameBg] = black;
  colours[ImGuiCol_FrameBgHovered] = black;
  colours[ImGuiCol_FrameBgActive] = black;
  colours[ImGuiCol_Button] = dark;
  colours[ImGuiCol_ButtonHovered] = green;
  colours[ImGuiCol_ButtonActive] = green;
  colours[ImGuiCol_Header] = kSelection;
  colours[ImGuiCol_HeaderHovered] = kSelection;
  colours[ImGuiCol_HeaderActive] = kSelection;
  colours[ImGuiCol_ScrollbarBg] = black;
  colours[ImGuiCol_ScrollbarGrab] = green;
}

}  // namespace

// The previously current ImGui context is saved here and restored at the end. Everything in
// between (io settings, font and style) lands on the new context, and other ImGui users keep
// theirs.
ImGuiControlPanels::ImGuiControlPanels(std::shared_ptr<SdlContext> context) : sdl_(std::move(context)) {
  sdl_->Panels = this;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.BackendPlatformName = "vantorix_sdl";
  io.BackendRendererName = "vantorix_sdl_renderer";
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  io.MouseDrawCursor = false;  // the menu shows the system's pointer
  // The pages' small print needs a font about 10 surface pixels high.  The
  // window shows the surface at twice its size or more, so the font is
  // made at twice that size and drawn at half: crisp on screen.
  ImFontConfig font;
  // A 20-pixel font at global scale 0.5 gives 10-pixel text on the surface.
  font.SizePixels = 2 * kFontPixels;
  io.Fonts->AddFontDefault(&font);
  io.FontGlobalScale = 0.5f;
  ApplyMenuLook();
  ImGui::SetCurrentContext(previous);
}

ImGuiControlPanels::~ImGuiControlPanels() {
  // Clears the registration only if it still points here, leaving any newer registration alone.
  if (sdl_->Panels == this) sdl_->Panels = nullptr;
  ReleaseRendererResources();
  ImGui::DestroyContext(context_);
}

void ImGuiControlPanels::ReleaseRendererResources() { font_.Release(); }

// Switches to the controls' context on every call, but starts an ImGui frame only once between
// Draws. The display size is the surface size given to the last Draw.
void ImGuiControlPanels::EnsureFrame() {
  ImGui::SetCurrentContext(context_);
  if (inFrame_) return;
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(surfaceWidth_), static_cast<float>(surfaceHeight_));
  const uint64_t now = SDL_GetPerformanceCounter();
  // With no earlier reading the step is 1/60 s. After that it is the real time between frame
  // starts, floored at 0.1 ms because ImGui needs a positive step.
  float delta = 1.0f / 60.0f;
  if (lastFrameCounter_ != 0)
    delta = static_cast<float>(static_cast<double>(now - lastFrameCounter_) /
                               static_cast<double>(SDL_GetPerformanceFrequency()));
  lastFrameCounter_ = now;
  io.DeltaTime = std::max(delta, 1.0f / 10000.0f);
  // The font atlas must be built before the first frame, texture or not.
  if (!io.Fonts->IsBuilt()) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  }
  ImGui::NewFrame();
  inFrame_ = true;
  declaredPanels_.clear();
}

// Declarations leave the controls' context current: they come in a row from
// the game's one thread, and Draw puts the previous context back.
void ImGuiControlPanels::BeginPanel(const std::string& id, ControlRect rect, bool framed) {
  EnsureFrame();
  // Recorded so that, after Draw, Captures sends clicks over this panel to the controls.
  declaredPanels_.push_back(rect);
  ImGui::SetNextWindowPos(TopLeft(rect), ImGuiCond_Always);
  ImGui::SetNextWindowSize(Size(rect), ImGuiCond_Always);
  // The border size is pushed only around Begin, which reads it, so later windows keep the style's
  // value.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, framed ? 1.0f : 0.0f);
  const ImGuiWindowFlags flags =
      ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
      ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBringToFrontOnFocus |
      ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse;
  ImGui::Begin(id.c_str(), nullptr, flags);
  ImGui::PopStyleVar();
  // Declared later means drawn on top, whatever was clicked last.
  ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
}

void ImGuiControlPanels::EndPanel() {
  if (inFrame_) ImGui::End();
}

void ImGuiControlPanels::Frame(ControlRect rect) {
  // Each widget call returns at once with its no-input value when no panel has started a frame.
  if (!inFrame_) return;
  ImGui::GetWindowDrawList()->AddRect(TopLeft(rect), BottomRight(rect), kGreen);
}

void ImGuiControlPanels::Label(ControlRect rect, const std::string& text, LabelStyle style) {
  if (!inFrame_) return;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float wrap = static_cast<float>(rect.W);
  draw->AddText(ImGui::GetFont(), ImGui::GetFontSize(), TopLeft(rect), kLime, text.c_str(), nullptr, wrap);
  if (style == LabelStyle::Bold) {
    draw->AddText(ImGui::GetFont(), ImGui::GetFontSize(), ImVec2(rect.X + 1.0f, rect.Y * 1.0f), kLime,
                  text.c_str(), nullptr, wrap);
  }
}

bool ImGuiControlPanels::EditLine(const std::string& id, ControlRect rect, const std::string& text,
                                  bool focused, EditStyle style) {
  if (!inFrame_) return false;
  // True only on the frame in which ImGui reports a click on the field.
  const bool clicked = ClickArea(id.c_str(), rect);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  DrawField(draw, rect);
  const bool white = style == EditStyle::WhiteBold;
  DrawFieldText(draw, rect, text, white ? kWhite : kLime, white, focused && CaretOn());
  return clicked;
}

SpinInput ImGuiControlPanels::SpinEdit(const std::string& id, ControlRect rect,
                                       const std::string& text, bool focused) {
  SpinInput input;
  if (!inFrame_) return input;
  // The field is the rect minus a 14-pixel arrow column. The up arrow takes the upper half,
  // rounded down, and the down arrow takes the rest; for example, H 21 gives 10 and 11.
  const int arrow = static_cast<int>(kArrowWidth);
  const ControlRect field{rect.X, rect.Y, rect.W - arrow, rect.H};
  const ControlRect up{rect.X + rect.W - arrow, rect.Y, arrow, rect.H / 2};
  const ControlRect down{up.X, rect.Y + up.H, arrow, rect.H - up.H};
  ImGui::PushID(id.c_str());
  input.Clicked = ClickArea("field", field);
  // Asked right after the field's button, so it tests the field alone and not the arrows.
  const bool wheelOver = ImGui::IsItemHovered();
  if (ClickArea("up", up)) ++input.Steps;
  if (ClickArea("down", down)) --input.Steps;
  ImGui::PopID();
  const float wheel = ImGui::GetIO().MouseWheel;
  // Any wheel movement over the field counts as one step in its direction, however far the wheel
  // turned.
  if (wheelOver && wheel != 0) input.Steps += wheel > 0 ? 1 : -1;

  ImDrawList* draw = ImGui::GetWindowDrawList();
  DrawField(draw, rect);
  DrawFieldText(draw, field, text, kLime, false, focused && CaretOn());
  for (const ControlRect& button : {up, down}) {
    draw->AddRectFilled(TopLeft(button), BottomRight(button), kDarkGreen);
    draw->AddRect(TopLeft(button), BottomRight(button), kGreen);
  }
  const float cx = up.X + up.W * 0.5f;
  draw->AddTriangleFilled(ImVec2(cx, up.Y + 2.0f), ImVec2(cx - 3, up.Y + up.H - 2.0f),
                          ImVec2(cx + 3, up.Y + up.H - 2.0f), kLime);
  draw->AddTriangleFilled(ImVec2(cx, down.Y + down.H - 2.0f), ImVec2(cx - 3, down.Y + 2.0f),
                          ImVec2(cx + 3, down.Y + 2.0f), kLime);
  return input;
}

int ImGuiControlPanels::DropDown(const std::string& id, ControlRect rect,
                                 const std::vector<std::string>& items, int selected) {
  if (!inFrame_) return -1;
  // The result is the index picked this frame, or -1 when nothing was picked.
  int picked = -1;
  // An out-of-range selection shows an empty field instead of indexing past the list.
  const bool valid = selected >= 0 && selected < static_cast<int>(items.size());
  // The ## prefix hides the label and leaves only an ID.
  const std::string label = "##" + id;
  ImGui::SetCursorScreenPos(TopLeft(rect));
  ImGui::SetNextItemWidth(static_cast<float>(rect.W));
  // The vertical padding centres one text line in the rect, and is never negative when the rect is
  // shorter than the font.
  const float padY = std::max(0.0f, (rect.H - ImGui::GetFontSize()) * 0.5f);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(kTextInset, padY));
  if (ImGui::BeginCombo(label.c_str(), valid ? items[selected].c_str() : "", ImGuiComboFlags_HeightLarge)) {
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
      ImGui::PushID(i);
      if (ImGui::Selectable(items[i].c_str(), i == selected)) picked = i;
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  ImGui::PopStyleVar();
  return picked;
}

int ImGuiControlPanels::LineList(const std::string& id, ControlRect rect,
                                 const std::vector<std::string>& items, int highlighted) {
  if (!inFrame_) return -1;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  DrawField(draw, rect);
  const float lineHeight = ImGui::GetTextLineHeight() + 2.0f;
  int clicked = -1;
  ImGui::PushID(id.c_str());
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const ControlRect line{rect.X + 1, rect.Y + 1 + static_cast<int>(i * lineHeight), rect.W - 2,
                           static_cast<int>(lineHeight)};
    // Only lines that fit whole are drawn or clickable, and the list does not scroll. Example:
    // 12-pixel lines in a 50-pixel list start at Y+1, Y+13, Y+25 and Y+37; the fifth would end at
    // Y+61, which stops the loop.
    if (line.Y + line.H > rect.Y + rect.H) break;
    ImGui::PushID(i);
    if (ClickArea("line", line)) clicked = i;
    ImGui::PopID();
    // The highlight goes under the text, and the text turns white on it.
    if (i == highlighted)
      draw->AddRectFilled(TopLeft(line), BottomRight(line), ImGui::ColorConvertFloat4ToU32(kSelection));
    draw->AddText(ImVec2(line.X + kTextInset, line.Y + 1.0f), i == highlighted ? kWhite : kLime,
                  items[i].c_str());
  }
  ImGui::PopID();
  return clicked;
}

int ImGuiControlPanels::TabHeaders(const std::string& id, ControlRect rect,
                                   const std::vector<std::string>& tabs, int active) {
  if (!inFrame_) return -1;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float headerBottom = rect.Y + kTabHeaderHeight;
  draw->AddRect(ImVec2(rect.X * 1.0f, headerBottom), BottomRight(rect), kGreen);
  int clicked = -1;
  float x = static_cast<float>(rect.X);
  ImGui::PushID(id.c_str());
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
    // Each header is its title's width plus 6 pixels on each side, and the next header starts
    // where this one ends.
    const float width = ImGui::CalcTextSize(tabs[i].c_str()).x + 2 * kTabPadding;
    const ControlRect header{static_cast<int>(x), rect.Y, static_cast<int>(width),
                             static_cast<int>(kTabHeaderHeight)};
    ImGui::PushID(i);
    if (ClickArea("tab", header)) clicked = i;
    ImGui::PopID();
    const bool on = i == active;
    draw->AddRectFilled(TopLeft(header), BottomRight(header), on ? kBlack : kDarkGreen);
    draw->AddRect(TopLeft(header), BottomRight(header), kGreen);
    // The active tab opens into its panel.
    if (on) draw->AddLine(ImVec2(x + 1, headerBottom), ImVec2(x + width - 1, headerBottom), kBlack);
    draw->AddText(ImVec2(x + kTabPadding, rect.Y + 4.0f), on ? kLime : kPaleLime, tabs[i].c_str());
    x += width;
  }
  ImGui::PopID();
  return clicked;
}

// Uses the panels shown by the last Draw, because events arrive between frames, before the current
// frame's panels are declared.
bool ImGuiControlPanels::Captures(int x, int y) const {
  if (popupShown_) return true;  // a click anywhere closes the open list
  for (const ControlRect& panel : shownPanels_) {
    if (panel.Contains(x, y)) return true;
  }
  return false;
}

void ImGuiControlPanels::HandleEvent(const SDL_Event& event, SurfacePoint mouse) {
  ImGuiContextScope scope(context_);
  ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEMOTION:
      io.MousePos = ImVec2(static_cast<float>(mouse.X), static_cast<float>(mouse.Y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      io.MousePos = ImVec2(static_cast<float>(mouse.X), static_cast<float>(mouse.Y));
      const int button = ButtonIndex(event.button.button);
      if (button < 0) break;
      // A release that arrives before the Draw following its press is deferred. If both the press
      // and the release landed before a frame, ImGui would never see the button down and the click
      // would be lost.
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        io.MouseDown[button] = true;
        pressedSinceFrame_[button] = true;
        releaseDeferred_[button] = false;
      } else if (pressedSinceFrame_[button]) {
        releaseDeferred_[button] = true;
      } else {
        io.MouseDown[button] = false;
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      io.MouseWheel += static_cast<float>(event.wheel.y);
      break;
    default:
      break;
  }
}

void ImGuiControlPanels::Draw(SDL_Renderer* renderer, ScreenRect destination, int surfaceWidth,
                              int surfaceHeight) {
  // These are kept even when nothing is drawn, because the next EnsureFrame uses them as ImGui's
  // display size.
  surfaceWidth_ = surfaceWidth;
  surfaceHeight_ = surfaceHeight;
  // With no panel declared since the last Draw there is no frame: nothing is shown, and Captures
  // passes every click through.
  if (!inFrame_) {
    shownPanels_.clear();
    popupShown_ = false;
    return;
  }
  ImGuiContextScope scope(context_);
  // Read before Render, while the frame is still open; Captures then swallows every click while a
  // drop-down list is open.
  popupShown_ = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup);
  // The panels were raised in their order as they were declared; an open
  // drop-down list goes above all of them, for drawing and for the mouse.
  for (const ImGuiPopupData& popup : ImGui::GetCurrentContext()->OpenPopupStack) {
    if (popup.Window != nullptr) ImGui::BringWindowToDisplayFront(popup.Window);
  }
  ImGui::Render();
  inFrame_ = false;
  shownPanels_ = declaredPanels_;
  ImGuiIO& io = ImGui::GetIO();
  // Once a frame has seen a press, its deferred release reaches ImGui, and the press flags reset
  // for the next gap between frames.
  for (int button = 0; button < 3; ++button) {
    if (releaseDeferred_[button]) io.MouseDown[button] = false;
    releaseDeferred_[button] = false;
    pressedSinceFrame_[button] = false;
  }
  // The frame is already closed at this point, so a missing renderer or a zero size only skips
  // drawing.
  if (renderer == nullptr || surfaceWidth <= 0 || surfaceHeight <= 0) return;
  if (!font_.EnsureFor(renderer)) return;
  // A frame built before the font texture existed names no texture; every
  // shape ImGui draws samples the font atlas, so they all get it.
  ImDrawData* data = ImGui::GetDrawData();
  for (int n = 0; data != nullptr && n < data->CmdListsCount; ++n) {
    for (ImDrawCmd& command : data->CmdLists[n]->CmdBuffer) {
      if (command.TextureId == nullptr) command.TextureId = static_cast<ImTextureID>(font_.Texture());
    }
  }
  RenderImGuiDrawData(renderer, data, destination, surfaceWidth, surfaceHeight);
}

}  // namespace vantorix
