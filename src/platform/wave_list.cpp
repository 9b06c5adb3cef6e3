/*
 * Keeps one device sample handle per fixed name, indexed by the name's position in kNames, with
 * kNoSample marking an empty slot. Load and Clear free a slot's handle through the device before
 * refilling or emptying it. Play looks the name up without regard to ASCII case.
 */
#include "platform/wave_list.h"

#include "platform/ascii_case.h"

namespace vantorix {

namespace {

constexpr std::array<std::string_view, WaveList::kCount> kNames = {
    "ex",      "g",     "m",        "m1",     "m2",     "m3",       "flame",
    "item",    "rock",  "battle",   "carnage", "vantorix", "grenades", "health",
    "mines",   "rampage", "rocket", "rush",   "flamethrower", "u_got_em", "eliminated"};

}  // namespace

const std::array<std::string_view, WaveList::kCount>& WaveList::Names() { return kNames; }

WaveList::WaveList(SoundDevice& device) : device_(device) { samples_.fill(kNoSample); }

WaveList::~WaveList() { Clear(); }

int WaveList::IndexOf(std::string_view name) {
  for (int i = 0; i < kCount; ++i)
    if (EqualsIgnoreAsciiCase(kNames[static_cast<size_t>(i)], name)) return i;
  return -1;
}

bool WaveList::Load(int index, const std::string& path) {
  if (index < 0 || index >= kCount) return false;
  SampleHandle& slot = samples_[static_cast<size_t>(index)];
  // The old sample is freed before loading, so a failed load leaves the slot empty instead of
  // holding the old sound.
  if (slot != kNoSample) device_.Free(slot);
  slot = device_.LoadWave(path);
  if (slot == kNoSample) return false;
  // kFirstAnnouncerLine is 9, the index of "battle", so it and every later name are marked as
  // speech.
  if (index >= kFirstAnnouncerLine) device_.MarkSpeech(slot);
  return true;
}

bool WaveList::Play(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) return false;
  const SampleHandle sample = samples_[static_cast<size_t>(index)];
  if (sample != kNoSample) device_.Play(sample);
  return true;
}

bool WaveList::Loaded(int index) const {
  return index >= 0 && index < kCount && samples_[static_cast<size_t>(index)] != kNoSample;
}

void WaveList::Clear() {
  for (SampleHandle& sample : samples_) {
    if (sample != kNoSample) device_.Free(sample);
    // Resetting each slot lets the destructor's Clear run after an earlier Clear without freeing a
    // handle twice.
    sample = kNoSample;
  }
}

}  // namespace vantorix
