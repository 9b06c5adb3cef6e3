// Post-processes one spoken line into an announcer sample.
// Usage: vx_audio_voice SPOKEN.wav OUTPUT.WAV

#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "announcer_voice.h"

// Reads the spoken WAVE file, refuses one with no samples, turns it into an announcer line and
// writes that out. A wrong argument count exits with 2, and any thrown error is printed and exits
// with 1.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vx_audio_voice SPOKEN.wav OUTPUT.WAV\n";
    return 2;
  }
  try {
    const auto spoken = vantorix::audio::ReadWaveFile(argv[1]);
    if (spoken.samples.empty()) throw std::runtime_error(std::string(argv[1]) + " holds no sound");
    vantorix::audio::WriteWaveFile(argv[2], vantorix::audio::MakeAnnouncerLine(spoken));
  } catch (const std::exception& e) {
    std::cerr << "vx_audio_voice: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
