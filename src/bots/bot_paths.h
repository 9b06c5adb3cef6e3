#pragma once
// Recorded bot paths: one point per line, "x,y,direction" in whole
// numbers.  Path files are passed around with levels, so reading one never
// stops a match: bad lines are skipped and very long files are cut.

#include <optional>
#include <string>
#include <vector>

#include "bots/force_bot.h"

namespace vantorix {

// More points than a bot could walk in a match (about 55 minutes at one
// point per 33 ms step); a larger file would only stall the match start.
inline constexpr size_t kMaxPathPoints = 100000;
// Lines read at most, good or bad, and the characters kept of one line.
inline constexpr size_t kMaxPathLines = 2 * kMaxPathPoints;
inline constexpr size_t kMaxPathLineLength = 256;

struct PathFileContents {
  bool Readable = false;
  std::vector<std::string> Lines;
  std::vector<PathPoint> Points;
  // The first line (counted from 1) that was not three whole numbers.
  std::optional<size_t> FirstBadLine;
  size_t BadLines = 0;
  // The file held more than kMaxPathPoints points; the rest was left out.
  bool Truncated = false;
};

// The point of one path line, or nothing when it is not three whole
// numbers joined by commas.
std::optional<PathPoint> ParsePathLine(const std::string& line);

PathFileContents ReadPathFile(const std::string& path);

// Where a match's bot number `number` (from 1) finds its path on `level`:
// the working folder's "bots" folder, then the program folder's.  Empty
// when neither has the file.
std::string FindBotPathFile(const std::string& program_dir, const std::string& level, int number);

}  // namespace vantorix
