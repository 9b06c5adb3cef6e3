/*
 * Walks the song as a player would, tracking speed and tempo and following jumps and breaks. The
 * walk stops when the order list runs out, a pattern number is invalid, F00 is met, or a
 * (position, row) pair comes round again. SecondsBeforeLoop sums each visited row's duration along
 * the same walk.
 */
#include "mod_timeline.h"

#include <algorithm>
#include <set>
#include <utility>

namespace vantorix::audio {

namespace {
constexpr int kEffectJump = 0xB;
constexpr int kEffectBreak = 0xD;
constexpr int kEffectSpeed = 0xF;
constexpr int kSpeedTempoSplit = 32;  // Fxx below this sets ticks per row, above it the tempo
}  // namespace

void WalkSong(const ModSong& song, const std::function<void(const PlayedRow&)>& visit) {
  int speed = kDefaultSpeed;
  int tempo = kDefaultTempo;
  std::set<std::pair<int, int>> visited;
  int position = 0;
  int row = 0;
  const int length = static_cast<int>(song.order.size());
  // A repeated pair means the song has started looping; a jump past the end of the list ends the
  // walk.
  while (position < length && visited.insert({position, row}).second) {
    const int pattern = song.order[static_cast<std::size_t>(position)];
    if (pattern < 0 || pattern >= static_cast<int>(song.patterns.size())) return;
    int jump = -1;
    int break_row = -1;
    // All four cells are read before the row is visited; when several channels set the same
    // command, the rightmost one wins.
    for (const ModCell& cell : song.patterns[static_cast<std::size_t>(pattern)].rows[static_cast<std::size_t>(row)]) {
      if (cell.effect == kEffectSpeed) {
        if (cell.param == 0) return;  // F00 ends the song
        if (cell.param < kSpeedTempoSplit) speed = cell.param;
        else tempo = cell.param;
      } else if (cell.effect == kEffectJump) {
        jump = cell.param;
      } else if (cell.effect == kEffectBreak) {
        // The break's row is written in decimal digits.
        break_row = (cell.param >> 4) * 10 + (cell.param & 0x0F);
        if (break_row >= kModRows) break_row = 0;
      }
    }
    visit({position, pattern, row, speed, tempo});
    // A jump together with a break lands on the break's row in the jumped-to pattern; a jump alone
    // starts at row 0.
    if (jump >= 0) {
      position = jump;
      row = std::max(break_row, 0);
    } else if (break_row >= 0) {
      ++position;
      row = break_row;
    } else if (++row == kModRows) {
      row = 0;
      ++position;
    }
  }
}

double SecondsBeforeLoop(const ModSong& song) {
  double seconds = 0;
  WalkSong(song, [&](const PlayedRow& r) { seconds += RowSeconds(r.speed, r.tempo); });
  return seconds;
}

}  // namespace vantorix::audio
