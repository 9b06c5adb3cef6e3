#pragma once
// The local tank on autopilot (--autopilot): it drives, turns, backs up and
// fires in bursts by the same looping script the benchmark uses, the
// pointer circling it, so one person can watch several games play each
// other, and tests can see tanks move and shoot.

#include "platform/input.h"

namespace vantorix {

class TForm1;

class AutopilotInput final : public InputDevice {
 public:
  // Each Update is one step of the script.
  void Update() override;
  InputStates States() const override { return current_; }
  int Step() const { return step_; }

 private:
  int step_ = 0;
  InputStates current_;
};

// Once per match frame, before it runs: the pointer follows the script and
// a destroyed tank comes straight back.
void SteerAutopilot(TForm1& form, const AutopilotInput& input);

}  // namespace vantorix
