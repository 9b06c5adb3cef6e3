// Checks Music.DAT: a playlist whose lines name modules in the archive,
// each module a 4-channel ProTracker file that SDL_mixer loads, plays two
// and a half minutes before it loops, and uses a full band of its own
// with drums that reach above 2 kHz.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "mod_reader.h"
#include "mod_renderer.h"
#include "music_checks.h"
#include "song_measures.h"
#include "support/scratch_folder.h"

namespace {

// Checks the built music archive from its raw bytes. Music.DAT is extracted once per suite into a
// scratch folder and its playlist parsed into shared static state. Each test then walks the listed
// modules: header and size checks, the playback length found by stepping through the order list,
// and instrument and pitch use read from the pattern cells. Decoded and rendered modules are used
// to measure the drum channel's high-frequency share, and SDL_mixer is asked to load each file. A
// last test reruns the generator and compares its output byte for byte with the built copies.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty vector, which the playlist test takes to mean the
  // module is not in the archive.
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct PlaylistLine {
  std::string file;
  std::string title;
  // One more than the number of commas, so "A.MOD,Song" gives 2 and a line with no comma gives 1.
  int fields;
};

std::vector<PlaylistLine> ParsePlaylist(const std::string& text) {
  std::vector<PlaylistLine> lines;
  std::size_t start = 0;
  // Splits on '\n' only: a final newline adds no empty entry, but a blank line in the middle
  // becomes an entry with an empty file name.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const auto comma = line.find(',');
    int fields = 1;
    for (char c : line) fields += c == ',';
    // With no comma, substr(0, npos) keeps the whole line as the file and the title is empty;
    // otherwise the title is everything after the first comma.
    lines.push_back({line.substr(0, comma), comma == std::string::npos ? "" : line.substr(comma + 1), fields});
    start = end + 1;
  }
  return lines;
}

// The header facts of a 31-sample module the tests rely on.
struct ModuleLayout {
  bool valid = false;
  int song_length = 0;
  std::vector<int> order;
  int pattern_count = 0;
  std::vector<std::size_t> sample_bytes;  // per sample number 1..31 (index 0 unused)
  // The 1084-byte header is a 20-byte name, 31 sample headers of 30 bytes, the length and restart
  // bytes, 128 order slots and the 4-byte tag.
  std::size_t pattern_offset = 1084;
};

ModuleLayout ParseModule(const std::vector<std::uint8_t>& m) {
  ModuleLayout layout;
  // Any other tag returns the default layout, with valid false and empty order and sizes.
  if (m.size() < 1084 || std::string(m.begin() + 1080, m.begin() + 1084) != "M.K.") return layout;
  layout.song_length = m[950];
  int highest = 0;
  // The stored pattern count comes from the highest entry in all 128 slots, not only the played
  // ones, so order {0,1,2,3} followed by zeros means 4 patterns.
  for (int i = 0; i < 128; ++i) highest = std::max(highest, static_cast<int>(m[952 + static_cast<std::size_t>(i)]));
  for (int i = 0; i < layout.song_length; ++i) layout.order.push_back(m[952 + static_cast<std::size_t>(i)]);
  layout.pattern_count = highest + 1;
  layout.sample_bytes.assign(32, 0);
  std::size_t sample_total = 0;
  for (int s = 0; s < 31; ++s) {
    const std::size_t at = 20 + static_cast<std::size_t>(s) * 30;
    // Lengths are big-endian word counts at offset 22 of each sample header, so 5000 words is
    // 10000 bytes.
    const std::size_t words = static_cast<std::size_t>(m[at + 22] << 8 | m[at + 23]);
    const std::size_t loop_start = static_cast<std::size_t>(m[at + 26] << 8 | m[at + 27]);
    const std::size_t loop_words = static_cast<std::size_t>(m[at + 28] << 8 | m[at + 29]);
    if (m[at + 25] > 64) return layout;                                // volume
    // A loop of 0 or 1 words means no loop, so only longer loops are bounds-checked.
    if (loop_words > 1 && loop_start + loop_words > words) return layout;  // loop past the end
    layout.sample_bytes[static_cast<std::size_t>(s) + 1] = words * 2;
    sample_total += words * 2;
  }
  // The size must match exactly: 4 patterns and 10000 sample bytes need 1084 + 4096 + 10000 =
  // 15180 bytes.
  const std::size_t expected = 1084 + static_cast<std::size_t>(layout.pattern_count) * 1024 + sample_total;
  layout.valid = layout.song_length >= 1 && layout.song_length <= 128 && m.size() == expected;
  return layout;
}

struct Cell {
  int sample, period, effect, param;
};

Cell CellAt(const std::vector<std::uint8_t>& m, int pattern, int row, int channel) {
  // A pattern is 64 rows of 4 channels of 4 bytes, so 1024 bytes, with 16 bytes per row.
  const std::size_t at = 1084 + static_cast<std::size_t>(pattern) * 1024 + static_cast<std::size_t>(row) * 16 +
                         static_cast<std::size_t>(channel) * 4;
  // The sample number is split between the high nibbles of bytes 0 and 2, the period is 12 bits,
  // and the effect is the low nibble of byte 2.
  return {(m[at] & 0xF0) | (m[at + 2] >> 4), (m[at] & 0x0F) << 8 | m[at + 1], m[at + 2] & 0x0F, m[at + 3]};
}

