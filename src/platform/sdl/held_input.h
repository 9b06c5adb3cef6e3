#pragma once
// Which driving and firing inputs are held, from the keyboard's key-state
// array (indexed by SDL scancode, i.e. key position, as the classic direct
// input layer read it) and from joystick axes and buttons.

#include <cstdint>

#include "platform/input.h"

namespace vantorix {

// keyState[scancode] != 0 means held; count is the array's length.
InputStates KeyboardHeldStates(const uint8_t* keyState, int count);

// A joystick axis in SDL's -32768..32767 as -1, 0 or +1.  Axes report in a
// range of 1000 each way with a dead zone of 50: the stick counts as pushed
// only beyond 5 % of its travel.
int AxisDirection(int value);

// Adds a stick (x right-positive, y down-positive) and its fire button to
// states that may already hold keyboard input.
void AddJoystick(InputStates& states, int axisX, int axisY, bool fire);

}  // namespace vantorix
