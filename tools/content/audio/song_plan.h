#pragma once
// How a song is laid out: key, tempo, its own band, its sections (four
// bars of sixteen rows, with the part each instrument plays) and the
// arrangement that plays them, each time a little differently.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "instrument_bank.h"

namespace vantorix::audio {

enum class DrumStyle { kNone, kSparse, kRock, kFourFloor, kBreak, kHalfTime, kDriving, kShuffle };
enum class BassStyle { kNone, kWhole, kEighths, kSyncopated, kGallop, kWalking };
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

// One pattern of the song: a section as it is played this time.
struct SectionTake {
  int section;
  // 0 plays the section as written; later takes vary the drums and bass,
  // answer the tune with the second lead and move the chords.
  int take = 0;
  int transpose = 0;  // semitones above the song's key, for key changes
  int tempo = 0;      // beats per minute for this pattern, 0 = the song's
};

struct SongPlan {
  std::string file_name;
  std::string title;
  std::uint64_t seed;
  int tempo;  // beats per minute, four rows to the beat
  int key;    // pitch class of the tonic, 0 = C
  bool minor;
  KitPlan kit;
  std::vector<SectionPlan> sections;
  std::vector<SectionTake> arrangement;  // playing order, one pattern each
};

// The game's songs; the first is the intro and menu song.
const std::vector<SongPlan>& SongBook();

}  // namespace vantorix::audio
