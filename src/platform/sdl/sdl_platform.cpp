/*
 * Builds the SDL platform, handing every SDL part the same SdlContext to share. The clock is the
 * only part made without it.
 */
#include "platform/sdl/sdl_platform.h"

#include <cstdlib>
#include <cstring>

#include "platform/sdl/imgui_control_panels.h"
#include "platform/sdl/sdl_context.h"
#include "platform/sdl/sdl_dialogs.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_event_loop.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_music.h"
#include "platform/sdl/sdl_sound.h"

namespace vantorix {

namespace {

// Only the exact value "1" turns pacing off. Unset, empty or any other value keeps it.
bool UnpacedRequested() {
  const char* value = std::getenv("VANTORIX_UNPACED");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform() {
  auto context = std::make_shared<SdlContext>();
  auto platform = std::make_unique<Platform>();
  platform->clock = std::make_unique<SystemClock>();
  // The pacing choice is read once, when the platform is created.
  platform->display = std::make_unique<SdlDisplay>(context, UnpacedRequested());
  platform->loop = std::make_unique<SdlEventLoop>(context);
  platform->input = std::make_unique<SdlInput>(context);
  platform->sound = std::make_unique<SdlSound>(context);
  platform->music = std::make_unique<SdlMusic>(context);
  platform->dialogs = std::make_unique<SdlDialogs>(context);
  platform->panels = std::make_unique<ImGuiControlPanels>(context);
  return platform;
}

}  // namespace vantorix
