#pragma once
// The game's named sound samples, in their fixed order.  The rest of the
// game plays them by name; which one is found where is decided here once.

#include <array>
#include <string>
#include <string_view>

#include "platform/sound.h"

namespace vantorix {

class WaveList {
 public:
  static constexpr int kCount = 21;
  static const std::array<std::string_view, kCount>& Names();

  explicit WaveList(SoundDevice& device);
  ~WaveList();
  WaveList(const WaveList&) = delete;
  WaveList& operator=(const WaveList&) = delete;

  // The index of a sample name, ignoring the case of ASCII letters; -1
  // when no sample has that name.
  static int IndexOf(std::string_view name);
  // From "battle" on, every sample is an announcer line.
  static constexpr int kFirstAnnouncerLine = 9;


  // Loads a RIFF WAVE file into the sample at index, replacing what it
  // held; an announcer line is marked as speech on the device.
  // False (and the sample left empty) when the index is out of range or the
  // file cannot be loaded.
  bool Load(int index, const std::string& path);

  // Plays the named sample once without waiting.  False when no sample has
  // that name (the caller reports it); an empty sample plays nothing but
  // the name is still known, so that gives true.
  bool Play(std::string_view name);

  bool Loaded(int index) const;
  // Frees every loaded sample.
  void Clear();

 private:
  SoundDevice& device_;
  std::array<SampleHandle, kCount> samples_;
};

}  // namespace vantorix
