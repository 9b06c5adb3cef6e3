#pragma once
// The playable tank types.  Each is a hull and a turret described as
// shaders in the tank's own frame (u across, v forward, 1 unit = 1 pixel,
// origin at the centre of the 32 x 32 collision box).

#include "shading.h"

#include <string>
#include <vector>

namespace vantorix::content {

struct TankDesign {
  std::string name;  // archive name: <name>.TK with T<name>.GIF and U<name>.GIF
  int list_colour;   // pattern of the FL bar in the player list
  int type;          // 0 Enforcer, 1 Pirate: chooses the shadow pictures
  Shader hull;
  Shader turret;
};

// Enforcer, Pirate and Viper, in that order.
const std::vector<TankDesign>& TankDesigns();
const TankDesign& FindTankDesign(const std::string& name);

}  // namespace vantorix::content
