#pragma once
// Small facts about the audio the SDL platform handles, kept free of SDL so
// they can be checked on their own.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantorix {

// True when the bytes begin a RIFF WAVE file ("RIFF", a length, "WAVE").
bool IsRiffWaveHeader(const uint8_t* bytes, size_t size);
// Reads the start of a file and applies IsRiffWaveHeader; false when the
// file cannot be read.
bool FileIsRiffWave(const std::string& path);

// Song volumes run from 0 to 256 as the game's music keys expect; the mixer
// runs from 0 to 128.
constexpr int kMaxMasterVolume = 256;
int ClampMasterVolume(int volume);
int MixerMusicVolume(int masterVolume);

}  // namespace vantorix
