#pragma once
// Held-input states for driving and firing, from the keyboard (the keys of
// the game's key table) and a joystick or game controller.

namespace vantorix {

struct InputStates {
  bool Up = false;
  bool Down = false;
  bool Left = false;
  bool Right = false;
  bool Button1 = false;
};

class InputDevice {
 public:
  virtual ~InputDevice() = default;
  // Reads the devices now; states stay as read until the next Update.
  // Reads nothing (all released) while the window lacks focus.
  virtual void Update() = 0;
  virtual InputStates States() const = 0;
};

}  // namespace vantorix
