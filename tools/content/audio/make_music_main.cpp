// Composes every song of the game as a ProTracker module and writes the
// playlist that names them, the menu song first.
// Usage: vx_audio_music OUTPUT_DIR

#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "composer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: vx_audio_music OUTPUT_DIR\n";
    return 2;
  }
  try {
    const std::string dir = argv[1];
    std::ofstream playlist(dir + "/playlist.txt", std::ios::binary);
    for (const auto& plan : vantorix::audio::SongBook()) {
      const auto bytes = vantorix::audio::EncodeMod(vantorix::audio::ComposeSong(plan));
      std::ofstream out(dir + "/" + plan.file_name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!out) throw std::runtime_error("cannot write " + plan.file_name);
      playlist << plan.file_name << ',' << plan.title << '\n';
    }
    if (!playlist) throw std::runtime_error("cannot write playlist.txt");
  } catch (const std::exception& e) {
    std::cerr << "vx_audio_music: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
