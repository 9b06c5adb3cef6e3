/*
 * Reads recorded bot paths without ever failing on bad input. ParsePathLine turns one line into a
 * point or nothing. ReadPathFile feeds it each line split at CR, LF or CR LF, capping line length,
 * line count and point count. FindBotPathFile picks the file that a bot number uses on a level.
 */
#include "bots/bot_paths.h"

#include <algorithm>
#include <fstream>

#include "platform/files.h"
#include "shell/text_fields.h"

namespace vantorix {

std::optional<PathPoint> ParsePathLine(const std::string& line) {
  // Exactly three fields, so exactly two commas: "1,2,3," and "1,2,3,4"
  // are not points.
  if (std::count(line.begin(), line.end(), ',') != 2 || line.size() > 255) return std::nullopt;
  const std::optional<int> x = ParseInteger(GetField(line, ',', 1));
  const std::optional<int> y = ParseInteger(GetField(line, ',', 2));
  const std::optional<int> direction = ParseInteger(GetField(line, ',', 3));
  if (!x || !y || !direction) return std::nullopt;
  return PathPoint{static_cast<double>(*x), static_cast<double>(*y), static_cast<double>(*direction)};
}

PathFileContents ReadPathFile(const std::string& path) {
  PathFileContents contents;
  std::ifstream file(path, std::ios::binary);
  if (!file) return contents;
  contents.Readable = true;
  // Read line by line and stop early: the file is never read whole.
  std::string line;
  char ch;
  bool pendingCr = false;
  const auto take = [&contents](std::string& text) {
    // Checked before the line is parsed, so Truncated is set only when a line follows the limit;
    // returning false stops the read loop at once.
    if (contents.Points.size() == kMaxPathPoints || contents.Lines.size() >= kMaxPathLines) {
      contents.Truncated = true;
      return false;
    }
    if (const std::optional<PathPoint> point = ParsePathLine(text)) {
      contents.Points.push_back(*point);
    } else {
      // The line is pushed just below, so the current size plus one is this line's number from 1;
      // blank lines land here too, having no commas.
      if (!contents.FirstBadLine) contents.FirstBadLine = contents.Lines.size() + 1;
      ++contents.BadLines;
    }
    contents.Lines.push_back(std::move(text));
    text.clear();
    return true;
  };
  while (file.get(ch)) {
    if (ch == '\n' && pendingCr) {
      pendingCr = false;
      continue;  // the LF of a CR LF
    }
    pendingCr = ch == '\r';
    if (ch == '\r' || ch == '\n') {
      if (!take(line)) return contents;
    } else if (line.size() < kMaxPathLineLength) {
      line.push_back(ch);
    }
  }
  // A last line without a break still counts; a trailing break adds no empty line.
  if (!line.empty()) take(line);
  return contents;
}

std::string FindBotPathFile(const std::string& program_dir, const std::string& level, int number) {
  const std::string name = level + "_" + std::to_string(number) + ".bot";
  for (const std::string& path : {FindPath("bots", name), FindPath(program_dir, "bots/" + name)}) {
    if (!path.empty() && FileExists(path)) return path;
  }
  return "";
}

}  // namespace vantorix
