/*
 * Builds the fixed, timed list of sample cues the preview mix plays, then turns cue times and
 * lengths into mixing-buffer numbers. PreviewCues runs first, and its cues, with each cue's length
 * in output frames, feed StartBuffer and DuckedBuffers, which both use the same rounding up to the
 * next buffer start.
 */
#include "preview_timeline.h"

#include <cmath>

#include "platform/wave_list.h"

namespace vantorix::audio {
namespace {

// Shots every 64 ms, as the machine gun fires at 16 ms frames; every third
// shot also hits something (the three hit sounds in turn).
void AddGunBurst(std::vector<Cue>& cues, double start, double seconds) {
  const char* hits[] = {"m1", "m3", "m2"};
  int shot = 0;
  // One shot every 0.064 s while t stays below start + seconds; shot indices 2, 5, 8 and so on
  // also get a hit 0.03 s later, and shot / 3 cycles that hit through m1, m3, m2.
  for (double t = start; t < start + seconds; t += 0.064, ++shot) {
    cues.push_back({t, "m"});
    if (shot % 3 == 2) cues.push_back({t + 0.03, hits[(shot / 3) % 3]});
  }
}

void AddFlame(std::vector<Cue>& cues, double start, double seconds) {
  for (double t = start; t < start + seconds; t += 0.096) cues.push_back({t, "flame"});
}

}  // namespace

// Cues are appended in script order, not sorted, and may overlap: the rock at 16.0 falls inside
// the burst from 15.5 to 16.5.
std::vector<Cue> PreviewCues() {
  std::vector<Cue> cues = {{2.0, "battle"}};
  AddGunBurst(cues, 4.0, 1.3);
  cues.push_back({6.5, "rock"});
  cues.push_back({7.3, "ex"});
  cues.push_back({8.4, "u_got_em"});
  AddFlame(cues, 10.0, 1.5);
  cues.push_back({12.0, "g"});
  cues.push_back({12.9, "ex"});
  cues.push_back({13.6, "rampage"});
  AddGunBurst(cues, 15.5, 1.0);
  cues.push_back({16.0, "rock"});
  cues.push_back({16.7, "ex"});
  cues.push_back({18.2, "item"});
  cues.push_back({18.4, "health"});
  AddGunBurst(cues, 19.8, 0.8);
  cues.push_back({20.2, "mines"});
  AddFlame(cues, 21.5, 1.2);
  cues.push_back({22.8, "ex"});
  cues.push_back({23.3, "eliminated"});
  return cues;
}

std::size_t StartBuffer(double seconds, int rate, int buffer_frames) {
  // Rounds up to a buffer boundary. 2.0 s at 44100 Hz and 1024 frames is 86.13 buffers, so the cue
  // starts in buffer 87; a time exactly on a boundary keeps that buffer.
  return static_cast<std::size_t>(std::ceil(seconds * rate / buffer_frames));
}

std::vector<bool> DuckedBuffers(const std::vector<Cue>& cues,
                                const std::vector<std::size_t>& cue_frames, int rate,
                                int buffer_frames, std::size_t buffer_count) {
  std::vector<bool> ducked(buffer_count, false);
  for (std::size_t i = 0; i < cues.size(); ++i) {
    // Only samples at or after the game's first announcer line in WaveList duck the music; shots,
    // explosions and pickups are skipped.
    if (WaveList::IndexOf(cues[i].name) < WaveList::kFirstAnnouncerLine) continue;
    const std::size_t first = StartBuffer(cues[i].seconds, rate, buffer_frames);
    // A line of 1024 frames covers just its first buffer, while one of 1025 frames also covers the
    // next.
    const std::size_t last = first + (cue_frames[i] - 1) / static_cast<std::size_t>(buffer_frames);
    // Buffers past buffer_count are dropped, so a line running off the end of the preview ducks
    // only up to that end.
    for (std::size_t b = first; b <= last && b < buffer_count; ++b) ducked[b] = true;
  }
  return ducked;
}

}  // namespace vantorix::audio
