#pragma once
// Sound effects through SDL_mixer.  A play never waits: it takes a free
// mixing channel, and when every channel is busy the mixer gets more, so
// overlapping copies of a sample always sound.

#include <SDL2/SDL_mixer.h>

#include <memory>
#include <string>
#include <vector>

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

  // Channels start at this count and double when all are busy, up to the
  // limit, beyond which a play is dropped rather than grow without end.
  static constexpr int kInitialChannels = 16;
  static constexpr int kMaxChannels = 1024;
  // Each channel mixes at 3/4 of full scale, so that a battle's worth of
  // overlapping shots and explosions does not clip harshly.
  static constexpr int kChannelVolume = 96;

 private:
  Mix_Chunk* Chunk(SampleHandle sample) const;

  std::shared_ptr<SdlContext> context_;
  bool initialised_ = false;
  std::vector<Mix_Chunk*> chunks_;
};

}  // namespace vantorix
