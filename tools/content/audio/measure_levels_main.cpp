// Prints the level measures of WAVE files, one line each: integrated
// loudness as the samples are levelled (LUFS), true peak (dBFS), the share
// of energy below 100 Hz, between 150 and 800 Hz, between 1 and 4 kHz
// (vowel formants) and between 4 and 8 kHz (the hiss of s and sh).
// Meant for the mono samples; a stereo file is folded to mono first.
// Usage: vx_audio_measure FILE.WAV...

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "band_energy.h"
#include "loudness.h"
#include "wave_file.h"

int main(int argc, char** argv) {
  using namespace vantorix::audio;
  if (argc < 2) {
    std::cerr << "usage: vx_audio_measure FILE.WAV...\n";
    return 2;
  }
  std::printf("%-28s %8s %8s %7s %7s %7s %7s\n", "file", "LUFS", "TP dBFS", "<100Hz", "150-800",
              "1-4kHz", "4-8kHz");
  try {
    for (int i = 1; i < argc; ++i) {
      const MonoSound sound = ReadWaveFile(argv[i]);
      const std::string name =
          std::string(argv[i]).substr(std::string(argv[i]).find_last_of('/') + 1);
      std::printf("%-28s %8.1f %8.1f %6.0f%% %6.0f%% %6.1f%% %6.1f%%\n", name.c_str(),
                  SampleLoudness(sound.samples, sound.rate), TruePeakDb(sound.samples),
                  100 * BandEnergyShare(sound.samples, sound.rate, 0, 100),
                  100 * BandEnergyShare(sound.samples, sound.rate, 150, 800),
                  100 * BandEnergyShare(sound.samples, sound.rate, 1000, 4000),
                  100 * BandEnergyShare(sound.samples, sound.rate, 4000, 8000));
    }
  } catch (const std::exception& e) {
    std::cerr << "vx_audio_measure: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
