// Writes a half-minute mix of a song and the game's samples for a person
// to listen to: the song through SDL_mixer at the game's music volume,
// ducked while the announcer speaks, and a scripted fight over it at the
// game's channel volume.  Also writes a report of the loudness measures.
// Usage: vx_audio_preview MODULE SOUNDS_DIR OUTPUT.wav REPORT.txt

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

#include "loudness.h"
#include "platform/sdl/audio_formats.h"
#include "platform/wave_list.h"
#include "preview_timeline.h"
#include "song_capture.h"
#include "wave_file.h"

namespace {

using namespace vantorix::audio;
using vantorix::kMaxMasterVolume;
using vantorix::MixerMusicVolume;

// CaptureSong mixes the song at this same rate, and the samples are added to its frames index for
// index, so both rates have to match.
constexpr int kOutputRate = 44100;

// The mixer converts each sample to the output rate as it loads it; linear
// interpolation is close enough to hear the balance.
std::vector<float> ToOutputRate(const MonoSound& sound) {
  // Source frames per output frame: a 22050 Hz sample gives step 0.5, so 1000 source frames become
  // 2000 output frames.
  const double step = static_cast<double>(sound.rate) / kOutputRate;
  const auto frames = static_cast<std::size_t>(static_cast<double>(sound.samples.size()) / step);
  std::vector<float> out(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double at = static_cast<double>(i) * step;
    const auto k = static_cast<std::size_t>(at);
    const double f = at - static_cast<double>(k);
    // Past the last source frame the sample blends toward silence rather than repeating itself.
    const double next = k + 1 < sound.samples.size() ? sound.samples[k + 1] : 0.0;
    out[i] = static_cast<float>(sound.samples[k] * (1.0 - f) + next * f);
  }
  return out;
}

// Writes a canonical 44-byte-header RIFF file of 16-bit stereo PCM; put emits the low byte first,
// as RIFF's little-endian fields need.
void WriteStereoWave(const std::string& path, const StereoSound& sound) {
  std::vector<std::uint8_t> bytes;
  auto put = [&bytes](std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto tag = [&bytes](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
  // Four bytes a frame: two channels of two bytes each.
  const auto data_bytes = static_cast<std::uint32_t>(sound.left.size() * 4);
  tag("RIFF");
  // The RIFF size counts everything after its own eight bytes: the 36 remaining header bytes plus
  // the data.
  put(36 + data_bytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(2, 2);  // stereo
  put(static_cast<std::uint32_t>(sound.rate), 4);
  // Byte rate is the frame rate times the 4-byte block size that the next line writes.
  put(static_cast<std::uint32_t>(sound.rate) * 4, 4);
  put(4, 2);
  put(16, 2);
  tag("data");
  put(data_bytes, 4);
  for (std::size_t i = 0; i < sound.left.size(); ++i) {
    for (float s : {sound.left[i], sound.right[i]}) {
      // Clamped to [-1, 1] and scaled by 32767, so 1.0 becomes 32767 and -1.0 becomes -32767;
      // going through int16 to uint16 keeps the two's-complement bits for put.
      put(static_cast<std::uint16_t>(
              static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0))),
          2);
    }
  }
  // The whole file is built in memory and written at once, and the stream state is checked only
  // after that write.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Integrated loudness of the left and right pair together, as the report prints it in LUFS.
double MixLoudness(const StereoSound& sound) {
  return IntegratedLoudness({sound.left, sound.right}, sound.rate);
}

// The louder of the two channels' true peaks, in dB.
double MixTruePeak(const StereoSound& sound) {
  return std::max(TruePeakDb(sound.left), TruePeakDb(sound.right));
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 is a usage error; 1, below, is any exception during the run.
  if (argc != 5) {
    std::cerr << "usage: vx_audio_preview MODULE SOUNDS_DIR OUTPUT.wav REPORT.txt\n";
    return 2;
  }
  try {
    const std::string module = argv[1];
    const std::vector<Cue> cues = PreviewCues();
    std::map<std::string, std::vector<float>> samples;
    std::map<std::string, double> sample_loudness;
    std::vector<std::size_t> cue_frames;
    for (const Cue& cue : cues) {
      // Each sample is read and resampled only once, however often it is cued, and its file name
      // is the cue name with an upper-case .WAV suffix.
      if (!samples.contains(cue.name)) {
        const MonoSound sound = ReadWaveFile(std::string(argv[2]) + "/" + cue.name + ".WAV");
        samples[cue.name] = ToOutputRate(sound);
        // Loudness is measured on the sample at its own rate, before resampling.
        sample_loudness[cue.name] = SampleLoudness(sound.samples, sound.rate);
      }
      // cue_frames runs parallel to cues, index for index, which DuckedBuffers relies on.
      cue_frames.push_back(samples[cue.name].size());
    }
    // The buffer holding the end of the preview, plus one: 27 s at 44100 Hz is 1162.79 buffers of
    // 1024, which rounds up to 1163, so 1164 flags.
    const std::size_t buffers = StartBuffer(kPreviewSeconds, kOutputRate, kCaptureBufferFrames) + 1;
    const std::vector<bool> ducked =
        DuckedBuffers(cues, cue_frames, kOutputRate, kCaptureBufferFrames, buffers);

    // Full is the game's music volume at the highest master volume; low is what the report calls
    // the volume under the announcer.
    const int full = MixerMusicVolume(kMaxMasterVolume);
    const int low = MixerMusicVolume(kMaxMasterVolume, true);
    // The song is captured four times, each run bringing SDL up and down afresh: at mixer volume
    // 128 for reference, at full, at low, and with the duck applied for the mix.
    const StereoSound at_mixer_max = CaptureSong(
        module, [](std::size_t) { return 128; }, kPreviewSeconds);
    const StereoSound in_game = CaptureSong(
        module, [full](std::size_t) { return full; }, kPreviewSeconds);
    const StereoSound under_voice = CaptureSong(
        module, [low](std::size_t) { return low; }, kPreviewSeconds);
    // CaptureSong asks for buffer 0 before playing and then for each buffer count in turn, so
    // index b here lines up with DuckedBuffers; anything past its end plays at full.
    StereoSound mix = CaptureSong(
        module, [&](std::size_t b) { return b < ducked.size() && ducked[b] ? low : full; },
        kPreviewSeconds);

    // Linear gain of the game's sample channel volume out of 128, as the mixer scales a channel.
    const double channel_gain = vantorix::kSampleChannelVolume / 128.0;
    for (std::size_t i = 0; i < cues.size(); ++i) {
      const auto& sample = samples[cues[i].name];
      // Cues land on buffer starts: 2.0 s gives buffer 87, which is frame 89088.
      const std::size_t start =
          StartBuffer(cues[i].seconds, kOutputRate, kCaptureBufferFrames) * kCaptureBufferFrames;
      // Samples are summed without limiting and cut off at the end of the mix, so the sum can go
      // past 1.0.
      for (std::size_t f = 0; f < sample.size() && start + f < mix.left.size(); ++f) {
        const auto s = static_cast<float>(sample[f] * channel_gain);
        mix.left[start + f] += s;
        mix.right[start + f] += s;
      }
    }
    // Counts the values over full scale in either channel before WriteStereoWave clamps them.
    std::size_t clipped = 0;
    for (const auto* channel : {&mix.left, &mix.right})
      for (float s : *channel) clipped += std::abs(s) > 1.0f ? 1 : 0;
    WriteStereoWave(argv[3], mix);

    std::ofstream report(argv[4]);
    // snprintf cuts any line longer than 159 characters.
    char line[160];
    std::snprintf(line, sizeof line,
                  "song %s, %.1f s from its first sound, SDL_mixer at 44100 Hz\n",
                  module.substr(module.find_last_of('/') + 1).c_str(), kPreviewSeconds);
    report << line;
    std::snprintf(line, sizeof line,
                  "music at mixer volume 128 (the old full volume): %6.1f LUFS\n",
                  MixLoudness(at_mixer_max));
    report << line;
    std::snprintf(
        line, sizeof line,
        "music at mixer volume %3d (full volume in game):  %6.1f LUFS, true peak %.1f dBFS\n", full,
        MixLoudness(in_game), MixTruePeak(in_game));
    report << line;
    std::snprintf(line, sizeof line,
                  "music at mixer volume %3d (under the announcer):  %6.1f LUFS\n", low,
                  MixLoudness(under_voice));
    report << line;
    std::snprintf(line, sizeof line,
                  "whole preview mix: %.1f LUFS, true peak %.1f dBFS, %zu samples clipped\n",
                  MixLoudness(mix), MixTruePeak(mix), clipped);
    report << line << "samples as the game plays them (channel volume "
           << vantorix::kSampleChannelVolume << "/128):\n";
    // The map iterates in name order, so the report lists the samples alphabetically.
    for (const auto& [name, loudness] : sample_loudness) {
      std::snprintf(line, sizeof line, "  %-12s %6.1f LUFS\n", name.c_str(),
                    loudness + 20.0 * std::log10(channel_gain));
      report << line;
    }
    // Checked once at the end, so a failed write anywhere in the report surfaces here.
    if (!report) throw std::runtime_error(std::string("cannot write ") + argv[4]);
  } catch (const std::exception& e) {
    std::cerr << "vx_audio_preview: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
