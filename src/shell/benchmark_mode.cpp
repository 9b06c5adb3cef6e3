#include "shell/benchmark_mode.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/errors.h"
#include "shell/form.h"

namespace vantorix {
namespace {

constexpr int kBenchmarkMoveCount = 16;
constexpr uint64_t kBenchmarkSeed = 20261215;

using SteadyClock = std::chrono::steady_clock;

double Microseconds(SteadyClock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// Replaces the devices during the benchmark: the held states come from
// the script.
class ScriptedInput final : public InputDevice {
 public:
  InputStates Next;
  void Update() override { current_ = Next; }
  InputStates States() const override { return current_; }

 private:
  InputStates current_;
};

class DrawTimer final : public FrameProbe {
 public:
  void DrawBegins() override { begin_ = SteadyClock::now(); }
  void DrawEnds() override { drawn_ += SteadyClock::now() - begin_; }
  SteadyClock::duration TakeDrawn() {
    const auto d = drawn_;
    drawn_ = {};
    return d;
  }

 private:
  SteadyClock::time_point begin_;
  SteadyClock::duration drawn_{};
};

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()));
  return values[index];
}

}  // namespace

ScriptedControls BenchmarkScript(int frame, int screenWidth, int screenHeight) {
  // A loop of about ten seconds of play at 60 frames a second: drive
  // forward most of the time, turn now and then, back up, fire in bursts,
  // the pointer circling the tank.
  ScriptedControls c;
  const int phase = frame % 600;
  c.Up = phase < 380 || phase >= 460;
  c.Down = phase >= 380 && phase < 460;
  c.Left = (phase >= 100 && phase < 140) || (phase >= 500 && phase < 520);
  c.Right = phase >= 250 && phase < 300;
  c.Fire = (frame / 45) % 3 != 2;
  const double angle = frame * 0.02;
  c.PointerX = screenWidth / 2 + static_cast<int>(150 * std::cos(angle));
  c.PointerY = screenHeight / 2 + static_cast<int>(150 * std::sin(angle));
  return c;
}

BenchmarkResult RunMatchBenchmark(TForm1& form, int frames) {
  auto input = std::make_unique<ScriptedInput>();
  ScriptedInput* script = input.get();
  form.P.input = std::move(input);
  // Game time follows the frames, not the machine: path steps, position
  // reports and the once-a-second upkeep happen at the same frames in
  // every run.
  auto clock = std::make_unique<ManualClock>();
  ManualClock* gameClock = clock.get();
  form.P.clock = std::move(clock);
  form.Random.Seed(kBenchmarkSeed);
  form.PresentFrames = false;
  form.Res = false;  // measured at 800 x 600
  form.Match.FragLimit = 0;
  form.Match.NetGame = false;
  form.StartGame();
  if (form.Level.LoadFailed) throw GameError("Error opening level " + form.LevelName);

  DrawTimer timer;
  form.Match.Probe = &timer;
  std::vector<double> total, sim, draw;
  total.reserve(frames);
  sim.reserve(frames);
  draw.reserve(frames);
  BenchmarkResult result;
  for (int frame = 0; frame < frames; ++frame) {
    const ScriptedControls c = BenchmarkScript(frame, form.ScreenWidth, form.ScreenHeight);
    script->Next = InputStates{c.Up, c.Down, c.Left, c.Right, c.Fire};
    form.DXDrawMouseMove(c.PointerX, c.PointerY);
    // Stay in the match: an eliminated tank comes straight back.
    if (form.Eliminated) form.ReEnter();
    gameClock->Advance(kBenchmarkMoveCount);
    gameClock->Second = gameClock->Ms / 1000;
    const auto start = SteadyClock::now();
    form.GameFrame(kBenchmarkMoveCount);
    const double frameUs = Microseconds(SteadyClock::now() - start);
    const double drawUs = Microseconds(timer.TakeDrawn());
    total.push_back(frameUs);
    draw.push_back(drawUs);
    sim.push_back(frameUs - drawUs);
    result.PeakSprites = std::max(result.PeakSprites, form.DXSpriteEngine.SpriteCount());
    if (form.Screen != scGame) form.Screen = scGame;
  }
  form.Match.Probe = nullptr;
  result.Frames = frames;
  result.MedianUs = Percentile(total, 0.5);
  result.P99Us = Percentile(total, 0.99);
  result.SimUs = Percentile(sim, 0.5);
  result.DrawUs = Percentile(draw, 0.5);
  return result;
}

std::string FormatBenchmarkResult(const BenchmarkResult& r) {
  char line[160];
  std::snprintf(line, sizeof line, "frame_us median=%.1f p99=%.1f sim=%.1f draw=%.1f frames=%d sprites=%d",
                r.MedianUs, r.P99Us, r.SimUs, r.DrawUs, r.Frames, r.PeakSprites);
  return line;
}

}  // namespace vantorix
