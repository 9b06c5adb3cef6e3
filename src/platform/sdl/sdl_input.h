#pragma once
// Held driving and firing inputs from the keyboard and every attached
// joystick or game controller, read once per call of Update.

#include <map>
#include <memory>

#include "platform/input.h"
#include "platform/sdl/sdl_context.h"

namespace vantorix {

class SdlInput final : public InputDevice {
 public:
  explicit SdlInput(std::shared_ptr<SdlContext> context);
  ~SdlInput() override;

  void Update() override;
  InputStates States() const override { return states_; }

 private:
  void RefreshDevices();
  void ReadDevices(InputStates& states);

  std::shared_ptr<SdlContext> context_;
  InputStates states_;
  // Open devices by SDL instance id; a device is either a controller
  // (buttons and sticks by role) or a plain joystick (by number).
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  std::map<SDL_JoystickID, SDL_Joystick*> joysticks_;
};

}  // namespace vantorix
