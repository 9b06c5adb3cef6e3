/*
 * Update rebuilds the held inputs on every call: it clears them, stops there when the window lacks
 * focus, then takes the keyboard's held keys and merges in each open controller and joystick.
 * RefreshDevices runs first so that ReadDevices sees only handles SDL still reports attached.
 * D-pad and hat directions are ORed into the states, so any device holding a direction makes it
 * held.
 */
#include "platform/sdl/sdl_input.h"

#include "platform/sdl/held_input.h"

namespace vantorix {

SdlInput::SdlInput(std::shared_ptr<SdlContext> context) : context_(std::move(context)) {}

// Both maps own their handles, so every device still open is closed here.
SdlInput::~SdlInput() {
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
  for (auto& [id, joystick] : joysticks_) SDL_JoystickClose(joystick);
}

void SdlInput::RefreshDevices() {
  // Sticks plugged in or out while the game runs are picked up here.
  for (auto it = controllers_.begin(); it != controllers_.end();) {
    if (SDL_GameControllerGetAttached(it->second)) {
      ++it;
    } else {
      SDL_GameControllerClose(it->second);
      // erase returns the next element, so the loop advances only in the attached branch.
      it = controllers_.erase(it);
    }
  }
  for (auto it = joysticks_.begin(); it != joysticks_.end();) {
    if (SDL_JoystickGetAttached(it->second)) {
      ++it;
    } else {
      SDL_JoystickClose(it->second);
      it = joysticks_.erase(it);
    }
  }
  const int count = SDL_NumJoysticks();
  for (int index = 0; index < count; ++index) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    // A negative id means SDL could not resolve the index. A device already open under its
    // instance id is skipped, so each stick is opened once however often this runs.
    if (id < 0 || controllers_.contains(id) || joysticks_.contains(id)) continue;
    // A device SDL recognizes as a game controller is opened only as a controller, never also as a
    // joystick. If opening fails, the next refresh tries again.
    if (SDL_IsGameController(index)) {
      if (SDL_GameController* controller = SDL_GameControllerOpen(index)) controllers_[id] = controller;
    } else if (SDL_Joystick* joystick = SDL_JoystickOpen(index)) {
      joysticks_[id] = joystick;
    }
  }
}

void SdlInput::ReadDevices(InputStates& states) {
  for (auto& [id, controller] : controllers_) {
    const bool fire = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_A) != 0;
    AddJoystick(states, SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX),
                SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY), fire);
    states.Up = states.Up || SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_UP);
    states.Down = states.Down || SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    states.Left = states.Left || SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    states.Right = states.Right || SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  }
  for (auto& [id, joystick] : joysticks_) {
    // Plain joysticks have no roles, so axes 0 and 1 and button 0 serve, and a missing axis or
    // button reads as 0 or released.
    const int axisX = SDL_JoystickNumAxes(joystick) > 0 ? SDL_JoystickGetAxis(joystick, 0) : 0;
    const int axisY = SDL_JoystickNumAxes(joystick) > 1 ? SDL_JoystickGetAxis(joystick, 1) : 0;
    const bool fire = SDL_JoystickNumButtons(joystick) > 0 && SDL_JoystickGetButton(joystick, 0) != 0;
    AddJoystick(states, axisX, axisY, fire);
    if (SDL_JoystickNumHats(joystick) > 0) {
      const Uint8 hat = SDL_JoystickGetHat(joystick, 0);
      states.Up = states.Up || (hat & SDL_HAT_UP) != 0;
      states.Down = states.Down || (hat & SDL_HAT_DOWN) != 0;
      states.Left = states.Left || (hat & SDL_HAT_LEFT) != 0;
      states.Right = states.Right || (hat & SDL_HAT_RIGHT) != 0;
    }
  }
}

void SdlInput::Update() {
  states_ = InputStates{};
  // Without focus every input reads as released, and devices are not refreshed either.
  if (!context_->HasFocus()) return;
  int count = 0;
  const Uint8* keyState = SDL_GetKeyboardState(&count);
  states_ = KeyboardHeldStates(keyState, count);
  RefreshDevices();
  ReadDevices(states_);
}

}  // namespace vantorix
