#pragma once
// Tracker-module music: one song loaded at a time, with a master volume in
// 0..256.

#include <string>

namespace vantorix {

using SongHandle = int;
constexpr SongHandle kNoSong = -1;

class MusicPlayer {
 public:
  virtual ~MusicPlayer() = default;
  virtual void Initialize() = 0;
  virtual void Close() = 0;
  // Returns kNoSong when the module cannot be loaded.
  virtual SongHandle LoadSong(const std::string& path) = 0;
  virtual bool PlaySong(SongHandle song) = 0;
  virtual void FreeSong(SongHandle song) = 0;
  virtual int GetMasterVolume(SongHandle song) = 0;
  virtual void SetMasterVolume(SongHandle song, int volume) = 0;
};

}  // namespace vantorix
