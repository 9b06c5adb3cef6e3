/*
 * Tests a fixed table of sample names: case-insensitive lookup of each name's index, loading a
 * file into an index through a SoundDevice, playing by name, freeing handles on reload and at
 * destruction, and marking announcer lines as speech. RecordingSound serves as the device, handing
 * out handles in load order and recording every call so tests can compare handles and paths. A
 * handle is an index into Paths, which lets a played or marked handle be turned back into the file
 * it came from.
 */
#include "platform/wave_list.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vantorix {
namespace {

// Records what the list asks of the sound device; paths ending in ".bad"
// fail to load.
class RecordingSound final : public SoundDevice {
 public:
  std::vector<std::string> Paths;  // by handle
  std::vector<SampleHandle> Played;
  std::vector<SampleHandle> Freed;
  std::vector<SampleHandle> Speech;
  void Initialize() override {}
  // A ".bad" path returns kNoSample and records nothing, so successful loads get dense handles 0,
  // 1, 2 in order.
  SampleHandle LoadWave(const std::string& path) override {
    if (path.ends_with(".bad")) return kNoSample;
    Paths.push_back(path);
    return static_cast<SampleHandle>(Paths.size() - 1);
  }
  void Play(SampleHandle sample) override { Played.push_back(sample); }
  void Free(SampleHandle sample) override { Freed.push_back(sample); }
  void MarkSpeech(SampleHandle sample) override { Speech.push_back(sample); }
  // at() throws for a handle that was never handed out, so playing one fails the test instead of
  // reading out of range.
  std::vector<std::string> PlayedPaths() const {
    std::vector<std::string> paths;
    for (SampleHandle handle : Played) paths.push_back(Paths.at(static_cast<size_t>(handle)));
    return paths;
  }
};

TEST(WaveListTest, NamesKeepTheirFixedIndices) {
  struct Case {
    const char* Name;
    int Index;
  };
  const Case cases[] = {{"ex", 0},        {"g", 1},          {"m", 2},      {"m3", 5},
                        {"flame", 6},     {"battle", 9},     {"vantorix", 11}, {"mines", 14},
                        {"rocket", 16},   {"flamethrower", 18}, {"u_got_em", 19}, {"eliminated", 20}};
  for (const Case& c : cases) EXPECT_EQ(WaveList::IndexOf(c.Name), c.Index) << c.Name;

  // The set drops duplicates, so its size equals kCount only if every name differs.
  const std::set<std::string_view> distinct(WaveList::Names().begin(), WaveList::Names().end());
  EXPECT_EQ(distinct.size(), static_cast<size_t>(WaveList::kCount));
}

TEST(WaveListTest, LookupIgnoresAsciiCaseButNothingElse) {
  EXPECT_EQ(WaveList::IndexOf("EX"), 0);
  EXPECT_EQ(WaveList::IndexOf("Flamethrower"), 18);
  EXPECT_EQ(WaveList::IndexOf("U_GOT_EM"), 19);
  // Near misses are different names, not fuzzy matches.
  EXPECT_EQ(WaveList::IndexOf("flame "), -1);
  // A prefix of an existing name such as "flame" is still no match.
  EXPECT_EQ(WaveList::IndexOf("flam"), -1);
  EXPECT_EQ(WaveList::IndexOf("u-got-em"), -1);
  EXPECT_EQ(WaveList::IndexOf(""), -1);
  EXPECT_EQ(WaveList::IndexOf("explosion"), -1);
}

TEST(WaveListTest, PlaysTheSampleLoadedUnderTheName) {
  RecordingSound sound;
  WaveList list(sound);
  // Load takes an index and Play takes a name in any case, so "rock" loads under the index that
  // "ROCK" plays.
  ASSERT_TRUE(list.Load(WaveList::IndexOf("rock"), "rock.wav"));
  ASSERT_TRUE(list.Load(WaveList::IndexOf("ex"), "ex.wav"));

  EXPECT_TRUE(list.Play("ex"));
  EXPECT_TRUE(list.Play("ROCK"));
  EXPECT_TRUE(list.Play("ex"));
  EXPECT_EQ(sound.PlayedPaths(), (std::vector<std::string>{"ex.wav", "rock.wav", "ex.wav"}));
}

TEST(WaveListTest, UnknownNameIsReportedAndPlaysNothing) {
  RecordingSound sound;
  WaveList list(sound);
  ASSERT_TRUE(list.Load(0, "ex.wav"));
  // An unknown name returns false even though another sample is loaded.
  EXPECT_FALSE(list.Play("boom"));
  EXPECT_TRUE(sound.Played.empty());
}

TEST(WaveListTest, EmptySampleIsAKnownNameThatPlaysNothing) {
  RecordingSound sound;
  WaveList list(sound);
  // Play returns true for a known name even when nothing is loaded, and the device receives no
  // call.
  EXPECT_TRUE(list.Play("carnage"));
  EXPECT_FALSE(list.Load(WaveList::IndexOf("carnage"), "carnage.bad"));
  EXPECT_FALSE(list.Loaded(WaveList::IndexOf("carnage")));
  EXPECT_TRUE(list.Play("carnage"));
  EXPECT_TRUE(sound.Played.empty());
}

// Handles run 0, 1, 2 in load order. Loading index 3 again frees 0, and the failed reload of index
// 4 frees 2. Destruction then frees only handle 1, the one still held, which gives 0, 2, 1.
TEST(WaveListTest, ReloadingFreesThePreviousSampleAndListFreesAllAtTheEnd) {
  RecordingSound sound;
  {
    WaveList list(sound);
    ASSERT_TRUE(list.Load(3, "first.wav"));   // handle 0
    ASSERT_TRUE(list.Load(3, "second.wav"));  // handle 1
    EXPECT_EQ(sound.Freed, (std::vector<SampleHandle>{0}));
    ASSERT_TRUE(list.Load(4, "other.wav"));  // handle 2
    EXPECT_TRUE(list.Play("m1"));
    EXPECT_EQ(sound.PlayedPaths(), (std::vector<std::string>{"second.wav"}));
    // A failed reload leaves the sample empty, not holding a freed handle.
    EXPECT_FALSE(list.Load(4, "broken.bad"));
    EXPECT_TRUE(list.Play("m2"));
    EXPECT_EQ(sound.Played.size(), 1u);
  }
  EXPECT_EQ(sound.Freed, (std::vector<SampleHandle>{0, 2, 1}));
}

TEST(WaveListTest, OnlyTheAnnouncerLinesAreMarkedAsSpeech) {
  RecordingSound sound;
  WaveList list(sound);
  std::vector<SampleHandle> expected;
  for (int index = 0; index < WaveList::kCount; ++index) {
    const std::string name(WaveList::Names()[static_cast<size_t>(index)]);
    ASSERT_TRUE(list.Load(index, name + ".wav"));
    // After each load the newest handle is Paths.size() - 1; every index from "battle" onward is
    // expected to be marked, and no earlier one.
    if (index >= WaveList::IndexOf("battle")) expected.push_back(static_cast<SampleHandle>(sound.Paths.size() - 1));
  }
  EXPECT_EQ(sound.Speech, expected);
  EXPECT_EQ(sound.Paths.at(static_cast<size_t>(sound.Speech.front())), "battle.wav");
  EXPECT_EQ(sound.Paths.at(static_cast<size_t>(sound.Speech.back())), "eliminated.wav");
  // A line that fails to load marks nothing.
  EXPECT_FALSE(list.Load(WaveList::IndexOf("rush"), "rush.bad"));
  EXPECT_EQ(sound.Speech.size(), expected.size());
}

TEST(WaveListTest, OutOfRangeIndicesLoadNothing) {
  RecordingSound sound;
  WaveList list(sound);
  // Both -1 and kCount are refused before the device is asked, so Paths stays empty.
  EXPECT_FALSE(list.Load(-1, "a.wav"));
  EXPECT_FALSE(list.Load(WaveList::kCount, "a.wav"));
  EXPECT_TRUE(sound.Paths.empty());
  EXPECT_FALSE(list.Loaded(WaveList::kCount));
}

}  // namespace
}  // namespace vantorix
