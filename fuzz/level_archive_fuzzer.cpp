// Fuzz target: a whole level file.  The input is written as
// program/LEVELS/FUZZ.LEV (with its archive checksum made to fit, see
// FixArchiveChecksum) and the match is started on it as the menu starts
// one: extraction, the level and collision pictures, the script, the start
// position, the local tank.  When the level loads, three frames are played
// with the tank driving, turning and firing, so that the level's pictures
// and objects also meet movement, collisions and drawing; then the match is
// left as the exit prompt leaves it.
//
// It must never crash, never write, rename or delete anything outside the
// extraction folder (the level file itself included); a level that cannot
// be opened must leave the message the menu shows, and leaving the match
// must return to the menu.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "file_guard.h"
#include "fuzz_game.h"
#include "combat/player_tank.h"
#include "platform/errors.h"

using namespace vantorix;
using namespace vantorix::fuzzing;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "\n==LEVEL== %s\n", what);
  std::abort();
}

// How the inputs ended, printed when the process ends, to see how far the
// fuzzer gets into the game.
struct Outcomes {
  long Inputs = 0, Played = 0, LoadFailed = 0, Refused = 0;
  ~Outcomes() {
    std::fprintf(stderr, "level files: %ld tried, %ld played, %ld could not be opened, %ld ended in a GameError\n",
                 Inputs, Played, LoadFailed, Refused);
  }
} outcomes;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  TellGuardAboutArtifacts(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Sandbox sandbox;
  static const std::string levelFile = Sandbox::Write(sandbox.Program + "LEVELS/FUZZ.LEV", "");
  static const std::string outside = sandbox.OutsideTempListing(levelFile);

  sandbox.ClearTemp();
  std::string level(reinterpret_cast<const char*>(data), size);
  FixArchiveChecksum(level);
  Sandbox::Write(levelFile, level);

  HeadlessGame game(sandbox);
  TForm1& form = *game.Form;
  form.LevelName = "FUZZ";
  form.Match.FragLimit = 1;
  bool refused = false;
  ++outcomes.Inputs;
  {
    FileGuard guard(sandbox.Temp, GuardMode::Writes);
    try {
      form.StartGame();
      if (!form.Level.LoadFailed) {
        if (form.Screen != scGame) Fail("a level that loaded did not start a match");
        const InputStates held[3] = {{true, false, false, false, true},
                                     {false, false, true, false, true},
                                     {false, true, false, true, false}};
        form.DXDrawMouseMove(500, 120);
        for (const InputStates& input : held) {
          game.Fake.Input->Next = input;
          game.Fake.Clock->Advance(16);
          form.GameFrame(16);
        }
        ++outcomes.Played;
      } else if (form.StatusMessage != "Error opening level") {
        Fail("a level that failed to load left no message for the menu");
      } else {
        ++outcomes.LoadFailed;
      }
      form.ExitGame();
    } catch (const GameError&) {
      // The main loop catches these and logs a fatal error.
      refused = true;
      ++outcomes.Refused;
    }
  }
  if (!refused && form.Screen != scMenu) Fail("leaving the match did not return to the menu");
  if (Sandbox::Read(levelFile) != level) Fail("the level file was changed");
  RequireUnchangedOutsideTemp(sandbox, outside, levelFile, "starting a match on the level");
  return 0;
}
