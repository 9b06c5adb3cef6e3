#pragma once
// The band every song shares: drums, bass, leads and chord pads, all
// synthesised as 8-bit signed samples.  Melodic instruments hold one cycle
// of their written pitch in 32 samples at the C-2 rate (64 for the bass,
// an octave lower), so every instrument is in tune with every other one.

#include <vector>

#include "mod_module.h"

namespace vantorix::audio {

// Sample numbers as they appear in the patterns (1-based).
enum Instrument : int {
  kKick = 1,
  kSnare,
  kHat,
  kKickSnare,  // both at once: a single drum channel can still back-beat on a four-on-the-floor
  kCrashKick,
  kTom,
  kBass,
  kPulseLead,
  kSoftLead,
  kPluck,
  kPadMinor,
  kPadMajor,
  kInstrumentCount = kPadMajor,
};

// Drums sound at their recorded pitch on this note (C-3).
constexpr int kDrumNote = 24;

std::vector<ModSample> MakeInstrumentBank();

}  // namespace vantorix::audio
