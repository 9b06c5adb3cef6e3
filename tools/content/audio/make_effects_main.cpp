// Writes every synthesised effect sample as <name>.WAV into one folder.
// Usage: vx_audio_effects OUTPUT_DIR

#include <exception>
#include <iostream>

#include "effect_synth.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: vx_audio_effects OUTPUT_DIR\n";
    return 2;
  }
  try {
    for (const auto& recipe : vantorix::audio::EffectRecipes()) {
      vantorix::audio::WriteWaveFile(std::string(argv[1]) + "/" + recipe.name + ".WAV",
                                     vantorix::audio::MakeEffect(recipe.name));
    }
  } catch (const std::exception& e) {
    std::cerr << "vx_audio_effects: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
