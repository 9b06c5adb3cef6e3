#pragma once
// A match on a small arena for the computer-tank tests: an 800 x 600 level
// with optional walls, the local tank put far out of every search square,
// and helpers to add bots, projectiles and pickups where a test wants them.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bots/force_bot.h"
#include "combat/player_tank.h"
#include "combat/projectiles.h"
#include "levels/level_fixture.h"
#include "levels/scenery.h"
#include "platform/image_catalogue.h"

namespace vantorix::testing {

// Far from the level and from the parked position of path bots, so the
// local tank neither is a target nor touches anything.
inline constexpr double kAwayFromEverything = -20000;

// A remote player's tank, which computer tanks drive through.
class RemoteTankStandIn : public TTank {
 public:
  using TTank::TTank;
  TankKind Kind() const override { return TankKind::Remote; }
};

class BotHarness : public LevelHarness {
 public:
  explicit BotHarness(const std::vector<WallRect>& walls = {},
                      const std::string& script = "ADDSP 100,100,0\nADDSP 600,450,0\n") {
    WriteLevel("Levels/ARENA.LEV", script, {}, 800, 600, walls);
    // The tanks' collision shape, solid, so tanks meet walls pixel by pixel.
    Bitmap565 shape(kTankBoxSize, kTankBoxSize);
    shape.Fill(0x07E0);
    Form->ImageList.SetPicture(kImgColi3, std::move(shape));
    for (const char* sample : {"item", "u_got_em", "rush", "rampage", "carnage", "eliminated"})
      Form->WaveList.Load(WaveList::IndexOf(sample), std::string(sample) + ".wav");
    Start("ARENA");
    PutLocalTankAway();
  }

  void PutLocalTankAway() {
    Tank().X = Tank().PrevX = kAwayFromEverything;
    Tank().Y = Tank().PrevY = kAwayFromEverything;
  }

  // The next bot of the roster, placed at (x, y) as if it had been there
  // in the last frame too; a bot given a path is left where its spawn put it.
  TForceBot& AddBot(double x, double y, const std::string& path = "") {
    auto bot = Form->CreateBot(static_cast<int>(Bots.size()), path);
    if (path.empty()) {
      bot->X = bot->PrevX = x;
      bot->Y = bot->PrevY = y;
    }
    Bots.push_back(bot);
    return *bot;
  }

  // A projectile with an 8 x 8 box whose corner is at (x, y).
  template <class T>
  std::shared_ptr<T> AddProjectile(uint32_t owner, double x, double y) {
    auto projectile = Form->DXSpriteEngine.Create<T>(*Form, owner);
    projectile->X = x;
    projectile->Y = y;
    projectile->Width = projectile->Height = 8;
    return projectile;
  }

  TDecore& AddPickup(int kind, double x, double y) {
    auto pickup = Form->DXSpriteEngine.Create<TDecore>();
    pickup->IsPickup = true;
    pickup->PickupKind = kind;
    pickup->Image = kind;
    pickup->X = x;
    pickup->Y = y;
    pickup->Width = pickup->Height = 16;
    return *pickup;
  }

  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> found;
    for (const auto& sprite : Form->DXSpriteEngine.Sprites())
      if (auto* wanted = dynamic_cast<T*>(sprite.get())) found.push_back(wanted);
    return found;
  }

  // One frame of the whole world, as the match frame moves it.
  void WorldFrame(int moveCount = 16) {
    Fake.Clock->Advance(moveCount);
    Form->DXSpriteEngine.MoveAll(moveCount);
    Form->DXSpriteEngine.PurgeDead();
  }

  // World frames until `bot` has exploded and spawned again (at most 100).
  bool RunUntilRespawned(TForceBot& bot) {
    for (int frame = 0; frame < 100; ++frame) {
      WorldFrame();
      if (!bot.Dying && bot.Health == kMaxHealth) return true;
    }
    return false;
  }

  int Played(const std::string& sample) const {
    int count = 0;
    for (const std::string& path : Fake.Sound->Played) count += path == sample + ".wav";
    return count;
  }

  std::vector<std::shared_ptr<TForceBot>> Bots;
};

}  // namespace vantorix::testing
