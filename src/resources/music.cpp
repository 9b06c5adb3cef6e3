// Background music: the intro and menu song, a random song per match, the
// next-song and volume keys.

#include "platform/files.h"
#include "shell/form.h"
#include "shell/text_fields.h"

namespace vantorix {

void TForm1::PlaySong(int Index) {
  WriteLog("ENTER -> PlaySong");
  StopMusic();
  if (Playlist.empty()) {
    // Nothing to play; callers stop asking.
    MusicPlaying = true;
    return;
  }
  const int count = static_cast<int>(Playlist.size());
  if (Index == -1) {
    // Line 0 is the menu song and never a match song, unless it is the
    // only song there is.
    Index = count > 1 ? 1 + Random.Below(count - 1) : 0;
  }
  std::string file;
  if (Index >= 0 && Index < count) {
    const std::string name = GetField(Playlist[static_cast<size_t>(Index)], ',', 1);
    // The playlist comes out of an archive: only a plain name may point
    // at a file, and only inside the extraction folder.
    if (IsPlainFileName(name)) file = FindPath(TempDir, name);
  }
  if (!FileExists(file)) {
    FatalError("PlaySong -> File not found");
    return;
  }
  P.music->Initialize();
  MusicModule = P.music->LoadSong(file);
  P.music->PlaySong(MusicModule);
  MusicPlaying = true;
}

void TForm1::StopMusic() {
  WriteLog("ENTER -> StopMusic");
  if (!MusicPlaying) return;
  P.music->FreeSong(MusicModule);
  P.music->Close();
  MusicModule = kNoSong;
  MusicPlaying = false;
}

void TForm1::NextSong() {
  if (Playlist.empty()) return;
  ++SongIndex;
  if (SongIndex >= static_cast<int32_t>(Playlist.size()) || SongIndex < 0) SongIndex = 0;
  PlaySong(SongIndex);
  ShowInfo("Playing " + GetField(Playlist[static_cast<size_t>(SongIndex)], ',', 2));
}

void TForm1::ChangeMusicVolume(int Delta) {
  // No limits of our own: the player decides what a volume means and the
  // line shows what it made of the request.
  P.music->SetMasterVolume(MusicModule, P.music->GetMasterVolume(MusicModule) + Delta);
  ShowInfo("MUSIC VOLUME: " + std::to_string(P.music->GetMasterVolume(MusicModule)));
}

}  // namespace vantorix
