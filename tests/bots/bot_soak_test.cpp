// Ten computer tanks on each shipped level, as fast as the machine runs,
// with a fixed seed and 16 ms frames: every bot must keep moving, fire and
// (over a long run) score, nothing may leave the level, and the number of
// sprites must stay bounded.  CI runs a short match per level; set
// VANTORIX_SOAK_SECONDS (game time per level) for a long run
// (scripts/soak.sh).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "bots/force_bot.h"
#include "combat/player_tank.h"
#include "combat/projectiles.h"
#include "platform/files.h"
#include "resources/form_harness.h"

namespace vantorix {
namespace {

using testing::FakePlatform;
using testing::MemorySettings;
using testing::ScratchFolder;

constexpr int kMoveCount = 16;
constexpr int kBots = 10;
constexpr int kStuckWindowMs = 60000;
// A bot whose position stays within this many pixels for a whole window
// is stuck.
constexpr double kStuckSpan = 24;

int SoakSeconds() {
  const char* text = std::getenv("VANTORIX_SOAK_SECONDS");
  return text ? std::max(61, std::atoi(text)) : 75;
}

struct BotRecord {
  std::string Name;
  int Frags = 0;
  int ShotsSeen = 0;
  double MinX = 1e9, MaxX = -1e9, MinY = 1e9, MaxY = -1e9;
  int StuckIncidents = 0;
};

struct SoakReport {
  std::vector<BotRecord> Bots;
  int PeakSprites = 0;
  int OutsideIncidents = 0;
  std::string FirstOutside;
};

class BotSoak : public ::testing::TestWithParam<std::string> {};

SoakReport RunSoak(const std::string& level, int seconds) {
  FakePlatform fake;
  ScratchFolder temp, work;
  FormEnvironment env;
  env.ProgramDir = WithTrailingSeparator(VANTORIX_GAME_DIR);
  env.TempDir = temp.Path();
  env.Settings = std::make_unique<MemorySettings>();
  env.LogPath = work / "debug.log";
  TForm1 form(fake.Bundle, std::move(env));
  testing::WorkingFolder here(work.Path());
  form.FormCreate();
  form.FormActivate();
  form.Random.Seed(4242);

  // The demo's way of running bots alone: the local tank is parked.
  form.DemoMode = true;
  form.LevelName = level;
  form.Match.BotCount = kBots;
  form.Match.FragLimit = 0;
  form.StartGame();
  EXPECT_FALSE(form.Level.LoadFailed) << level;

  std::vector<std::shared_ptr<TForceBot>> bots;
  for (const auto& sprite : form.DXSpriteEngine.Sprites())
    if (auto bot = std::dynamic_pointer_cast<TForceBot>(sprite)) bots.push_back(bot);
  EXPECT_EQ(bots.size(), static_cast<size_t>(kBots));

  SoakReport report;
  report.Bots.resize(bots.size());
  std::map<uint32_t, size_t> botByOwner;
  for (size_t i = 0; i < bots.size(); ++i) {
    report.Bots[i].Name = bots[i]->PlayerName;
    botByOwner[bots[i]->PlayerId] = i;
  }
  const int w = form.Level.Width(), h = form.Level.Height();
  const int frames = seconds * 1000 / kMoveCount;
  for (int frame = 1; frame <= frames; ++frame) {
    fake.Clock->Advance(kMoveCount);
    fake.Clock->Second = fake.Clock->Ms / 1000;
    form.GameFrame(kMoveCount);
    EXPECT_EQ(form.Screen, scGame);
    report.PeakSprites = std::max(report.PeakSprites, form.DXSpriteEngine.SpriteCount());
    for (const auto& sprite : form.DXSpriteEngine.Sprites()) {
      if (auto* shot = dynamic_cast<TProjectile*>(sprite.get())) {
        auto it = botByOwner.find(shot->Owner);
        if (it != botByOwner.end() && dynamic_cast<TShot*>(shot) && static_cast<TShot*>(shot)->Age == 0)
          ++report.Bots[it->second].ShotsSeen;
      }
    }
    for (size_t i = 0; i < bots.size(); ++i) {
      TForceBot& bot = *bots[i];
      BotRecord& record = report.Bots[i];
      const bool parked = bot.X == kParkedPosition;
      if (!parked && !bot.Dying && (bot.X < 0 || bot.Y < 0 || bot.X > w || bot.Y > h)) {
        if (report.OutsideIncidents++ == 0)
          report.FirstOutside = bot.PlayerName + " at " + std::to_string(bot.X) + "," + std::to_string(bot.Y);
      }
      record.MinX = std::min(record.MinX, bot.X);
      record.MaxX = std::max(record.MaxX, bot.X);
      record.MinY = std::min(record.MinY, bot.Y);
      record.MaxY = std::max(record.MaxY, bot.Y);
      if (frame % (kStuckWindowMs / kMoveCount) == 0) {
        if (record.MaxX - record.MinX < kStuckSpan && record.MaxY - record.MinY < kStuckSpan)
          ++record.StuckIncidents;
        record.MinX = record.MinY = 1e9;
        record.MaxX = record.MaxY = -1e9;
      }
    }
  }
  for (size_t i = 0; i < bots.size(); ++i) report.Bots[i].Frags = bots[i]->Frags;
  return report;
}

TEST_P(BotSoak, BotsFightWithoutGettingStuckOrLeakingSprites) {
  const int seconds = SoakSeconds();
  const SoakReport report = RunSoak(GetParam(), seconds);
  int totalFrags = 0;
  for (const BotRecord& bot : report.Bots) {
    std::printf("%s  %-12s frags %3d  shots %5d  stuck %d\n", GetParam().c_str(), bot.Name.c_str(), bot.Frags,
                bot.ShotsSeen, bot.StuckIncidents);
    EXPECT_GT(bot.ShotsSeen, 0) << bot.Name << " never fired";
    EXPECT_EQ(bot.StuckIncidents, 0) << bot.Name << " stood still for a minute";
    totalFrags += bot.Frags;
    // Half an hour is long enough for every bot to have scored.
    if (seconds >= 1800) {
      EXPECT_GT(bot.Frags, 0) << bot.Name << " never scored";
    }
  }
  std::printf("%s  peak sprites %d, total frags %d, %d s of game time\n", GetParam().c_str(), report.PeakSprites,
              totalFrags, seconds);
  EXPECT_GT(totalFrags, 0);
  EXPECT_EQ(report.OutsideIncidents, 0) << report.FirstOutside;
  // Ten tanks with their shots, explosions and trail puffs, plus the
  // level's own sprites: far below this unless something leaks.
  EXPECT_LT(report.PeakSprites, 600);
}

std::vector<std::string> ShippedLevels() {
  std::vector<std::string> levels;
  for (const std::string& file : ListFolder(FindPath(VANTORIX_GAME_DIR, "LEVELS"), ".LEV"))
    levels.push_back(file.substr(0, file.find('.')));
  return levels;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, BotSoak, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& level) { return level.param; });

}  // namespace
}  // namespace vantorix
