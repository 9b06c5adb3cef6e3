#pragma once
// The local tank on autopilot (--autopilot SEED): it drives, turns, backs
// up, aims, fires and changes weapons by itself, each move held for a
// while and drawn from a seeded generator, so several instances can fight
// without anybody at the keys and a run can be repeated.

#include <cstdint>

#include "platform/input.h"

namespace vantorix {

class TForm1;

class AutopilotInput final : public InputDevice {
 public:
  explicit AutopilotInput(uint32_t seed);

  // From `ms` on (the platform clock) the tank stands still and holds its
  // fire, so that a test can let a match settle before it compares the
  // players' scores.  A destroyed tank still comes back.
  void ParkFrom(int64_t ms) { parkFrom_ = ms; }
  void SeeTime(int64_t ms) { parked_ = parked_ || (parkFrom_ >= 0 && ms >= parkFrom_); }
  bool Parked() const { return parked_; }

  // Each Update is one step: the held moves change when their time is up.
  void Update() override;
  InputStates States() const override { return current_; }

  // Where the pointer is this step, as an angle around the tank (radians),
  // and whether the weapon changes now.
  double AimAngle() const { return aim_; }
  bool SwitchWeapon() const { return switchWeapon_; }

 private:
  uint32_t Next();

  uint64_t state_;
  InputStates current_;
  int driveLeft_ = 0, turnLeft_ = 0, fireLeft_ = 0;
  double aim_ = 0, aimStep_ = 0.02;
  int weaponLeft_ = 0;
  bool switchWeapon_ = false;
  int64_t parkFrom_ = -1;
  bool parked_ = false;
};

// Once per match frame, before it runs: the pointer follows the aim, the
// weapon changes when due, and a destroyed tank comes straight back.
void SteerAutopilot(TForm1& form, AutopilotInput& input);

}  // namespace vantorix
