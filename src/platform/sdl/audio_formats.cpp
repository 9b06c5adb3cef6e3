#include "platform/sdl/audio_formats.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace vantorix {

bool IsRiffWaveHeader(const uint8_t* bytes, size_t size) {
  return bytes != nullptr && size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 &&
         std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

bool FileIsRiffWave(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  uint8_t header[12] = {};
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  return IsRiffWaveHeader(header, sizeof header);
}

int ClampMasterVolume(int volume) { return std::clamp(volume, 0, kMaxMasterVolume); }

int MixerMusicVolume(int masterVolume) {
  constexpr int kMixerMax = 128;
  return (ClampMasterVolume(masterVolume) * kMixerMax + kMaxMasterVolume / 2) / kMaxMasterVolume;
}

}  // namespace vantorix
