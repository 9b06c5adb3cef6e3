/*
 * Turns SDL keyboard state and joystick axes into held directions and fire. A direction is held
 * when any of its keys is held, and AddJoystick ORs a stick into that result.
 */
#include "platform/sdl/held_input.h"

#include <SDL2/SDL_scancode.h>

#include <initializer_list>

namespace vantorix {

namespace {

bool AnyHeld(const uint8_t* keyState, int count, std::initializer_list<SDL_Scancode> keys) {
  for (SDL_Scancode key : keys)
    if (key < count && keyState[key] != 0) return true;
  return false;
}

constexpr int kAxisRange = 1000;
constexpr int kAxisDeadZone = 50;

}  // namespace

InputStates KeyboardHeldStates(const uint8_t* keyState, int count) {
  InputStates states;
  // A null array gives every input released.
  if (keyState == nullptr) return states;
  states.Up = AnyHeld(keyState, count, {SDL_SCANCODE_K, SDL_SCANCODE_UP, SDL_SCANCODE_KP_8});
  states.Down = AnyHeld(keyState, count, {SDL_SCANCODE_J, SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2});
  states.Left = AnyHeld(keyState, count, {SDL_SCANCODE_H, SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4});
  states.Right = AnyHeld(keyState, count, {SDL_SCANCODE_L, SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6});
  states.Button1 = AnyHeld(keyState, count, {SDL_SCANCODE_Z, SDL_SCANCODE_SPACE});
  return states;
}

int AxisDirection(int value) {
  // Scale onto the +-1000 range: the negative side is one step longer.
  const int scaled = value < 0 ? value * kAxisRange / 32768 : value * kAxisRange / 32767;
  if (scaled > kAxisDeadZone) return 1;
  if (scaled < -kAxisDeadZone) return -1;
  return 0;
}

void AddJoystick(InputStates& states, int axisX, int axisY, bool fire) {
  const int x = AxisDirection(axisX);
  const int y = AxisDirection(axisY);
  // These lines only OR in, so an idle stick never clears a held key.
  states.Left = states.Left || x < 0;
  states.Right = states.Right || x > 0;
  states.Up = states.Up || y < 0;
  states.Down = states.Down || y > 0;
  states.Button1 = states.Button1 || fire;
}

}  // namespace vantorix
