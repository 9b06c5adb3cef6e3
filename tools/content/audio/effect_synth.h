#pragma once
// The game's sound effects, synthesised from noise and oscillators.

#include <string>
#include <vector>

#include "wave_file.h"

namespace vantorix::audio {

constexpr int kEffectRate = 22050;

struct EffectRecipe {
  std::string name;      // sample name as the game plays it ("ex", "m1", ...)
  double loudness_lufs;  // as SampleLoudness measures it; true peak stays under -1 dBFS
  MonoSound (*make)();   // raw shape, levelled afterwards
};

// Every effect sample of the game, by name.
const std::vector<EffectRecipe>& EffectRecipes();

// Makes the named effect at its final level; throws on an unknown name.
MonoSound MakeEffect(const std::string& name);

MonoSound MakeExplosion();
MonoSound MakeGunShot();
MonoSound MakeLongRicochet();
MonoSound MakeShortRicochet();
MonoSound MakeBulletImpact();
MonoSound MakeFlameBurst();
MonoSound MakeRocketLaunch();
MonoSound MakeGrenadeLaunch();
MonoSound MakePickupChime();

}  // namespace vantorix::audio
