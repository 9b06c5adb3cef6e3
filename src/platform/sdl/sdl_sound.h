#pragma once
// Sound effects through SDL_mixer.  A play never waits: it takes a free
// mixing channel, and when every channel is busy the mixer gets more, so
// overlapping copies of a sample always sound.  An announcer line ducks the
// music while it plays: its channel carries a pass-through mixer effect,
// and the mixer calls the effect's end when the channel finishes or is
// halted, on the audio thread, which lifts the duck.

#include <SDL2/SDL_mixer.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/audio_formats.h"
#include "platform/sdl/sdl_context.h"
#include "platform/sound.h"

namespace vantorix {

class SdlSound final : public SoundDevice {
 public:
  explicit SdlSound(std::shared_ptr<SdlContext> context);
  ~SdlSound() override;

  void Initialize() override;
  SampleHandle LoadWave(const std::string& path) override;
  void Play(SampleHandle sample) override;
  void Free(SampleHandle sample) override;
  void MarkSpeech(SampleHandle sample) override;

  // Channels start at this count and double when all are busy, up to the
  // limit, beyond which a play is dropped rather than grow without end.
  static constexpr int kInitialChannels = 16;
  static constexpr int kMaxChannels = 1024;
  static constexpr int kChannelVolume = kSampleChannelVolume;

 private:
  Mix_Chunk* Chunk(SampleHandle sample) const;
  // Plays the chunk on a free channel, growing the channels when all are
  // busy; the channel, or -1 when the play is dropped.
  int StartChannel(Mix_Chunk* chunk);

  std::shared_ptr<SdlContext> context_;
  bool initialised_ = false;
  std::vector<Mix_Chunk*> chunks_;
  std::vector<bool> speech_;  // by handle, beside chunks_
};

}  // namespace vantorix
