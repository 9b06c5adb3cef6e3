// Checks the generated sound samples: the 21 names the game plays, each a
// RIFF WAVE file SDL can load, audible, with the loudness order the game's
// mix needs (explosion, then announcer, above the other effects), an
// explosion with a body small speakers play, an announcer that keeps its
// consonants, packed into Sounds.DAT, and made the same way on every build.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "band_energy.h"
#include "loudness.h"
#include "support/scratch_folder.h"

namespace {

const std::string kSoundsDir = std::string(VANTORIX_BINARY_DIR) + "/tools/content/audio/sounds/";
const std::string kSpokenDir = std::string(VANTORIX_BINARY_DIR) + "/tools/content/audio/spoken/";

// The game's sample table, in index order.
const std::vector<std::string> kSampleNames = {
    "ex",   "g",      "m",       "m1",      "m2",    "m3",     "flame",        "item",     "rock",      "battle",    "carnage",
    "vantorix", "grenades", "health", "mines", "rampage", "rocket", "rush", "flamethrower", "u_got_em", "eliminated"};

const std::vector<std::string> kAnnouncerNames = {"battle",  "carnage", "vantorix", "grenades", "health",
                                                  "mines",   "rampage", "rocket",   "rush",     "flamethrower",
                                                  "u_got_em", "eliminated"};
const std::vector<std::string> kEffectNames = {"ex", "g", "m", "m1", "m2", "m3", "flame", "item", "rock"};

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

struct WaveInfo {
  bool riff_wave = false;
  int format = 0;
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;
};

// A reader of its own, so a fault in the generator's writer cannot hide
// behind the same fault in the reader.
WaveInfo ParseWave(const std::vector<std::uint8_t>& b) {
  WaveInfo info;
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    return info;
  }
  if (U32(b, 4) != b.size() - 8) return info;  // the RIFF size must cover the file exactly
  info.riff_wave = true;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string tag(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + 4));
    const std::size_t size = U32(b, at + 4);
    if (at + 8 + size > b.size()) break;
    if (tag == "fmt ") {
      info.format = U16(b, at + 8);
      info.channels = U16(b, at + 10);
      info.rate = static_cast<int>(U32(b, at + 12));
      info.bits = U16(b, at + 22);
    } else if (tag == "data") {
      for (std::size_t i = 0; i + 1 < size; i += 2) info.samples.push_back(static_cast<std::int16_t>(U16(b, at + 8 + i)));
    }
    at += 8 + size + (size & 1);
  }
  return info;
}

double RmsDb(const std::vector<std::int16_t>& samples) {
  double sum = 0;
  for (auto s : samples) sum += static_cast<double>(s) * s;
  return 10.0 * std::log10(std::max(sum / std::max<std::size_t>(samples.size(), 1), 1.0) / (32768.0 * 32768.0));
}

std::vector<float> AsFloats(const std::vector<std::int16_t>& samples) {
  std::vector<float> out;
  for (auto s : samples) out.push_back(static_cast<float>(s / 32768.0));
  return out;
}

WaveInfo LoadSample(const std::string& name) { return ParseWave(ReadBytes(kSoundsDir + name + ".WAV")); }

struct SampleLevel {
  double loudness;   // LUFS, as the samples are levelled
  double true_peak;  // dBFS
};

SampleLevel LevelOf(const std::string& name) {
  const WaveInfo wave = LoadSample(name);
  const auto samples = AsFloats(wave.samples);
  return {vantorix::audio::SampleLoudness(samples, wave.rate), vantorix::audio::TruePeakDb(samples)};
}

TEST(SoundSamples, EverySampleIsAudiblePcmWaveUnderTheTruePeakCeiling) {
  for (const auto& name : kSampleNames) {
    SCOPED_TRACE(name);
    const WaveInfo wave = LoadSample(name);
    ASSERT_TRUE(wave.riff_wave);
    EXPECT_EQ(wave.format, 1);
    EXPECT_EQ(wave.bits, 16);
    EXPECT_GE(wave.channels, 1);
    EXPECT_TRUE(wave.rate == 22050 || wave.rate == 44100) << wave.rate;
    const double seconds = static_cast<double>(wave.samples.size()) / std::max(wave.channels, 1) / std::max(wave.rate, 1);
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 4.0);
    const SampleLevel level = LevelOf(name);
    EXPECT_LE(level.true_peak, -1.0) << "a converter would clip between the samples";
    EXPECT_GT(level.loudness, -30.0) << "lost under the music";
    EXPECT_GT(RmsDb(wave.samples), -45.0) << "silent for most of its length";
  }
}

TEST(SoundSamples, LoudnessOrderPutsTheExplosionFirstAndTheAnnouncerOverTheRest) {
  const double explosion = LevelOf("ex").loudness;
  double loudest_other_effect = -200;
  for (const auto& name : kEffectNames) {
    if (name == "ex") continue;
    loudest_other_effect = std::max(loudest_other_effect, LevelOf(name).loudness);
  }
  // The rocket's launch once outshouted the explosion it leads to.
  EXPECT_GT(explosion, loudest_other_effect + 3.0);
  for (const auto& voice : kAnnouncerNames) {
    SCOPED_TRACE(voice);
    const double line = LevelOf(voice).loudness;
    EXPECT_NEAR(line, -16.0, 1.0);
    EXPECT_GT(line, loudest_other_effect + 1.0);
  }
}

