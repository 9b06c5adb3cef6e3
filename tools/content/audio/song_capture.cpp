#include "song_capture.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <stdexcept>

namespace vantorix::audio {
namespace {

constexpr int kRate = 44100;

struct Capture {
  const VolumeByBuffer* volume = nullptr;
  std::vector<std::int16_t> interleaved;
  std::size_t buffers = 0;
  std::size_t wanted = 0;  // values, two a frame
  std::atomic<bool> full{false};
};

// Runs on the audio thread after each buffer is mixed; sets the music
// volume the next buffer is mixed with, as the game's duck does.
void KeepBuffer(void* context, Uint8* stream, int bytes) {
  auto& capture = *static_cast<Capture*>(context);
  if (capture.full) return;
  const auto* values = reinterpret_cast<const std::int16_t*>(stream);
  const auto count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
  // The buffers before the song starts are silent; keep whole buffers from
  // its first sound, so buffer numbers match the game's volume changes.
  if (capture.interleaved.empty() &&
      std::all_of(values, values + count, [](std::int16_t v) { return v == 0; }))
    return;
  capture.interleaved.insert(capture.interleaved.end(), values, values + count);
  ++capture.buffers;
  Mix_VolumeMusic((*capture.volume)(capture.buffers));
  if (capture.interleaved.size() >= capture.wanted) capture.full = true;
}

// The disk driver announces itself loudly on every open; nothing else is
// logged here that matters more than the exceptions below.
void QuietLog(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

StereoSound CaptureSong(const std::string& module_path, const VolumeByBuffer& volume,
                        double seconds) {
  SDL_LogSetOutputFunction(QuietLog, nullptr);
  SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
  SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);  // mix as fast as the machine can
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    throw std::runtime_error(std::string("SDL audio: ") + SDL_GetError());
  Mix_Init(MIX_INIT_MOD);
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kCaptureBufferFrames) != 0) {
    throw std::runtime_error(std::string("SDL_mixer: ") + Mix_GetError());
  }
  Mix_Music* music = Mix_LoadMUS(module_path.c_str());
  if (music == nullptr) throw std::runtime_error(module_path + ": " + Mix_GetError());
  Capture capture;
  capture.volume = &volume;
  capture.wanted = static_cast<std::size_t>(seconds * kRate) * 2;
  capture.interleaved.reserve(capture.wanted + 2 * kCaptureBufferFrames * 2);
  Mix_VolumeMusic(volume(0));
  Mix_SetPostMix(KeepBuffer, &capture);
  Mix_PlayMusic(music, 0);
  while (!capture.full && Mix_PlayingMusic()) SDL_Delay(1);
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltMusic();
  Mix_FreeMusic(music);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);

  StereoSound out;
  out.rate = kRate;
  const std::size_t frames = std::min(capture.interleaved.size(), capture.wanted) / 2;
  for (std::size_t f = 0; f < frames; ++f) {
    out.left.push_back(static_cast<float>(capture.interleaved[2 * f] / 32768.0));
    out.right.push_back(static_cast<float>(capture.interleaved[2 * f + 1] / 32768.0));
  }
  return out;
}

}  // namespace vantorix::audio
