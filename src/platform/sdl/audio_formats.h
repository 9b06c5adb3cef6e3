#pragma once
// Small facts about the audio the SDL platform handles, kept free of SDL so
// they can be checked on their own.

namespace vantorix {

// Song volumes run from 0 to 256 as the game's music keys expect; the mixer
// runs from 0 to 128.
constexpr int kMaxMasterVolume = 256;
int ClampMasterVolume(int volume);
int MixerMusicVolume(int masterVolume);

}  // namespace vantorix
