// Sound effects and music through SDL_mixer, on the dummy audio driver
// (mixing runs, nothing is heard) and the disk driver (the mixed output is
// written to a file the test reads back).

#include <gtest/gtest.h>

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/errors.h"
#include "platform/sdl/audio_formats.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_test_support.h"
#include "platform/wave_format.h"
#include "support/scratch_folder.h"

namespace vantorix {
namespace {

TEST(AudioFormatsTest, OnlyRiffWaveHeadersCount) {
  auto header = [](const std::string& text) {
    return IsRiffWaveHeader(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  };
  EXPECT_TRUE(header(std::string("RIFF\x24\0\0\0WAVEfmt ", 16)));
  EXPECT_TRUE(header(std::string("RIFF\0\0\0\0WAVE", 12)));
  EXPECT_FALSE(header(std::string("RIFF\0\0\0\0AVI ", 12)));   // another RIFF kind
  EXPECT_FALSE(header(std::string("OggS\0\0\0\0WAVE", 12)));
  EXPECT_FALSE(header(std::string("RIFF\0\0\0\0WAV", 11)));    // too short
  EXPECT_FALSE(IsRiffWaveHeader(nullptr, 0));
}

TEST(AudioFormatsTest, MasterVolumeClampsTo256AndMapsUnderTheEffects) {
  // Full volume is 28 of the mixer's 128 (the songs would bury the effects
  // at 128); ducked under the announcer, 2/5 of that.
  struct Case {
    int Volume, Clamped, Mixer, Ducked;
  };
  const Case cases[] = {{0, 0, 0, 0},         {5, 5, 1, 0},         {128, 128, 14, 6},
                        {251, 251, 27, 11},   {256, 256, 28, 11},   {261, 256, 28, 11},
                        {-5, 0, 0, 0},        {100000, 256, 28, 11}};
  for (const Case& c : cases) {
    EXPECT_EQ(ClampMasterVolume(c.Volume), c.Clamped) << c.Volume;
    EXPECT_EQ(MixerMusicVolume(c.Volume), c.Mixer) << c.Volume;
    EXPECT_EQ(MixerMusicVolume(c.Volume, true), c.Ducked) << c.Volume;
  }
}

class SdlSoundTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::UseDummyDrivers(); }
  testing::ScratchFolder folder_;
};

TEST_F(SdlSoundTest, TwentyCopiesOfOneSampleSoundTogether) {
  auto platform = CreateSdlPlatform();
  platform->sound->Initialize();
  const std::string path = folder_.Write("ex.WAV", testing::SquareWaveWav(2.0, 8000));
  const SampleHandle sample = platform->sound->LoadWave(path);
  ASSERT_NE(sample, kNoSample);
  ASSERT_LT(Mix_AllocateChannels(-1), 20);  // so the channels must grow
  for (int i = 0; i < 20; ++i) platform->sound->Play(sample);
  EXPECT_EQ(Mix_Playing(-1), 20);
  EXPECT_GE(Mix_AllocateChannels(-1), 20);
  // Every channel, also the ones added, mixes with the same headroom.
  for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
    EXPECT_EQ(Mix_Volume(channel, -1), SdlSound::kChannelVolume) << channel;
}

TEST_F(SdlSoundTest, FreeingASampleSilencesItsCopies) {
  auto platform = CreateSdlPlatform();
  platform->sound->Initialize();
  const SampleHandle first = platform->sound->LoadWave(folder_.Write("a.wav", testing::SquareWaveWav(2.0, 8000)));
  const SampleHandle second = platform->sound->LoadWave(folder_.Write("b.wav", testing::SquareWaveWav(2.0, 8000)));
  ASSERT_NE(first, kNoSample);
  ASSERT_NE(second, kNoSample);
  EXPECT_NE(first, second);
  for (int i = 0; i < 3; ++i) platform->sound->Play(first);
  platform->sound->Play(second);
  EXPECT_EQ(Mix_Playing(-1), 4);
  platform->sound->Free(first);
  EXPECT_EQ(Mix_Playing(-1), 1);
  platform->sound->Play(first);  // a freed handle plays nothing
  EXPECT_EQ(Mix_Playing(-1), 1);
  // The freed slot is reused by the next load.
  EXPECT_EQ(platform->sound->LoadWave(folder_.Write("c.wav", testing::SquareWaveWav(0.1, 100))), first);
}

TEST_F(SdlSoundTest, OnlyReadableRiffWaveFilesLoad) {
  auto platform = CreateSdlPlatform();
  platform->sound->Initialize();
  EXPECT_EQ(platform->sound->LoadWave(folder_ / "missing.wav"), kNoSample);
  EXPECT_EQ(platform->sound->LoadWave(folder_.Write("text.wav", "not a sound at all")), kNoSample);
  EXPECT_EQ(platform->sound->LoadWave(folder_.Write("avi.wav", std::string("RIFF\4\0\0\0AVI ", 12))), kNoSample);
  // A WAVE header over nonsense is refused by the decoder.
  EXPECT_EQ(platform->sound->LoadWave(folder_.Write("broken.wav", std::string("RIFF\4\0\0\0WAVEjunkjunk", 20))),
            kNoSample);
  platform->sound->Play(kNoSample);
  platform->sound->Play(12345);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

// The mixer converts a sample to its own rate as it loads it: a short file
// at 1 Hz would become tens of thousands of times larger, so it never
// reaches the mixer.
TEST_F(SdlSoundTest, SampleRatesTheMixerWouldBlowUpAreRefused) {
  auto platform = CreateSdlPlatform();
  platform->sound->Initialize();
  const auto withRate = [](uint32_t rate) {
    std::string wav = testing::SquareWaveWav(0.005, 8000);
    std::string field;
    testing::PutLe32(field, rate);
    wav.replace(24, 4, field);  // the format chunk's frames a second
    return wav;
  };
  EXPECT_NE(platform->sound->LoadWave(folder_.Write("normal.wav", withRate(22050))), kNoSample);
  EXPECT_EQ(platform->sound->LoadWave(folder_.Write("slow.wav", withRate(1))), kNoSample);
  EXPECT_EQ(platform->sound->LoadWave(folder_.Write("zero.wav", withRate(0))), kNoSample);
}

TEST_F(SdlSoundTest, SamplesNeedAnInitialisedOutput) {
  auto platform = CreateSdlPlatform();
  const std::string path = folder_.Write("ex.wav", testing::SquareWaveWav(0.1, 100));
  EXPECT_EQ(platform->sound->LoadWave(path), kNoSample);
}

TEST_F(SdlSoundTest, InitialiseThrowsWhenThereIsNoOutput) {
  testing::ScopedEnv noAudio("SDL_AUDIODRIVER", "no-such-driver");
  auto platform = CreateSdlPlatform();
  EXPECT_THROW(platform->sound->Initialize(), GameError);
  EXPECT_EQ(platform->music->LoadSong(folder_.Write("song.mod", testing::TinyProTrackerModule())), kNoSong);
}

TEST_F(SdlSoundTest, ModuleLoadsPlaysAndKeepsItsVolumeIn0To256) {
  auto platform = CreateSdlPlatform();
  MusicPlayer& music = *platform->music;
  music.Initialize();
  const SongHandle song = music.LoadSong(folder_.Write("menu.mod", testing::TinyProTrackerModule()));
  ASSERT_NE(song, kNoSong) << Mix_GetError();
  EXPECT_EQ(music.GetMasterVolume(song), 256);  // a new song starts at full volume
  ASSERT_TRUE(music.PlaySong(song));
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_VolumeMusic(-1), kMusicMixerCeiling);

  struct Case {
    int Set, Get, Mixer;
  };
  const Case cases[] = {{0, 0, 0}, {5, 5, 1}, {128, 128, 14}, {251, 251, 27}, {256, 256, 28},
                        {300, 256, 28}, {-5, 0, 0}};
  for (const Case& c : cases) {
    music.SetMasterVolume(song, c.Set);
    EXPECT_EQ(music.GetMasterVolume(song), c.Get) << c.Set;
    EXPECT_EQ(Mix_VolumeMusic(-1), c.Mixer) << c.Set;
  }
  // The volume keys' step: get, add 5, set, read back.
  music.SetMasterVolume(song, 100);
  music.SetMasterVolume(song, music.GetMasterVolume(song) + 5);
  EXPECT_EQ(music.GetMasterVolume(song), 105);

  music.FreeSong(song);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(music.GetMasterVolume(song), 0);  // no longer a song
  EXPECT_FALSE(music.PlaySong(song));
  music.Close();
}

TEST_F(SdlSoundTest, SongsThatCannotLoadGiveNoSong) {
  auto platform = CreateSdlPlatform();
  MusicPlayer& music = *platform->music;
  music.Initialize();
  EXPECT_EQ(music.LoadSong(folder_ / "missing.mod"), kNoSong);
  EXPECT_EQ(music.LoadSong(folder_.Write("junk.mod", std::string(3000, 'x'))), kNoSong);
  EXPECT_FALSE(music.PlaySong(kNoSong));
  music.SetMasterVolume(kNoSong, 10);
  EXPECT_EQ(music.GetMasterVolume(kNoSong), 0);
  music.FreeSong(kNoSong);
}

TEST_F(SdlSoundTest, CloseStopsTheSongAndSoundKeepsWorking) {
  auto platform = CreateSdlPlatform();
  platform->sound->Initialize();
  platform->music->Initialize();
  const SongHandle song = platform->music->LoadSong(folder_.Write("a.mod", testing::TinyProTrackerModule()));
  ASSERT_TRUE(platform->music->PlaySong(song));
  platform->music->Close();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  const SampleHandle sample = platform->sound->LoadWave(folder_.Write("ex.wav", testing::SquareWaveWav(1.0, 100)));
  platform->sound->Play(sample);
  EXPECT_EQ(Mix_Playing(-1), 1);
  platform->music->FreeSong(song);
}

// Waits (up to five seconds, for a busy machine) until the dummy driver's
// audio thread has finished all channels but `stillPlaying`.
bool AllChannelsEnd(int stillPlaying = 0) {
  for (int i = 0; i < 500 && Mix_Playing(-1) > stillPlaying; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return Mix_Playing(-1) <= stillPlaying;
}

class MusicDuckTest : public SdlSoundTest {
 protected:
  void SetUp() override {
    SdlSoundTest::SetUp();
    platform_ = CreateSdlPlatform();
    platform_->sound->Initialize();
    song_ = platform_->music->LoadSong(folder_.Write("a.mod", testing::TinyProTrackerModule()));
    ASSERT_TRUE(platform_->music->PlaySong(song_));
  }
  SampleHandle Load(const std::string& name, double seconds, bool speech) {
    const SampleHandle sample = platform_->sound->LoadWave(folder_.Write(name, testing::SquareWaveWav(seconds, 8000)));
    if (speech) platform_->sound->MarkSpeech(sample);
    return sample;
  }
  std::unique_ptr<Platform> platform_;
  SongHandle song_ = kNoSong;
  const int normal_ = MixerMusicVolume(kMaxMasterVolume);
  const int ducked_ = MixerMusicVolume(kMaxMasterVolume, true);
};

TEST_F(MusicDuckTest, AnnouncerLineDucksTheMusicUntilItsChannelEnds) {
  const SampleHandle shot = Load("m.wav", 0.1, false);
  const SampleHandle line = Load("rush.wav", 0.2, true);
  platform_->sound->Play(shot);
  EXPECT_EQ(Mix_VolumeMusic(-1), normal_);  // effects leave the music alone
  platform_->sound->Play(line);
  EXPECT_EQ(Mix_VolumeMusic(-1), ducked_);
  // The volume keys still work while ducked, and the duck follows them.
  platform_->music->SetMasterVolume(song_, 128);
  EXPECT_EQ(Mix_VolumeMusic(-1), MixerMusicVolume(128, true));
  // The channel ends on the audio thread, which lifts the duck.
  ASSERT_TRUE(AllChannelsEnd());
  EXPECT_EQ(Mix_VolumeMusic(-1), MixerMusicVolume(128));
}

TEST_F(MusicDuckTest, OverlappingLinesKeepTheDuckUntilTheLastEnds) {
  const SampleHandle short_line = Load("rush.wav", 0.1, true);
  const SampleHandle long_line = Load("rampage.wav", 1.5, true);
  platform_->sound->Play(long_line);
  platform_->sound->Play(short_line);
  ASSERT_TRUE(AllChannelsEnd(1));
  EXPECT_EQ(Mix_VolumeMusic(-1), ducked_);
  ASSERT_TRUE(AllChannelsEnd());
  EXPECT_EQ(Mix_VolumeMusic(-1), normal_);
}

TEST_F(MusicDuckTest, FreeingASpeakingLineLiftsTheDuckAndItsSlotForgetsIt) {
  const SampleHandle line = Load("rush.wav", 2.0, true);
  platform_->sound->Play(line);
  EXPECT_EQ(Mix_VolumeMusic(-1), ducked_);
  platform_->sound->Free(line);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(Mix_VolumeMusic(-1), normal_);
  // The next sample loaded into the freed slot is an effect until marked.
  const SampleHandle shot = Load("m.wav", 2.0, false);
  ASSERT_EQ(shot, line);
  platform_->sound->Play(shot);
  EXPECT_EQ(Mix_VolumeMusic(-1), normal_);
}

TEST_F(MusicDuckTest, SongStartedDuringALineStartsDucked) {
  const SampleHandle line = Load("rush.wav", 2.0, true);
  platform_->music->Close();
  platform_->sound->Play(line);
  ASSERT_TRUE(platform_->music->PlaySong(song_));
  EXPECT_EQ(Mix_VolumeMusic(-1), ducked_);
}

// Reads the disk driver's output as signed 16-bit samples.
std::vector<int16_t> ReadSamples(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<int16_t> samples;
  char pair[2];
  while (file.read(pair, 2))
    samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(pair[0]) | (static_cast<uint8_t>(pair[1]) << 8)));
  return samples;
}

