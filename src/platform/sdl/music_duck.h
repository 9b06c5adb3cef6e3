#pragma once
// Lowers the music while announcer lines play, so the words stay clear over
// it.  The music player tells it the playing song's volume, the sound
// device tells it when a line starts (main thread) and ends (the mixer's
// audio thread); each change sets the mixer's music volume.

#include <atomic>

#include "platform/sdl/audio_formats.h"

namespace vantorix {

class MusicDuck {
 public:
  // The playing song's volume, 0..256.
  void SetMasterVolume(int volume);
  void LineStarted();
  void LineFinished();

  bool Ducked() const { return lines_.load() > 0; }
  // The mixer volume (0..128) the music should have now.
  int MixerVolume() const { return MixerMusicVolume(master_.load(), Ducked()); }

 private:
  void Apply();

  std::atomic<int> master_{kMaxMasterVolume};
  std::atomic<int> lines_{0};
};

}  // namespace vantorix