// Plays the order list row by row, following speed and tempo changes,
// position jumps and pattern breaks, until the song ends or comes back to
// a row it has already played: that is where it loops.
double SecondsBeforeLoop(const std::vector<std::uint8_t>& m, const ModuleLayout& layout) {
  int speed = 6;
  int tempo = 125;
  double seconds = 0;
  std::set<std::pair<int, int>> visited;
  int position = 0;
  int row = 0;
  // insert reports false on a second visit to the same position and row, which ends the walk at
  // the loop point.
  while (position < layout.song_length && visited.insert({position, row}).second) {
    const int pattern = layout.order[static_cast<std::size_t>(position)];
    int jump = -1;
    int break_row = -1;
    bool stop = false;
    for (int channel = 0; channel < 4; ++channel) {
      const Cell c = CellAt(m, pattern, row, channel);
      if (c.effect == 0xF) {
        // Within one row a later channel overrides an earlier one's speed or tempo.
        if (c.param == 0) stop = true;
        else if (c.param < 32) speed = c.param;
        else tempo = c.param;
      } else if (c.effect == 0xB) {
        jump = c.param;
      } else if (c.effect == 0xD) {
        // The break row is written in decimal digits, so param 0x16 means row 16, not 22.
        break_row = (c.param >> 4) * 10 + (c.param & 0x0F);
      }
    }
    if (stop) break;
    // Each row lasts speed ticks of 2.5/tempo seconds: at speed 6 and tempo 125 a row is 0.12 s
    // and a pattern 7.68 s.
    seconds += speed * 2.5 / tempo;
    if (jump >= 0) {
      position = jump;
      // A jump combined with a break lands on the break row of the target position; a jump alone
      // lands on row 0.
      row = std::max(break_row, 0);
    } else if (break_row >= 0) {
      ++position;
      row = break_row;
    } else if (++row == 64) {
      row = 0;
      ++position;
    }
  }
  return seconds;
}

class MusicArchive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A failed extraction is only recorded here; SetUp asserts on it so every test in the suite
    // reports it.
    scratch_ = new vantorix::testing::ScratchFolder();
    const std::string archive = std::string(VANTORIX_GAME_DIR) + "/Music.DAT";
    // Success means the extract tool exited with status 0.
    extracted_ = std::system((std::string(VXARCHIVE_PATH) + " extract " + archive + " " + scratch_->Path()).c_str()) == 0;
    playlist_ = ParsePlaylist(scratch_->Read("playlist.txt"));
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(extracted_);
    ASSERT_FALSE(playlist_.empty());
  }

  static inline vantorix::testing::ScratchFolder* scratch_ = nullptr;
  static inline bool extracted_ = false;
  static inline std::vector<PlaylistLine> playlist_;
};

TEST_F(MusicArchive, PlaylistNamesAtLeastFourModulesWithTitles) {
  const std::string text = scratch_->Read("playlist.txt");
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_GE(playlist_.size(), 4u);
  std::set<std::string> files;
  for (const auto& line : playlist_) {
    SCOPED_TRACE(line.file);
    // Exactly one comma, so a title cannot itself contain a comma.
    EXPECT_EQ(line.fields, 2) << "file name and title, one comma";
    EXPECT_FALSE(line.title.empty());
    EXPECT_LE(line.file.size() + line.title.size() + 1, 255u);
    ASSERT_GT(line.file.size(), 4u);
    EXPECT_EQ(line.file.substr(line.file.size() - 4), ".MOD");
    // The name is appended straight to the scratch path, so it may hold no separators or spaces.
    EXPECT_EQ(line.file.find_first_of("/\\ "), std::string::npos);
    EXPECT_TRUE(files.insert(line.file).second) << "named twice";
    EXPECT_FALSE(ReadBytes(scratch_->Path() + line.file).empty()) << "not in Music.DAT";
  }
}

// A match lasts minutes; a song that loops sooner is heard repeating.
constexpr double kSecondsBeforeRepeat = 150.0;

TEST_F(MusicArchive, EveryModuleIsAFourChannelProTrackerSongOfTwoAndAHalfMinutes) {
  for (const auto& line : playlist_) {
    SCOPED_TRACE(line.file);
    const auto bytes = ReadBytes(scratch_->Path() + line.file);
    const ModuleLayout layout = ParseModule(bytes);
    ASSERT_TRUE(layout.valid);
    EXPECT_GE(SecondsBeforeLoop(bytes, layout), kSecondsBeforeRepeat);
  }
}

