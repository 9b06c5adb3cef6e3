#pragma once
// The scripted half minute of a match the preview mix plays over a song:
// which sample starts when, and which mixing buffers the music is ducked
// in because an announcer line sounds.

#include <cstddef>
#include <string>
#include <vector>

namespace vantorix::audio {

struct Cue {
  double seconds;    // start, from the song's first sound
  std::string name;  // sample name as the game plays it
};

constexpr double kPreviewSeconds = 27.0;

// Gun bursts with ricochets, rockets and grenades into explosions,
// flamethrower bursts and announcer lines between and over them.
std::vector<Cue> PreviewCues();

// A cue starts at the start of the mixing buffer after its time, as a play
// from the game's frame does.
std::size_t StartBuffer(double seconds, int rate, int buffer_frames);

// True for every buffer in which some announcer line sounds: from the one
// it starts in to the one it ends in (the mixer lifts the duck after that
// buffer).  `cue_frames` gives each cue's length in output frames; which
// samples are lines is the game's own list's business.
std::vector<bool> DuckedBuffers(const std::vector<Cue>& cues,
                                const std::vector<std::size_t>& cue_frames, int rate,
                                int buffer_frames, std::size_t buffer_count);

}  // namespace vantorix::audio
