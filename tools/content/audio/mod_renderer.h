#pragma once
// Plays one pass of a module offline into four channel signals, the way a
// PAL Amiga player would, so the build can listen to what it composed.
// Handles what the game's songs use: notes with sample loops and
// volumes, 4xy vibrato, 9xx sample offset, Axy volume slide, Cxx volume,
// Fxx speed and tempo, Bxx and Dxx jumps.

#include <array>
#include <vector>

#include "mod_module.h"

namespace vantorix::audio {

struct RenderedSong {
  int rate = 0;
  // Each channel alone, full scale = a full-scale sample at volume 64.
  std::array<std::vector<float>, kModChannels> channels;

  std::size_t Frames() const { return channels[0].size(); }
  // All four channels summed, scaled so that four full-scale channels reach 1.
  std::vector<float> Mono() const;
  // The Amiga's stereo: channels 1 and 4 left, 2 and 3 right, each half scale.
  std::vector<float> Left() const;
  std::vector<float> Right() const;
};

RenderedSong RenderMod(const ModSong& song, int rate);

}  // namespace vantorix::audio
