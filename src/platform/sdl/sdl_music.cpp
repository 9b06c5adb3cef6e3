/*
 * Loaded songs live in a handle-keyed map beside their own volumes, and playing_ names the one the
 * mixer is looping, or kNoSong. The audio output is shared through the context, so Close only
 * halts the music. The destructor halts playback before freeing every loaded song.
 */
#include "platform/sdl/sdl_music.h"

#include "platform/errors.h"
#include "platform/sdl/audio_formats.h"
#include "platform/sdl/music_duck.h"

namespace vantorix {

SdlMusic::SdlMusic(std::shared_ptr<SdlContext> context) : context_(std::move(context)) {}

SdlMusic::~SdlMusic() {
  if (playing_ != kNoSong) Mix_HaltMusic();
  for (auto& [handle, song] : songs_) Mix_FreeMusic(song.Music);
}

void SdlMusic::Initialize() {
  try {
    context_->OpenAudio();
  } catch (const GameError&) {
    // The game does not look at this result; loading a song reports it.
  }
}

void SdlMusic::Close() {
  if (context_->AudioOpen()) Mix_HaltMusic();
  playing_ = kNoSong;
}

SongHandle SdlMusic::LoadSong(const std::string& path) {
  // Loading retries opening the output, so a failed Initialize only means each load returns
  // kNoSong until the output opens.
  if (!context_->AudioOpen()) Initialize();
  if (!context_->AudioOpen()) return kNoSong;
  Mix_Music* music = Mix_LoadMUS(path.c_str());
  if (music == nullptr) return kNoSong;
  // Handles count up from 1 and are not reused after FreeSong.
  const SongHandle handle = nextHandle_++;
  songs_[handle] = Song{music, kMaxMasterVolume};
  return handle;
}

bool SdlMusic::PlaySong(SongHandle song) {
  const auto found = songs_.find(song);
  if (found == songs_.end()) return false;
  // The volume reaches the duck before play starts, so the song begins at its own level.
  context_->Duck.SetMasterVolume(found->second.Volume);
  if (Mix_PlayMusic(found->second.Music, -1) != 0) return false;
  playing_ = song;
  return true;
}

void SdlMusic::FreeSong(SongHandle song) {
  const auto found = songs_.find(song);
  if (found == songs_.end()) return;
  if (playing_ == song) {
    Mix_HaltMusic();
    playing_ = kNoSong;
  }
  Mix_FreeMusic(found->second.Music);
  songs_.erase(found);
}

int SdlMusic::GetMasterVolume(SongHandle song) {
  const auto found = songs_.find(song);
  return found == songs_.end() ? 0 : found->second.Volume;
}

void SdlMusic::SetMasterVolume(SongHandle song, int volume) {
  const auto found = songs_.find(song);
  if (found == songs_.end()) return;
  found->second.Volume = ClampMasterVolume(volume);
  if (playing_ == song) context_->Duck.SetMasterVolume(found->second.Volume);
}

}  // namespace vantorix
