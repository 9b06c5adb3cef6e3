#pragma once
// Each song's own band: a drum kit, a bass, a lead and an answering lead,
// a pluck and chord pads, all synthesised as 8-bit signed samples from the
// song's kit plan, so no two songs share a sound.  Melodic instruments hold
// one cycle of their written pitch in 32 samples at the C-2 rate (64 for
// the bass, an octave lower), so every instrument is in tune with every
// other one.  Drums are recorded at the B-3 rate and played on B-3: the
// higher rate keeps the hats' and cymbals' air up to 15 kHz.

#include <cstdint>
#include <vector>

#include "mod_module.h"

namespace vantorix::audio {

// Sample numbers as they appear in the patterns (1-based).
enum Instrument : int {
  kKick = 1,
  kSnare,
  kClosedHat,
  kOpenHat,
  kKickSnare,  // both at once: a single drum channel can still back-beat on a four-on-the-floor
  kCrashKick,
  kTom,
  kKickHat,    // a kick that keeps the hats going on the beat
  kRimshot,
  kBass,
  kLead,
  kAnswerLead,
  kPluck,
  kPadMinor,
  kPadMajor,
  kInstrumentCount = kPadMajor,
};

// Drums sound at their recorded pitch on this note (B-3).
constexpr int kDrumNote = 35;

enum class LeadVoice { kPulse, kSaw, kSquare, kSoft, kBell, kOrgan };

// What makes one song's band sound like itself.
struct KitPlan {
  std::uint64_t noise_seed;
  double kick_hz;        // where the kick's pitch drop ends
  double kick_decay;     // seconds
  double snare_hz;       // shell tone
  double snare_decay;    // seconds of the wires
  double hat_cutoff_hz;  // high-pass corner of the hats' noise
  double metal_hz;       // lowest of the hats' and cymbal's metallic partials
  double open_hat_decay; // seconds
  double tom_hz;
  double bass_brightness;  // 0 dull .. 1 buzzing
  LeadVoice lead;
  double lead_colour;      // 0..1, the voice's main timbre control
  LeadVoice answer;
  double answer_colour;
  double pad_brightness;   // 0..1
};

std::vector<ModSample> MakeInstrumentBank(const KitPlan& kit);

}  // namespace vantorix::audio
