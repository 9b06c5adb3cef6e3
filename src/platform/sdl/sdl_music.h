#pragma once
// Tracker modules through SDL_mixer (MOD, XM and kin).  Songs loop until
// they are stopped; each song keeps its own volume in 0..256, starting at
// full volume, which the mixer plays well under the sound effects and
// lower still while the announcer speaks (see audio_formats.h).

#include <SDL2/SDL_mixer.h>

#include <map>
#include <memory>
#include <string>

#include "platform/music.h"
#include "platform/sdl/sdl_context.h"

namespace vantorix {

class SdlMusic final : public MusicPlayer {
 public:
  explicit SdlMusic(std::shared_ptr<SdlContext> context);
  ~SdlMusic() override;

  // Starts the shared audio output if the sound effects have not already;
  // a failure is only noted: songs then fail to load.
  void Initialize() override;
  // Stops any song; the output stays open for the sound effects.
  void Close() override;
  SongHandle LoadSong(const std::string& path) override;
  bool PlaySong(SongHandle song) override;
  void FreeSong(SongHandle song) override;
  // The song's volume, 0..256; 0 for a handle that names no loaded song.
  int GetMasterVolume(SongHandle song) override;
  // Clamped into 0..256; ignored for a handle that names no loaded song.
  void SetMasterVolume(SongHandle song, int volume) override;

 private:
  struct Song {
    Mix_Music* Music = nullptr;
    int Volume = 256;
  };

  std::shared_ptr<SdlContext> context_;
  std::map<SongHandle, Song> songs_;
  SongHandle nextHandle_ = 1;
  SongHandle playing_ = kNoSong;
};

}  // namespace vantorix
