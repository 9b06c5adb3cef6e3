#include "platform/sdl/sdl_sound.h"

#include <algorithm>
#include <cstdio>

#include "platform/wave_format.h"

namespace vantorix {

namespace {

// The duck's mixer effect: leaves the sound as it is; only its end matters.
void PassThrough(int /*channel*/, void* /*stream*/, int /*length*/, void* /*duck*/) {}

void LineEnded(int /*channel*/, void* duck) { static_cast<MusicDuck*>(duck)->LineFinished(); }

}  // namespace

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
      speech_[i] = false;
      return static_cast<SampleHandle>(i);
    }
  }
  chunks_.push_back(chunk);
  speech_.push_back(false);
  return static_cast<SampleHandle>(chunks_.size() - 1);
}

Mix_Chunk* SdlSound::Chunk(SampleHandle sample) const {
  if (sample < 0 || static_cast<size_t>(sample) >= chunks_.size()) return nullptr;
  return chunks_[static_cast<size_t>(sample)];
}

int SdlSound::StartChannel(Mix_Chunk* chunk) {
  if (const int channel = Mix_PlayChannel(-1, chunk, 0); channel >= 0) return channel;
  const int channels = Mix_AllocateChannels(-1);
  if (channels >= kMaxChannels) return -1;
  const int grown = std::min(kMaxChannels, std::max(kInitialChannels, channels * 2));
  Mix_AllocateChannels(grown);
  for (int channel = channels; channel < grown; ++channel) Mix_Volume(channel, kChannelVolume);
  return Mix_PlayChannel(-1, chunk, 0);
}

void SdlSound::Play(SampleHandle sample) {
  Mix_Chunk* chunk = Chunk(sample);
  if (chunk == nullptr || !initialised_) return;
  const int channel = StartChannel(chunk);
  if (channel < 0 || !speech_[static_cast<size_t>(sample)]) return;
  context_->Duck.LineStarted();
  if (Mix_RegisterEffect(channel, PassThrough, LineEnded, &context_->Duck) == 0) context_->Duck.LineFinished();
}

void SdlSound::Free(SampleHandle sample) {
  Mix_Chunk* chunk = Chunk(sample);
  if (chunk == nullptr) return;
  // Freeing stops the chunk's copies without ending their channels'
  // effects; halting a line's channel first lifts its duck.
  if (speech_[static_cast<size_t>(sample)]) {
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
      if (Mix_GetChunk(channel) == chunk && Mix_Playing(channel)) Mix_HaltChannel(channel);
  }
  Mix_FreeChunk(chunk);  // stops its copies that still sound
  chunks_[static_cast<size_t>(sample)] = nullptr;
}

void SdlSound::MarkSpeech(SampleHandle sample) {
  if (Chunk(sample) != nullptr) speech_[static_cast<size_t>(sample)] = true;
}

}  // namespace vantorix
