#pragma once
// Sound-effect output.  Samples are RIFF WAVE files; a play never waits and
// any number of copies of one sample may sound at once.

#include <string>

namespace vantorix {

using SampleHandle = int;
constexpr SampleHandle kNoSample = -1;

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  // Throws GameError when no sound output can be opened.
  virtual void Initialize() = 0;
  // Returns kNoSample when the file is missing or not a RIFF WAVE file.
  virtual SampleHandle LoadWave(const std::string& path) = 0;
  virtual void Play(SampleHandle sample) = 0;
  virtual void Free(SampleHandle sample) = 0;
  // The sample is an announcer line: the music ducks while it plays, so
  // the words stay clear.  Devices without music may ignore it.
  virtual void MarkSpeech(SampleHandle /*sample*/) {}
};

}  // namespace vantorix
