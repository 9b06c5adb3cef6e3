#pragma once
// What the loaded level puts into a match: its start positions, border
// mode, the script being run, and the sprites that draw the level and hold
// its walls.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "levels/scenery.h"
#include "platform/sprite_engine.h"

namespace vantorix {

// A script may OPEN another; deeper than this is taken for a loop.
inline constexpr int kMaxScriptDepth = 8;

struct LevelState {
  // "x,y,angle" lines, parsed only when handed out.
  std::vector<std::string> StartPositions;
  // The position handed out last; runs on across matches.
  int32_t StartIndex = 0;
  // Lines of the script file run last.
  std::vector<std::string> ScriptLines;
  int ScriptDepth = 0;
  bool BorderMode = false;
  // The last StartGame could not open the level (the menu says so).
  bool LoadFailed = false;
  // Level size, from the level picture.
  int PictureWidth = 0;
  int PictureHeight = 0;
  std::shared_ptr<TBackgroundSprite> LevelBackground;
  std::shared_ptr<TBackColi> CollisionMap;

  int Width() const { return PictureWidth; }
  int Height() const { return PictureHeight; }
};

}  // namespace vantorix
