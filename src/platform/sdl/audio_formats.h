#pragma once
// Small facts about the audio the SDL platform handles, kept free of SDL so
// they can be checked on their own (and used by the build's preview mix).

namespace vantorix {

// Song volumes run from 0 to 256 as the game's music keys expect; the mixer
// runs from 0 to 128.
constexpr int kMaxMasterVolume = 256;
int ClampMasterVolume(int volume);

// The mixer volume a song plays at.  The songs are made at about -15 LUFS;
// at the mixer's full 128 they would bury the effects, so the player's full
// volume is 28 of 128, about -26 LUFS as SDL_mixer plays them, under the
// gun (-22.5 LUFS through its channel) and far under the explosion and the
// announcer.  While an announcer line plays (`ducked`) the music drops to
// 2/5 of that, about 8 dB more, so the words stand clear.
constexpr int kMusicMixerCeiling = 28;
int MixerMusicVolume(int masterVolume, bool ducked = false);

// Each sample channel mixes at 3/4 of full scale, so that a battle's worth
// of overlapping shots and explosions does not clip harshly.
constexpr int kSampleChannelVolume = 96;

}  // namespace vantorix