TEST(SoundSamples, ExplosionCarriesItsWeightWhereSmallSpeakersPlay) {
  const WaveInfo wave = LoadSample("ex");
  const auto samples = AsFloats(wave.samples);
  // Laptop speakers give nothing under about 100 Hz: a blast made mostly of
  // that is a thin crackle on them.
  EXPECT_LT(vantorix::audio::BandEnergyShare(samples, wave.rate, 0, 100), 0.3);
  EXPECT_GT(vantorix::audio::BandEnergyShare(samples, wave.rate, 150, 800), 0.35);
}

TEST(SoundSamples, AnnouncerKeepsTheHissOfItsConsonants) {
  // The "s" and "sh" that tell "Mines" from "Mine" live between 4 and 8 kHz;
  // lines with such sounds must keep a share of energy there.
  for (const std::string name : {"grenades", "mines", "rush", "flamethrower", "health", "vantorix"}) {
    SCOPED_TRACE(name);
    const WaveInfo wave = LoadSample(name);
    EXPECT_GT(vantorix::audio::BandEnergyShare(AsFloats(wave.samples), wave.rate, 4000, 8000), 0.025);
  }
}

TEST(SoundSamples, AnnouncerLinesAreSpeechLengthWithoutLongSilentLeadIn) {
  for (const auto& name : kAnnouncerNames) {
    SCOPED_TRACE(name);
    const WaveInfo wave = LoadSample(name);
    const double seconds = static_cast<double>(wave.samples.size()) / wave.rate;
    EXPECT_GT(seconds, 0.4);
    EXPECT_LT(seconds, 3.5);
    // The line must start at once when the game plays it (a kill, the
    // match start), not after a pause.
    const auto first_loud = std::find_if(wave.samples.begin(), wave.samples.end(),
                                         [](std::int16_t s) { return std::abs(static_cast<int>(s)) > 1000; });
    ASSERT_NE(first_loud, wave.samples.end());
    EXPECT_LT(static_cast<double>(first_loud - wave.samples.begin()) / wave.rate, 0.15);
  }
}

TEST(SoundSamples, RapidFireEffectsEndBeforeTheyPileUp) {
  // The gun and the flamethrower fire every 64 ms at 16 ms frames; a long
  // tail would stack dozens of copies into a wash.
  for (const std::string name : {"m", "flame"}) {
    SCOPED_TRACE(name);
    const WaveInfo wave = LoadSample(name);
    EXPECT_LT(static_cast<double>(wave.samples.size()) / wave.rate, 0.5);
  }
}

TEST(SoundSamples, SdlMixerLoadsEverySample) {
  // No sound hardware is needed: keep a driver chosen outside, else the silent one.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  for (const auto& name : kSampleNames) {
    SCOPED_TRACE(name);
    Mix_Chunk* chunk = Mix_LoadWAV((kSoundsDir + name + ".WAV").c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    EXPECT_GT(chunk->alen, 0u);
    Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(SoundArchive, HoldsExactlyTheTwentyOneSamplesAsBuilt) {
  vantorix::testing::ScratchFolder scratch;
  const std::string archive = std::string(VANTORIX_GAME_DIR) + "/Sounds.DAT";
  ASSERT_EQ(std::system((std::string(VXARCHIVE_PATH) + " verify " + archive + " > /dev/null").c_str()), 0);
  ASSERT_EQ(std::system((std::string(VXARCHIVE_PATH) + " extract " + archive + " " + scratch.Path()).c_str()), 0);
  for (const auto& name : kSampleNames) {
    SCOPED_TRACE(name);
    const auto packed = ReadBytes(scratch / (name + ".WAV"));
    ASSERT_FALSE(packed.empty());
    EXPECT_EQ(packed, ReadBytes(kSoundsDir + name + ".WAV"));
  }
  const std::string list_file = scratch / "members.txt";
  ASSERT_EQ(std::system((std::string(VXARCHIVE_PATH) + " list " + archive + " > " + list_file).c_str()), 0);
  std::ifstream list(list_file);
  int members = 0;
  for (std::string line; std::getline(list, line);) {
    if (line.find(".WAV") != std::string::npos) ++members;
  }
  EXPECT_EQ(members, 21);
}

TEST(SoundGenerators, MakeByteIdenticalSamplesOnEveryRun) {
  vantorix::testing::ScratchFolder scratch;
  ASSERT_EQ(std::system((std::string(VX_AUDIO_EFFECTS_PATH) + " " + scratch.Path()).c_str()), 0);
  for (const auto& name : kEffectNames) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadBytes(scratch / (name + ".WAV")), ReadBytes(kSoundsDir + name + ".WAV"));
  }
  for (const auto& name : kAnnouncerNames) {
    SCOPED_TRACE(name);
    const std::string again = scratch / (name + "_again.WAV");
    ASSERT_EQ(std::system((std::string(VX_AUDIO_VOICE_PATH) + " " + kSpokenDir + name + ".wav " + again).c_str()), 0);
    EXPECT_EQ(ReadBytes(again), ReadBytes(kSoundsDir + name + ".WAV"));
  }
}

}  // namespace
