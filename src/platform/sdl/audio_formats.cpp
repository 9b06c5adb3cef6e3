/*
 * Turns the game's volume into the mixer's music volume.
 */
#include "platform/sdl/audio_formats.h"

#include <algorithm>

namespace vantorix {

int ClampMasterVolume(int volume) { return std::clamp(volume, 0, kMaxMasterVolume); }

int MixerMusicVolume(int masterVolume, bool ducked) {
  const int full = (ClampMasterVolume(masterVolume) * kMusicMixerCeiling + kMaxMasterVolume / 2) / kMaxMasterVolume;
  // At full volume, 256: (7168 + 128) / 256 = 28, and ducked (56 + 2) / 5 = 11.
  return ducked ? (full * 2 + 2) / 5 : full;
}

}  // namespace vantorix
