#pragma once
// Plays a tracker module through SDL_mixer, the player the game uses, and
// keeps what it mixes: the music exactly as the game sends it to the
// speakers at a given mixer volume.  Runs on SDL's disk driver with no
// pacing, so 30 seconds of song take a fraction of a second and no sound
// device is needed.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vantorix::audio {

struct StereoSound {
  int rate = 44100;
  std::vector<float> left, right;
};

// The mixer mixes in buffers of this many frames, as the game's output does.
constexpr int kCaptureBufferFrames = 1024;

// The music volume (0..128) for each mixing buffer, counted from the
// song's first sound.  The game changes the volume between buffers too.
using VolumeByBuffer = std::function<int(std::size_t buffer)>;

// The first `seconds` of the song from its first sound on.  Throws
// std::runtime_error when SDL or the module fails.
StereoSound CaptureSong(const std::string& module_path, const VolumeByBuffer& volume,
                        double seconds);

}  // namespace vantorix::audio