int Peak(const std::vector<int16_t>& samples, size_t from) {
  int peak = 0;
  for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  return peak;
}

class DiskOutputTest : public SdlSoundTest {
 protected:
  std::string output_ = folder_ / "mix.raw";
  testing::ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
  testing::ScopedEnv file_{"SDL_DISKAUDIOFILE", output_.c_str()};
};

TEST_F(DiskOutputTest, PlayedSampleReachesTheOutputWithHeadroom) {
  size_t silentPart = 0;
  {
    auto platform = CreateSdlPlatform();
    platform->sound->Initialize();
    const SampleHandle sample = platform->sound->LoadWave(folder_.Write("ex.wav", testing::SquareWaveWav(1.0, 16000)));
    ASSERT_NE(sample, kNoSample);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    silentPart = ReadSamples(output_).size();
    platform->sound->Play(sample);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  const std::vector<int16_t> samples = ReadSamples(output_);
  ASSERT_GT(samples.size(), silentPart + 1000);  // at least one mixing buffer after the play
  EXPECT_EQ(Peak(std::vector<int16_t>(samples.begin(), samples.begin() + silentPart), 0), 0);
  // Full-scale 16000 at the channel volume of 96 of 128 gives 12000.
  EXPECT_NEAR(Peak(samples, silentPart), 16000 * SdlSound::kChannelVolume / 128, 2);
}

TEST_F(DiskOutputTest, PlayingModuleIsHeard) {
  {
    auto platform = CreateSdlPlatform();
    platform->music->Initialize();
    const SongHandle song = platform->music->LoadSong(folder_.Write("song.mod", testing::TinyProTrackerModule()));
    ASSERT_NE(song, kNoSong);
    ASSERT_TRUE(platform->music->PlaySong(song));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    platform->music->FreeSong(song);
  }
  EXPECT_GT(Peak(ReadSamples(output_), 0), 1000);
}

}  // namespace
}  // namespace vantorix
