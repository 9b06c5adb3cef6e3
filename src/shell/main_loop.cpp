#include <exception>

#include "shell/autopilot.h"
#include "shell/form.h"

namespace vantorix {

void TForm1::AppIdle(bool& done) {
  // Never let the event loop sleep: pending events run first, then the
  // next tick.
  done = false;
  // Nothing may run before the first activation has loaded the game.
  if (!Activated) return;
  try {
    // What the network brought is handed over here, between frames.
    if (P.session) P.session->Poll();
    const auto move_count = Clock.Tick(P.clock->Milliseconds());
    if (!move_count) return;
    // Three separate tests: a routine that switches to a screen tested
    // after its own hands over within the same tick.
    if (Screen == scIntro) IntroFrame(*move_count);
    if (Screen == scMenu) MenuFrame(*move_count);
    if (Screen == scGame && Autopilot != nullptr) SteerAutopilot(*this, *Autopilot);
    if (Screen == scGame) GameFrame(*move_count);
    // What the frame sent leaves now, not after the wait for the next
    // frame: the others can show this frame's position in their next one.
    if (P.session) P.session->Poll();
  } catch (const std::exception&) {
    FatalError("MAIN GAME LOOP --> Exception");
  }
}

}  // namespace vantorix
