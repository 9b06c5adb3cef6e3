#pragma once
// Helpers for tests of the SDL platform: the dummy drivers, small sound
// and music files written on the spot, and reading what reached the window.

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace vantorix::testing {

// The test environment selects SDL's dummy drivers; a test run by hand gets
// them too, so it never opens a real window or sound card.
inline void UseDummyDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// Sets (or, given nullptr, removes) an environment variable for one scope
// and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      hadOld_ = true;
      old_ = old;
    }
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (hadOld_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::string old_;
  bool hadOld_ = false;
};

inline void PutLe16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
inline void PutLe32(std::string& out, uint32_t value) {
  PutLe16(out, value & 0xFFFF);
  PutLe16(out, value >> 16);
}
inline void PutBe16(std::string& out, uint32_t value) {
  out += static_cast<char>((value >> 8) & 0xFF);
  out += static_cast<char>(value & 0xFF);
}

// A mono 16-bit 44100 Hz RIFF WAVE file holding a square wave of the given
// amplitude (full scale 32767) at about 441 Hz.
inline std::string SquareWaveWav(double seconds, int amplitude) {
  const uint32_t frames = static_cast<uint32_t>(seconds * 44100);
  std::string data;
  for (uint32_t i = 0; i < frames; ++i) {
    const int value = (i / 50) % 2 == 0 ? amplitude : -amplitude;
    PutLe16(data, static_cast<uint16_t>(static_cast<int16_t>(value)));
  }
  std::string wav = "RIFF";
  PutLe32(wav, 36 + static_cast<uint32_t>(data.size()));
  wav += "WAVEfmt ";
  PutLe32(wav, 16);
  PutLe16(wav, 1);      // PCM
  PutLe16(wav, 1);      // mono
  PutLe32(wav, 44100);  // frames a second
  PutLe32(wav, 44100 * 2);
  PutLe16(wav, 2);      // bytes a frame
  PutLe16(wav, 16);     // bits a sample
  wav += "data";
  PutLe32(wav, static_cast<uint32_t>(data.size()));
  return wav + data;
}

// A four-channel ProTracker module: one looping square-wave instrument
// struck on the first row of its only pattern, in two channels.
inline std::string TinyProTrackerModule() {
  std::string mod(20, '\0');
  mod.replace(0, 8, "testsong");
  constexpr int kSampleWords = 32;
  for (int sample = 0; sample < 31; ++sample) {
    std::string name(22, '\0');
    mod += name;
    const bool used = sample == 0;
    PutBe16(mod, used ? kSampleWords : 0);  // length in words
    mod += '\0';                             // finetune
    mod += static_cast<char>(used ? 64 : 0); // volume
    PutBe16(mod, 0);                         // loop start
    PutBe16(mod, used ? kSampleWords : 1);   // loop length (1: no loop)
  }
  mod += static_cast<char>(1);    // song length: one position
  mod += static_cast<char>(127);  // restart byte
  mod += std::string(128, '\0');  // order table: pattern 0
  mod += "M.K.";
  std::string pattern(64 * 4 * 4, '\0');
  constexpr int kPeriod = 428;  // C in the middle octave
  for (int channel = 0; channel < 2; ++channel) {
    const size_t at = static_cast<size_t>(channel) * 4;
    pattern[at] = static_cast<char>((1 & 0xF0) | (kPeriod >> 8));
    pattern[at + 1] = static_cast<char>(kPeriod & 0xFF);
    pattern[at + 2] = static_cast<char>((1 & 0x0F) << 4);
  }
  mod += pattern;
  for (int i = 0; i < kSampleWords * 2; ++i) mod += static_cast<char>(i < kSampleWords ? 100 : -100);
  return mod;
}

// The colour of one pixel of the window as last presented, as 0xRRGGBB.
inline uint32_t WindowPixel(SDL_Window* window, int x, int y) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0xFFFFFFFFu;
  SDL_LockSurface(surface);
  const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
  uint32_t raw = 0;
  const int bytes = surface->format->BytesPerPixel;
  for (int i = 0; i < bytes; ++i) raw |= static_cast<uint32_t>(row[x * bytes + i]) << (8 * i);
  SDL_UnlockSurface(surface);
  uint8_t r = 0, g = 0, b = 0;
  SDL_GetRGB(raw, surface->format, &r, &g, &b);
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

// How many pixels inside a window rectangle are not black.
inline int LitPixels(SDL_Window* window, int x0, int y0, int w, int h) {
  int lit = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if ((WindowPixel(window, x, y) & 0xFFFFFF) != 0) ++lit;
  return lit;
}

}  // namespace vantorix::testing
