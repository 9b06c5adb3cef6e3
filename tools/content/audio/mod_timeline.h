#pragma once
// The order in which a player reaches a module's rows: through the order
// list, following speed and tempo commands, position jumps and pattern
// breaks, until the song stops or comes back to a row it already played
// (where it starts to loop).

#include <functional>

#include "mod_module.h"

namespace vantorix::audio {

constexpr int kDefaultSpeed = 6;     // ticks per row
constexpr int kDefaultTempo = 125;   // beats per minute of four rows; a tick lasts 2.5 / tempo seconds

struct PlayedRow {
  int position;  // in the order list
  int pattern;
  int row;
  int speed;  // in force for this row, after its own commands
  int tempo;
};

// Calls `visit` for every row of one pass through the song.
void WalkSong(const ModSong& song, const std::function<void(const PlayedRow&)>& visit);

// Seconds of one pass, before the song repeats anything.
double SecondsBeforeLoop(const ModSong& song);

inline double RowSeconds(int speed, int tempo) { return speed * 2.5 / tempo; }

}  // namespace vantorix::audio
