#include "platform/sdl/music_duck.h"

#include <SDL2/SDL_mixer.h>

namespace vantorix {

void MusicDuck::SetMasterVolume(int volume) {
  master_ = ClampMasterVolume(volume);
  Apply();
}

void MusicDuck::LineStarted() {
  ++lines_;
  Apply();
}

void MusicDuck::LineFinished() {
  if (lines_.fetch_sub(1) <= 0) ++lines_;  // never below zero
  Apply();
}

void MusicDuck::Apply() {
  // The main thread and the audio thread both land here.  Whoever sets the
  // mixer reads the state again afterwards and sets it once more if it
  // changed in between, so the last write always matches the last change.
  for (int volume = MixerVolume();;) {
    Mix_VolumeMusic(volume);
    const int now = MixerVolume();
    if (now == volume) return;
    volume = now;
  }
}

}  // namespace vantorix
