#pragma once
// How a song is laid out: key, tempo, and its sections (one pattern each,
// four bars of sixteen rows) with the part each instrument plays.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vantorix::audio {

enum class DrumStyle { kNone, kSparse, kRock, kFourFloor, kBreak, kHalfTime, kDriving };
enum class BassStyle { kNone, kWhole, kEighths, kSyncopated, kGallop };
enum class ChordStyle { kNone, kPad, kStabs, kPulse };
enum class LeadStyle { kNone, kMelody, kHook, kLong, kArpeggio };

struct SectionPlan {
  std::array<int, 4> chords;  // scale degree (0 = tonic) of each bar's chord
  DrumStyle drums;
  BassStyle bass;
  ChordStyle harmony;
  LeadStyle lead;
  int melody_id;  // sections with the same id sing the same tune
  bool crash;     // cymbal on the first beat
  bool fill;      // drum fill and a different cadence in the last bar
};

struct SongPlan {
  std::string file_name;
  std::string title;
  std::uint64_t seed;
  int tempo;  // beats per minute, four rows to the beat
  int key;    // pitch class of the tonic, 0 = C
  bool minor;
  int lead_instrument;
  std::vector<SectionPlan> sections;
  std::vector<int> arrangement;  // section numbers in playing order
};

// The game's songs; the first is the intro and menu song.
const std::vector<SongPlan>& SongBook();

}  // namespace vantorix::audio
