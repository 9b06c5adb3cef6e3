#include "platform/sdl/sdl_sound.h"

#include <algorithm>
#include <cstdio>

#include "platform/wave_format.h"

namespace vantorix {

SdlSound::SdlSound(std::shared_ptr<SdlContext> context) : context_(std::move(context)) {}

SdlSound::~SdlSound() {
  for (Mix_Chunk* chunk : chunks_)
    if (chunk != nullptr) Mix_FreeChunk(chunk);
}

void SdlSound::Initialize() {
  context_->OpenAudio();  // throws GameError when there is no output
  if (initialised_) return;
  Mix_AllocateChannels(kInitialChannels);
  Mix_Volume(-1, kChannelVolume);
  initialised_ = true;
}

SampleHandle SdlSound::LoadWave(const std::string& path) {
  if (!initialised_) return kNoSample;
  // The mixer would also take other formats; samples are WAVE files only,
  // checked before the mixer converts them.
  if (const std::string problem = WaveFileProblem(path); !problem.empty()) {
    std::fprintf(stderr, "vantorix: %s: %s\n", path.c_str(), problem.c_str());
    return kNoSample;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (chunk == nullptr) return kNoSample;
  for (size_t i = 0; i < chunks_.size(); ++i) {
    if (chunks_[i] == nullptr) {
      chunks_[i] = chunk;
      return static_cast<SampleHandle>(i);
    }
  }
  chunks_.push_back(chunk);
  return static_cast<SampleHandle>(chunks_.size() - 1);
}

Mix_Chunk* SdlSound::Chunk(SampleHandle sample) const {
  if (sample < 0 || static_cast<size_t>(sample) >= chunks_.size()) return nullptr;
  return chunks_[static_cast<size_t>(sample)];
}

void SdlSound::Play(SampleHandle sample) {
  Mix_Chunk* chunk = Chunk(sample);
  if (chunk == nullptr || !initialised_) return;
  if (Mix_PlayChannel(-1, chunk, 0) >= 0) return;
  const int channels = Mix_AllocateChannels(-1);
  if (channels >= kMaxChannels) return;
  const int grown = std::min(kMaxChannels, std::max(kInitialChannels, channels * 2));
  Mix_AllocateChannels(grown);
  for (int channel = channels; channel < grown; ++channel) Mix_Volume(channel, kChannelVolume);
  Mix_PlayChannel(-1, chunk, 0);
}

void SdlSound::Free(SampleHandle sample) {
  Mix_Chunk* chunk = Chunk(sample);
  if (chunk == nullptr) return;
  Mix_FreeChunk(chunk);  // stops its copies that still sound
  chunks_[static_cast<size_t>(sample)] = nullptr;
}

}  // namespace vantorix
