#include "shell/autopilot.h"

#include "shell/benchmark_mode.h"
#include "shell/form.h"

namespace vantorix {

void AutopilotInput::Update() {
  // The screen size only places the pointer; the states do not depend on it.
  const ScriptedControls c = BenchmarkScript(step_++, 640, 480);
  current_ = InputStates{c.Up, c.Down, c.Left, c.Right, c.Fire};
}

void SteerAutopilot(TForm1& form, const AutopilotInput& input) {
  const ScriptedControls c = BenchmarkScript(input.Step(), form.ScreenWidth, form.ScreenHeight);
  form.DXDrawMouseMove(c.PointerX, c.PointerY);
  if (form.Eliminated) form.ReEnter();
}

}  // namespace vantorix
