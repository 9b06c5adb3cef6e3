#include "platform/sdl/audio_formats.h"

#include <algorithm>

namespace vantorix {

int ClampMasterVolume(int volume) { return std::clamp(volume, 0, kMaxMasterVolume); }

int MixerMusicVolume(int masterVolume) {
  constexpr int kMixerMax = 128;
  return (ClampMasterVolume(masterVolume) * kMixerMax + kMaxMasterVolume / 2) / kMaxMasterVolume;
}

}  // namespace vantorix
