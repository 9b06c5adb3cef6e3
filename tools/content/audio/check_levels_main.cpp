// The build's level check: every shipped sample within 2 LU of its
// loudness target and its true peak at most -1 dBFS.  Writes the measured
// table to REPORT and exits non-zero (failing the build) when a sample
// misses, so a changed recipe cannot ship quietly too loud or too soft.
// Usage: vx_audio_check_levels SOUNDS_DIR REPORT NAME...
//   NAME is a sample name: an effect from the recipes, anything else an
//   announcer line.

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "announcer_voice.h"
#include "effect_synth.h"
#include "level_control.h"
#include "loudness.h"

namespace {

constexpr double kLoudnessToleranceLu = 2.0;

double TargetFor(const std::string& name) {
  for (const auto& recipe : vantorix::audio::EffectRecipes())
    if (recipe.name == name) return recipe.loudness_lufs;
  return vantorix::audio::kAnnouncerLoudnessLufs;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vantorix::audio;
  if (argc < 4) {
    std::cerr << "usage: vx_audio_check_levels SOUNDS_DIR REPORT NAME...\n";
    return 2;
  }
  try {
    std::ofstream report(argv[2]);
    report << "sample        target  LUFS  true peak dBFS\n";
    int misses = 0;
    for (int i = 3; i < argc; ++i) {
      const std::string name = argv[i];
      const MonoSound sound = ReadWaveFile(std::string(argv[1]) + "/" + name + ".WAV");
      const double target = TargetFor(name);
      const double loudness = SampleLoudness(sound.samples, sound.rate);
      const double peak = TruePeakDb(sound.samples);
      char line[128];
      std::snprintf(line, sizeof line, "%-12s %7.1f %5.1f %6.1f", name.c_str(), target, loudness,
                    peak);
      report << line << "\n";
      // A NaN or silent sample fails both comparisons the right way.
      const bool loud_ok =
          loudness >= target - kLoudnessToleranceLu && loudness <= target + kLoudnessToleranceLu;
      const bool peak_ok = peak <= kTruePeakCeilingDb;
      if (!loud_ok || !peak_ok) {
        std::cerr << "vx_audio_check_levels: " << line
                  << (loud_ok ? "" : "  loudness off target by more than 2 LU")
                  << (peak_ok ? "" : "  true peak above -1 dBFS") << "\n";
        ++misses;
      }
    }
    if (!report) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    if (misses > 0) {
      std::remove(argv[2]);  // no report: the next build checks again
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "vx_audio_check_levels: " << e.what() << "\n";
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
