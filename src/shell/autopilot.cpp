#include "shell/autopilot.h"

#include <cmath>

#include "shell/form.h"

namespace vantorix {
namespace {

// Steps each kind of move is held for, at the least and at the most.
constexpr uint32_t kMinHold = 20, kMaxHold = 120;
constexpr uint32_t kWeaponHold = 400;
constexpr int kAimRadius = 150;

}  // namespace

AutopilotInput::AutopilotInput(uint32_t seed) : state_(0x9E3779B97F4A7C15ull ^ seed) {}

uint32_t AutopilotInput::Next() {
  // xorshift64*: plenty for varied moves, and the same for the same seed.
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return static_cast<uint32_t>((state_ * 2685821657736338717ull) >> 32);
}

void AutopilotInput::Update() {
  if (parked_) {
    current_ = {};
    switchWeapon_ = false;
    return;
  }
  const auto hold = [this](uint32_t low, uint32_t high) { return static_cast<int>(low + Next() % (high - low)); };
  if (--driveLeft_ <= 0) {
    // Forward most of the time, sometimes back, now and then standing.
    const uint32_t roll = Next() % 10;
    current_.Up = roll < 7;
    current_.Down = roll == 7 || roll == 8;
    driveLeft_ = hold(kMinHold, kMaxHold);
  }
  if (--turnLeft_ <= 0) {
    const uint32_t roll = Next() % 4;
    current_.Left = roll == 0;
    current_.Right = roll == 1;
    turnLeft_ = hold(kMinHold, kMaxHold / 2);
  }
  if (--fireLeft_ <= 0) {
    current_.Button1 = Next() % 3 != 0;
    fireLeft_ = hold(kMinHold, kMaxHold);
    aimStep_ = ((Next() % 9) - 4.0) * 0.01;
  }
  aim_ += aimStep_;
  switchWeapon_ = --weaponLeft_ <= 0;
  if (switchWeapon_) weaponLeft_ = hold(kWeaponHold / 2, kWeaponHold * 2);
}

void SteerAutopilot(TForm1& form, AutopilotInput& input) {
  input.SeeTime(form.P.clock->Milliseconds());
  form.DXDrawMouseMove(form.ScreenWidth / 2 + static_cast<int>(kAimRadius * std::cos(input.AimAngle())),
                       form.ScreenHeight / 2 + static_cast<int>(kAimRadius * std::sin(input.AimAngle())));
  if (input.SwitchWeapon()) form.NextWeapon();
  if (form.Eliminated) form.ReEnter();
}

}  // namespace vantorix