TEST_F(MusicArchive, EveryModuleUsesAFullBandOnAllFourChannels) {
  for (const auto& line : playlist_) {
    SCOPED_TRACE(line.file);
    const auto bytes = ReadBytes(scratch_->Path() + line.file);
    const ModuleLayout layout = ParseModule(bytes);
    ASSERT_TRUE(layout.valid);
    std::set<int> instruments;
    std::vector<std::set<int>> pitches(4);
    // Each pattern named in the order list is checked once; stored patterns that are never played
    // are ignored.
    std::set<int> played_patterns(layout.order.begin(), layout.order.end());
    for (int pattern : played_patterns) {
      for (int row = 0; row < 64; ++row) {
        for (int channel = 0; channel < 4; ++channel) {
          const Cell c = CellAt(bytes, pattern, row, channel);
          // Period 0 means the cell starts no note, even if it carries an effect.
          if (c.period == 0) continue;
          ASSERT_GE(c.sample, 1) << "note without an instrument";
          ASSERT_LE(c.sample, 31);
          EXPECT_GT(layout.sample_bytes[static_cast<std::size_t>(c.sample)], 2u) << "note on an empty sample";
          // 113 to 856 is the three-octave ProTracker period range, from B-3 down to C-1.
          EXPECT_GE(c.period, 113);
          EXPECT_LE(c.period, 856);
          instruments.insert(c.sample);
          pitches[static_cast<std::size_t>(channel)].insert(c.period);
        }
      }
    }
    // Drums, bass, chords and a melody take at least six instruments, and
    // no channel is left silent; the tuned parts move between pitches.
    EXPECT_GE(instruments.size(), 6u);
    int melodic_channels = 0;
    for (const auto& p : pitches) {
      EXPECT_FALSE(p.empty());
      // A channel counts as melodic with four or more distinct periods; a drum part on fixed
      // pitches does not.
      melodic_channels += p.size() >= 4;
    }
    EXPECT_GE(melodic_channels, 3);
  }
}

TEST_F(MusicArchive, NoTwoSongsShareAnInstrument) {
  std::vector<vantorix::audio::ModSong> songs;
  for (const auto& line : playlist_) songs.push_back(vantorix::audio::DecodeMod(ReadBytes(scratch_->Path() + line.file)));
  for (std::size_t a = 0; a < songs.size(); ++a) {
    for (std::size_t b = a + 1; b < songs.size(); ++b) {
      SCOPED_TRACE(playlist_[a].file + " and " + playlist_[b].file);
      for (int mine : vantorix::audio::InstrumentsPlayed(songs[a])) {
        for (int theirs : vantorix::audio::InstrumentsPlayed(songs[b])) {
          // Every played sample of one song is compared with every played sample of the other;
          // identical data fails.
          EXPECT_NE(songs[a].samples[static_cast<std::size_t>(mine - 1)].data,
                    songs[b].samples[static_cast<std::size_t>(theirs - 1)].data)
              << "sample " << mine << " sounds exactly like sample " << theirs;
        }
      }
    }
  }
}

TEST_F(MusicArchive, EveryDrumChannelHasAir) {
  // Hats and cymbals give the drum channel a real share of energy above
  // 2 kHz; dull noise bursts leave it at a few per cent under the kick.
  for (const auto& line : playlist_) {
    SCOPED_TRACE(line.file);
    const auto song = vantorix::audio::DecodeMod(ReadBytes(scratch_->Path() + line.file));
    const auto rendered = vantorix::audio::RenderMod(song, vantorix::audio::kMeasureRate);
    // The drum channel is rendered alone and must keep at least a tenth of its energy above 2 kHz.
    EXPECT_GE(vantorix::audio::EnergyShareAbove(rendered.channels[vantorix::audio::kDrumChannel], rendered.rate, 2000.0),
              0.10);
  }
}

TEST_F(MusicArchive, SdlMixerLoadsEveryModuleAsTwoAndAHalfMinutesOfMusic) {
  // No sound hardware is needed: keep a driver chosen outside, else the silent one.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  Mix_Init(MIX_INIT_MOD);
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  for (const auto& line : playlist_) {
    SCOPED_TRACE(line.file);
    Mix_Music* music = Mix_LoadMUS((scratch_->Path() + line.file).c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MOD);
    // The player's own idea of the length agrees with ours.
    EXPECT_GE(Mix_MusicDuration(music), kSecondsBeforeRepeat - 1.0);
    Mix_FreeMusic(music);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(MusicGenerator, ComposesByteIdenticalModulesOnEveryRun) {
  vantorix::testing::ScratchFolder scratch;
  // The generator writes into a fresh folder; any output that differs from the build's copy shows
  // the generator is not repeatable.
  ASSERT_EQ(std::system((std::string(VX_AUDIO_MUSIC_PATH) + " " + scratch.Path()).c_str()), 0);
  const std::string built = std::string(VANTORIX_BINARY_DIR) + "/tools/content/audio/music/";
  const auto lines = ParsePlaylist(scratch.Read("playlist.txt"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(ReadBytes(scratch / "playlist.txt"), ReadBytes(built + "playlist.txt"));
  for (const auto& line : lines) {
    SCOPED_TRACE(line.file);
    EXPECT_EQ(ReadBytes(scratch / line.file), ReadBytes(built + line.file));
  }
}

}  // namespace
