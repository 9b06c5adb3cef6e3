#pragma once
// A headless window in a scratch working folder, with writers for level
// archives: a level picture, a collision picture with walls, a script and
// any other members.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "combat/player_tank.h"
#include "platform/picture_codec_writers.h"
#include "resources/form_harness.h"

namespace vantorix::testing {

struct WallRect {
  int Left, Top, Width, Height;
};

// A 24-bit bitmap of one colour.
inline std::string SolidBmp(int width, int height, RgbTriple colour) {
  std::vector<std::vector<uint8_t>> rows(height);
  for (auto& row : rows)
    for (int x = 0; x < width; ++x) row.insert(row.end(), {colour.B, colour.G, colour.R});
  const std::vector<uint8_t> bytes = EncodeBmp(width, height, 24, false, {}, rows);
  return std::string(bytes.begin(), bytes.end());
}

// White free ground with black walls.
inline std::string CollisionBmp(int width, int height, const std::vector<WallRect>& walls) {
  std::vector<std::vector<uint8_t>> rows(height, std::vector<uint8_t>(width * 3, 255));
  for (const WallRect& wall : walls)
    for (int y = wall.Top; y < wall.Top + wall.Height && y < height; ++y)
      for (int x = wall.Left; x < wall.Left + wall.Width && x < width; ++x)
        rows[y][x * 3] = rows[y][x * 3 + 1] = rows[y][x * 3 + 2] = 0;
  const std::vector<uint8_t> bytes = EncodeBmp(width, height, 24, false, {}, rows);
  return std::string(bytes.begin(), bytes.end());
}

// Every wanted line appears in `lines`, each after the one before.
inline bool ContainsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  auto at = lines.begin();
  for (const std::string& line : wanted) {
    at = std::find(at, lines.end(), line);
    if (at == lines.end()) return false;
    ++at;
  }
  return true;
}

class LevelHarness : public FormHarness {
 public:
  LevelHarness() : FormHarness("game/"), Here(Work.Path()) {}

  // Writes NAME.LEV (below the working folder unless `folder` says
  // otherwise) with the pictures, an optional script and other members.
  std::string WriteLevel(const std::string& relative_path, const std::string& script,
                         std::vector<ArchiveMember> extra = {}, int width = 800, int height = 600,
                         const std::vector<WallRect>& walls = {}) {
    std::vector<ArchiveMember> members = {{"LEVEL.BMP", SolidBmp(width, height, {40, 120, 40})},
                                          {"COLI.BMP", CollisionBmp(width, height, walls)}};
    if (!script.empty()) members.push_back({"AUTO.FFS", script});
    for (auto& member : extra) members.push_back(std::move(member));
    const std::string path = Work.Write(relative_path, "");
    WriteTestArchive(path, members);
    return path;
  }

  void Start(const std::string& level) {
    Form->LevelName = level;
    Form->StartGame();
  }

  std::vector<std::string> ConsoleLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : LogLines())
      if (line.rfind("ENTER -> Console command ", 0) == 0) lines.push_back(line.substr(25));
    return lines;
  }

  TPlayerSprite& Tank() { return *Form->PlayerSprite; }

  WorkingFolder Here;
};

}  // namespace vantorix::testing
