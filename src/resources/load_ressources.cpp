// Filling the image and sample lists and the playlist, once, at the first
// activation of the window.

#include <cstdio>
#include <exception>

#include "platform/files.h"
#include "platform/image_catalogue.h"
#include "platform/wave_list.h"
#include "shell/form.h"

namespace vantorix {
namespace {

// Loose files are looked for below the working folder, not beside the
// program: a developer can drop edited pictures next to where they start
// the game.
constexpr const char* kLooseSoundsFolder = "Sounds";
constexpr const char* kLooseGraphicsFolder = "Graphics";

std::string LooseFile(const char* folder, const std::string& name) {
  return FindPath("", std::string(folder) + "/" + name);
}

}  // namespace

void TForm1::LoadRessources() {
  WriteLog("ENTER -> LoadRessources");

  WriteLog("Load Music");
  const std::string music_archive = FindPath(ProgramDir, "Music.DAT");
  if (FileExists(music_archive)) {
    WriteLog("-> Loading archive Music.dat");
    zlib.OpenArchive(music_archive);
    zlib.ExtractAll(TempDir);
    const std::string playlist = FindPath(TempDir, "playlist.txt");
    if (FileExists(playlist)) Playlist = ReadTextLines(playlist);
    // The module files stay: songs are played from the extraction folder.
    DeleteFileIfExists(playlist);
  }

  WriteLog("Load Sounds");
  const std::string sound_archive = FindPath(ProgramDir, "Sounds.DAT");
  if (FileExists(sound_archive)) {
    WriteLog("-> Loading archive Sounds.dat");
    zlib.OpenArchive(sound_archive);
    zlib.ExtractAll(TempDir);
    for (int i = 0; i < WaveList::kCount; ++i) {
      const std::string file = FindPath(TempDir, std::string(WaveList::Names()[i]) + ".WAV");
      if (!FileExists(file)) continue;
      WaveList.Load(i, file);
      DeleteFileIfExists(file);
    }
  } else {
    WriteLog("-> Loading sounds in \\Sounds");
    for (int i = 0; i < WaveList::kCount; ++i) {
      const std::string file = LooseFile(kLooseSoundsFolder, std::string(WaveList::Names()[i]) + ".WAV");
      if (FileExists(file)) WaveList.Load(i, file);
    }
  }

  WriteLog("Load Images");
  const std::string graphics_archive = FindPath(ProgramDir, "Graphics.DAT");
  const bool from_archive = FileExists(graphics_archive);
  if (from_archive) {
    WriteLog("-> Loading archive Graphics.dat");
    zlib.OpenArchive(graphics_archive);
    zlib.ExtractAll(TempDir);
  } else {
    WriteLog("-> Loading graphics in \\Graphics");
  }
  for (int i = 0; i < ImageList.Count(); ++i) {
    const std::string name = ImageList.Item(i).Name + ".GIF";
    const std::string file = from_archive ? FindPath(TempDir, name) : LooseFile(kLooseGraphicsFolder, name);
    if (!FileExists(file)) continue;
    try {
      ImageList.LoadPicture(i, file);
    } catch (const std::exception& error) {
      // One damaged picture leaves only its own item empty; the rest of
      // the game still has something to draw.
      std::fprintf(stderr, "vantorix: %s\n", error.what());
    }
    if (from_archive) DeleteFileIfExists(file);
  }
  // Items cut themselves into patterns whenever a picture is set, so there
  // is no separate rebuilding pass.
}

}  // namespace vantorix
