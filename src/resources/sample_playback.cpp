// Playing sound effects by name.

#include "combat/player_tank.h"
#include "shell/form.h"

namespace vantorix {
namespace {

// Sounds further than this from the local tank, along either axis, are
// off screen and stay silent.
constexpr double kHearingDistance = 300.0;

}  // namespace

void TForm1::PlaySample(const std::string& Name) {
  if (!WaveList.Play(Name)) WriteLog("ERROR -> Sample " + Name + " was not found");
}

void TForm1::PlaySampleNear(const std::string& Name, double X, double Y) {
  const double px = PlayerSprite->X;
  const double py = PlayerSprite->Y;
  if (px - kHearingDistance < X && X < px + kHearingDistance && py - kHearingDistance < Y &&
      Y < py + kHearingDistance) {
    PlaySample(Name);
  }
}

}  // namespace vantorix
