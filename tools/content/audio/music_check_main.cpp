// Plays the composed songs offline and fails the build when one of them
// would wear thin or sit at the wrong level: too short a pass before it
// loops, too much of it a near copy of itself, or a loudness away from
// the level the game's music volume was set for.  With --report it also prints every measure and
// writes each song as a WAVE file for a person to listen to.
// Usage: vx_audio_music_check MUSIC_DIR [--report LISTEN_DIR]

#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "mod_reader.h"
#include "mod_renderer.h"
#include "mix_level.h"
#include "mod_timeline.h"
#include "song_measures.h"
#include "wave_file.h"

namespace {

using namespace vantorix::audio;

// A match lasts minutes: a song must run this long before anything repeats.
constexpr double kMinimumLoopSeconds = 150.0;
// Share of 4-second windows allowed a near copy elsewhere in the song.
constexpr double kMaximumNearCopyShare = 0.25;
// How far a song may stray from the loudness every song is mixed to.
constexpr double kLoudnessToleranceLu = 1.0;

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> PlaylistFiles(const std::string& dir) {
  std::ifstream in(dir + "/playlist.txt");
  if (!in) throw std::runtime_error("cannot read playlist.txt");
  std::vector<std::string> files;
  for (std::string line; std::getline(in, line);) files.push_back(line.substr(0, line.find(',')));
  return files;
}

void WriteListeningCopy(const std::string& path, const RenderedSong& rendered) {
  MonoSound sound;
  sound.rate = rendered.rate;
  sound.samples = rendered.Mono();
  // Four channels at full volume never meet in these songs: the mix
  // peaks near half scale, so this brings it close to full.
  for (float& s : sound.samples) s *= 1.8f;
  WriteWaveFile(path, sound);
}

}  // namespace

int main(int argc, char** argv) {
  const bool report = argc == 4 && std::string(argv[2]) == "--report";
  if (argc != 2 && !report) {
    std::cerr << "usage: vx_audio_music_check MUSIC_DIR [--report LISTEN_DIR]\n";
    return 2;
  }
  try {
    const std::string dir = argv[1];
    std::vector<std::string> files = PlaylistFiles(dir);
    std::vector<ModSong> songs;
    for (const auto& file : files) songs.push_back(DecodeMod(ReadBytes(dir + "/" + file)));

    bool failed = false;
    if (report) {
      std::printf("| Song | Loop s | Near-copy windows | Drums >2 kHz | Mix >2 kHz | Instruments | Shared | LUFS |\n");
      std::printf("|---|---|---|---|---|---|---|---|\n");
    }
    for (std::size_t i = 0; i < songs.size(); ++i) {
      const RenderedSong rendered = RenderMod(songs[i], kMeasureRate);
      const SongMeasures m = report ? MeasureSong(songs[i], rendered) : MeasureForCheck(songs[i], rendered);
      if (m.loop_seconds < kMinimumLoopSeconds) {
        std::cerr << files[i] << ": plays " << m.loop_seconds << " s before it loops, needs " << kMinimumLoopSeconds << " s\n";
        failed = true;
      }
      if (m.near_copy_share > kMaximumNearCopyShare) {
        std::cerr << files[i] << ": " << m.near_copy_share * 100 << " % of its 4 s windows have a near copy, limit "
                  << kMaximumNearCopyShare * 100 << " %\n";
        failed = true;
      }
      if (std::abs(m.loudness_lufs - kSongLoudnessLufs) > kLoudnessToleranceLu) {
        std::cerr << files[i] << ": " << m.loudness_lufs << " LUFS, should be within " << kLoudnessToleranceLu << " LU of "
                  << kSongLoudnessLufs << "\n";
        failed = true;
      }
      if (report) {
        std::vector<const ModSong*> others;
        for (std::size_t j = 0; j < songs.size(); ++j) {
          if (j != i) others.push_back(&songs[j]);
        }
        std::printf("| %s | %.1f | %.0f %% | %.1f %% | %.1f %% | %zu | %d | %.1f |\n", files[i].c_str(), m.loop_seconds,
                    m.near_copy_share * 100, m.drum_energy_above_2k * 100, m.mix_energy_above_2k * 100,
                    m.instruments.size(), SharedInstruments(songs[i], others), m.loudness_lufs);
        WriteListeningCopy(std::string(argv[3]) + "/" + files[i].substr(0, files[i].find('.')) + ".wav", rendered);
      }
    }
    return failed ? 1 : 0;
  } catch (const std::exception& e) {
    std::cerr << "vx_audio_music_check: " << e.what() << "\n";
    return 1;
  }
}
