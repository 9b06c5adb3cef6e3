#pragma once
// The --benchmark mode: one match run as fast as the machine allows,
// without showing its frames, the local tank driven by a fixed script, so
// that two runs of the same build do the same work.

#include <string>

namespace vantorix {

class TForm1;

struct BenchmarkResult {
  double MedianUs = 0;
  double P99Us = 0;
  double SimUs = 0;   // median time before drawing
  double DrawUs = 0;  // median time of sprite drawing and the head-up display
  int Frames = 0;
  int PeakSprites = 0;
};

// The held inputs and pointer position of frame `frame` of the script.
struct ScriptedControls {
  bool Up = false, Down = false, Left = false, Right = false, Fire = false;
  int PointerX = 0, PointerY = 0;
};
ScriptedControls BenchmarkScript(int frame, int screenWidth, int screenHeight);

// The window must have been created and activated.  Starts the match on
// the window's LevelName with Match.BotCount bots; throws GameError when
// the level cannot be opened.
BenchmarkResult RunMatchBenchmark(TForm1& form, int frames);

std::string FormatBenchmarkResult(const BenchmarkResult& result);

}  // namespace vantorix
