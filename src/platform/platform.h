#pragma once
// Everything the game needs from the machine, as one bundle of narrow
// interfaces.  The real program gets the SDL implementation; tests build
// their own from fakes.

#include <memory>

#include "platform/clock.h"
#include "platform/control_panels.h"
#include "platform/dialogs.h"
#include "platform/display.h"
#include "platform/event_loop.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/sound.h"

namespace vantorix {

struct Platform {
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Display> display;
  std::unique_ptr<EventLoop> loop;
  std::unique_ptr<InputDevice> input;
  std::unique_ptr<SoundDevice> sound;
  std::unique_ptr<MusicPlayer> music;
  std::unique_ptr<Dialogs> dialogs;
  std::unique_ptr<ControlPanels> panels;
};

}  // namespace vantorix
