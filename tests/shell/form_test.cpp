// The main window's life: start-up, the first activation, the main loop's
// dispatch and error guard, shutdown, and the settings round trip.

#include "shell/form.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/files.h"
#include "platform/keys.h"
#include "support/fake_platform.h"
#include "support/scratch_folder.h"

namespace vantorix {
namespace {

using testing::FakePlatform;
using testing::MemorySettings;
using testing::ScratchFolder;

// A window whose frame routines can be replaced to observe the dispatch.
class Harness {
 public:
  // DEBUG is the default argument, so the log file is written. The settings object is moved into
  // the environment, so a raw pointer to it is taken first to inspect what the form saves later.
  // Members are built in declaration order, so the folders and the fake platform exist before this
  // body runs.
  explicit Harness(std::vector<std::string> args = {"DEBUG"}) {
    auto settings = std::make_unique<MemorySettings>();
    Settings = settings.get();
    FormEnvironment env;
    env.Args = std::move(args);
    env.ProgramDir = Program.Path();
    env.TempDir = Temp.Path();
    env.Settings = std::move(settings);
    env.LogPath = Work / "debug.log";
    Form = std::make_unique<TForm1>(Fake.Bundle, std::move(env));
  }

  // Returns no lines when the log was never created, which is the case when DEBUG is not given.
  std::vector<std::string> LogLines() const {
    if (!FileExists(Work / "debug.log")) return {};
    return ReadTextLines(Work / "debug.log");
  }

  ScratchFolder Program, Temp, Work;
  FakePlatform Fake;
  // Non-owning; the form owns the settings through the environment it was given.
  MemorySettings* Settings;
  // Declared last, so it is destroyed before the folders and the fake platform it was built from.
  std::unique_ptr<TForm1> Form;
};

// FormCreate writes two separator lines, the session start with the clock text and the debug-mode
// line, then each init step in a fixed order. With DEBUG alone the window stays windowed, the idle
// handler is installed and the frame interval starts at 33 ms.
TEST(FormCreate, WritesTheSessionHeaderAndInitialisesInOrder) {
  Harness h;
  h.Fake.Clock->Text = "2026-12-15 10:00:00";
  h.Form->FormCreate();
  const std::vector<std::string> expected = {
      "-", "-", "Session Start 2026-12-15 10:00:00", "Running in DEBUG MODE",
      "ENTER -> SwitchWindow", "MODE -> Ignore Fatal Errors", "INIT -> Timer",
      "INIT -> DXDraw Surface", "INIT -> Sound"};
  EXPECT_EQ(h.LogLines(), expected);
  EXPECT_FALSE(h.Fake.Screen->Fullscreen());
  EXPECT_TRUE(h.Fake.Loop->IdleInstalled);
  EXPECT_EQ(h.Form->Clock.MinFrameInterval, 33u);
}

// When both devices fail to start, each failure is logged as an ERROR line right after its INIT
// line and start-up carries on. NOIFE turns IgnoreFatalErrors off.
TEST(FormCreate, ReportsFailedDevicesAndGoesOn) {
  Harness h(std::vector<std::string>{"DEBUG", "NOIFE"});
  h.Fake.Screen->FailInit = true;
  h.Fake.Sound->FailInit = true;
  h.Form->FormCreate();
  const auto lines = h.LogLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[lines.size() - 4], "INIT -> DXDraw Surface");
  EXPECT_EQ(lines[lines.size() - 3], "ERROR -> Init DXDraw surface");
  EXPECT_EQ(lines[lines.size() - 2], "INIT -> Sound");
  EXPECT_EQ(lines[lines.size() - 1], "ERROR -> Init Sound");
  EXPECT_FALSE(h.Form->IgnoreFatalErrors);
}

// With no arguments, no log file appears across create, activate and close, and the display starts
// full screen.
TEST(FormCreate, WithoutParametersNothingIsLoggedAndTheGameIsFullScreen) {
  Harness h(std::vector<std::string>{});
  h.Form->FormCreate();
  h.Form->FormActivate();
  h.Form->FormCloseQuery();
  EXPECT_FALSE(FileExists(h.Work / "debug.log"));
  EXPECT_TRUE(h.Fake.Screen->Fullscreen());
}

// A second FormActivate must not reload: the changed player name survives and the activation is
// logged once. The first activation leaves the form on the intro screen with the temp folder taken
// from the environment.
TEST(FormActivate, LoadsOnceOnly) {
  Harness h;
  h.Form->FormCreate();
  h.Form->FormActivate();
  h.Form->Options.playernameedit = "Changed";
  h.Form->FormActivate();
  EXPECT_EQ(h.Form->Options.playernameedit, "Changed");
  int activations = 0;
  // Each bool adds as 0 or 1, so this counts the matching lines.
  for (const auto& line : h.LogLines()) activations += line == "ENTER -> FormActivate";
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(h.Form->Screen, scIntro);
  EXPECT_EQ(h.Form->TempDir, h.Temp.Path());
}

// Counts frame routine calls by watching the flips of the fake display.
TEST(AppIdle, DispatchesByScreenAndGatesByInterval) {
  Harness h;
  h.Form->FormCreate();
  bool done = true;
  h.Form->AppIdle(done);  // before activation nothing runs
  EXPECT_FALSE(done);
  EXPECT_EQ(h.Fake.Screen->Flips, 0);

  h.Form->FormActivate();
  // Starting at 100000 puts the first tick far past any interval measured from zero, so the first
  // frame runs at once.
  h.Fake.Clock->Ms = 100000;
  h.Form->AppIdle(done);  // first intro frame: sets the 16 ms interval
  EXPECT_EQ(h.Fake.Screen->Flips, 1);
  EXPECT_EQ(h.Form->Clock.MinFrameInterval, 16u);
  // 15 ms after the frame the 16 ms interval has not passed, so there is no flip; one more
  // millisecond makes the frame due.
  h.Fake.Clock->Advance(15);
  h.Form->AppIdle(done);
  EXPECT_EQ(h.Fake.Screen->Flips, 1);
  h.Fake.Clock->Advance(1);
  h.Form->AppIdle(done);
  EXPECT_EQ(h.Fake.Screen->Flips, 2);

  // A match counts 1 ms move units but keeps frames at least 4 ms apart,
  // so that shots moving by whole pixels never stall.
  h.Form->Screen = scGame;
  // The screen change takes effect on the next due frame, which then switches the clock to the
  // match interval and a 1 ms move unit.
  h.Fake.Clock->Advance(16);
  h.Form->AppIdle(done);
  EXPECT_EQ(h.Fake.Screen->Flips, 3);
  EXPECT_EQ(h.Form->Clock.MinFrameInterval, kMinMatchFrameMs);
  EXPECT_EQ(h.Form->Clock.MoveUnitMs, 1u);
  h.Form->AppIdle(done);  // 0 ms later: no frame
  // 3 ms after the match frame there is still no flip, and one more millisecond runs it, so match
  // frames are gated at 4 ms.
  h.Fake.Clock->Advance(3);
  h.Form->AppIdle(done);
  EXPECT_EQ(h.Fake.Screen->Flips, 3);
  h.Fake.Clock->Advance(1);
  h.Form->AppIdle(done);
  EXPECT_EQ(h.Fake.Screen->Flips, 4);
}

// Records a frame sends must not wait in the session while the loop sleeps
// until the next frame: the session is polled (and so flushed) after every
// frame as well as before it.
TEST(AppIdle, TheSessionIsPolledAfterEachFrame) {
  Harness h;
  h.Form->FormCreate();
  h.Form->FormActivate();
  // Starts at -1 so that a poll that never happens fails the check below.
  int flipsAtLastPoll = -1;
  h.Fake.Session->OnPoll = [&] { flipsAtLastPoll = h.Fake.Screen->Flips; };
  bool done = true;
  h.Fake.Clock->Ms = 100000;
  for (int frame = 0; frame < 3; ++frame) {
    h.Form->AppIdle(done);
    ASSERT_EQ(h.Fake.Screen->Flips, frame + 1);
    // The last poll saw the flip count after this frame's flip, so a poll must have come after the
    // frame was drawn.
    EXPECT_EQ(flipsAtLastPoll, h.Fake.Screen->Flips) << "frame " << frame;
    h.Fake.Clock->Advance(16);
  }
}

// The event loop may sleep as long as IdleWaitMs says: the frame is due
// exactly when the wait ends, with the same MoveCount as without sleeping.
TEST(AppIdle, IdleWaitEndsWhenTheNextFrameIsDue) {
  Harness h;
  h.Form->FormCreate();
  h.Fake.Clock->Ms = 100000;
  EXPECT_EQ(h.Form->IdleWaitMs(), 0);  // nothing runs before activation, so no wait either

  h.Form->FormActivate();
  bool done = true;
  h.Form->AppIdle(done);  // the first intro frame, at the 16 ms interval from now on
  ASSERT_EQ(h.Fake.Screen->Flips, 1);
  const struct {
    uint32_t after;
    int wait;
  } cases[] = {{0, 16}, {1, 15}, {15, 1}, {16, 0}, {40, 0}};
  for (const auto& c : cases) {
    h.Fake.Clock->Ms = 100000 + c.after;
    EXPECT_EQ(h.Form->IdleWaitMs(), c.wait) << c.after;
  }

  // 5 ms after the frame the wait is 11. Advancing 10 leaves the frame 1 ms short, so nothing
  // runs; the last millisecond runs it. Right after that frame the wait is the full 16 again.
  h.Fake.Clock->Ms = 100005;
  const int wait = h.Form->IdleWaitMs();
  h.Fake.Clock->Advance(static_cast<uint32_t>(wait - 1));
  h.Form->AppIdle(done);
  EXPECT_EQ(h.Fake.Screen->Flips, 1);
  h.Fake.Clock->Advance(1);
  h.Form->AppIdle(done);
  EXPECT_EQ(h.Fake.Screen->Flips, 2);
  EXPECT_EQ(h.Form->IdleWaitMs(), 16);
}

// A window whose intro frame throws, to reach the main loop's guard.
class ThrowingDisplay : public testing::FakeDisplay {
 public:
  // Every flip throws, so the first intro frame ends in an exception that leaves the frame
  // routine.
  void Flip() override { throw std::runtime_error("lost surface"); }
};

TEST(AppIdle, AnEscapedErrorIsAFatalError) {
  // The first pass uses DEBUG alone, so fatal errors are ignored: the error is logged, the idle
  // handler stays and no close or blocking box follows. The second pass uses NOIFE: the idle
  // handler is removed, a close is requested and the message appears in a blocking box.
  for (bool ignore : {true, false}) {
    Harness h(ignore ? std::vector<std::string>{"DEBUG"} : std::vector<std::string>{"DEBUG", "NOIFE"});
    auto throwing = std::make_unique<ThrowingDisplay>();
    // The display is swapped in the bundle before FormCreate and FormActivate run.
    h.Fake.Bundle.display = std::move(throwing);
    h.Form->FormCreate();
    h.Form->FormActivate();
    bool done = true;
    h.Fake.Clock->Ms = 5000;
    h.Form->AppIdle(done);
    EXPECT_EQ(h.LogLines().back(), "FATALERROR -> \"MAIN GAME LOOP --> Exception\"");
    EXPECT_EQ(h.Fake.Loop->IdleInstalled, ignore);
    EXPECT_EQ(h.Fake.Loop->CloseRequested, !ignore);
    if (ignore) {
      EXPECT_TRUE(h.Fake.Boxes->BlockingErrors.empty());
    } else {
      ASSERT_FALSE(h.Fake.Boxes->BlockingErrors.empty());
      EXPECT_EQ(h.Fake.Boxes->BlockingErrors.back(), "FATAL ERROR : MAIN GAME LOOP --> Exception");
    }
  }
}

// DDMessage sets the status text and a 100-frame countdown, and logs the text after an ENTER
// marker.
TEST(DDMessage, SetsTheStatusLineForAHundredFrames) {
  Harness h;
  h.Form->FormCreate();
  h.Form->DDMessage("Error opening level");
  EXPECT_EQ(h.Form->StatusMessage, "Error opening level");
  EXPECT_EQ(h.Form->StatusMessageFrames, 100);
  EXPECT_EQ(h.LogLines().back(), "ENTER -> DDMessage Error opening level");
}

// Closing removes the temp copy of each playlist file and AUTO.FFS but leaves other temp files. A
// playlist entry with no file causes no error. Closing also writes all 8 settings and ends the log
// with the session-end line carrying the clock text.
TEST(Shutdown, DeletesExtractedFilesSavesSettingsAndLogsTheEnd) {
  Harness h;
  h.Form->FormCreate();
  h.Form->FormActivate();
  h.Temp.Write("song1.mod", "x");
  h.Temp.Write("AUTO.FFS", "x");
  h.Temp.Write("other.txt", "x");
  // Each entry's file name is the part before the comma, as the removal of song1.mod shows.
  h.Form->Playlist = {"song1.mod,Menu", "missing.mod,Gone", "../escape.mod,Bad"};
  h.Program.Write("escape.mod", "must survive");
  h.Fake.Clock->Text = "2026-12-15 11:00:00";
  h.Form->FormCloseQuery();
  EXPECT_FALSE(FileExists(h.Temp / "song1.mod"));
  EXPECT_FALSE(FileExists(h.Temp / "AUTO.FFS"));
  EXPECT_TRUE(FileExists(h.Temp / "other.txt"));
  EXPECT_EQ(h.Settings->LastWrite.size(), 8u);
  const auto lines = h.LogLines();
  EXPECT_EQ(lines.back(), "Session End (FormCloseQuery) 2026-12-15 11:00:00");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Deleting Tempoary Data"), lines.end());
}

// F1 shows a non-blocking box whose text starts with a title line ending in \r. The idle handler
// stays installed, so a frame still runs afterwards.
TEST(Keys, HelpBoxOpensWithoutStoppingTheLoop) {
  Harness h;
  h.Form->FormCreate();
  h.Form->FormActivate();
  h.Form->FormKeyDown(keys::F1, {});
  ASSERT_EQ(h.Fake.Boxes->Messages.size(), 1u);
  EXPECT_EQ(h.Fake.Boxes->Messages[0].substr(0, 14), "Vantorix Keys\r");
  EXPECT_TRUE(h.Fake.Loop->IdleInstalled);
  bool done = true;
  h.Fake.Clock->Ms = 10000;
  h.Form->AppIdle(done);
  EXPECT_EQ(h.Fake.Screen->Flips, 1);
}

// Shot names are built from the clock text, with the space turned into an underscore and colons
// into dashes. A second shot in the same second gets a _1 suffix instead of overwriting the first;
// a new second starts without a suffix.
TEST(Keys, PrintScreenNamesShotsByTimeWithoutOverwriting) {
  Harness h;
  h.Form->FormCreate();
  h.Fake.Clock->Text = "2026-12-15 12:34:56";
  h.Form->FormKeyDown(keys::PrintScreen, {});
  h.Form->FormKeyDown(keys::PrintScreen, {});
  h.Fake.Clock->Text = "2026-12-15 12:34:57";
  h.Form->FormKeyDown(keys::PrintScreen, {});
  const std::vector<std::string> expected = {"vantorix_2026-12-15_12-34-56.png",
                                             "vantorix_2026-12-15_12-34-56_1.png",
                                             "vantorix_2026-12-15_12-34-57.png"};
  EXPECT_EQ(h.Fake.Screen->Screenshots, expected);
}

// ScreenshotDir is set before FormCreate, and the shot names are then joined onto that folder.
TEST(Keys, PrintScreenSavesIntoTheChosenFolder) {
  Harness h;
  h.Form->Env.ScreenshotDir = h.Work.Path();
  h.Form->FormCreate();
  h.Fake.Clock->Text = "2026-12-15 12:34:56";
  h.Form->FormKeyDown(keys::PrintScreen, {});
  h.Form->FormKeyDown(keys::PrintScreen, {});
  const std::vector<std::string> expected = {h.Work / "vantorix_2026-12-15_12-34-56.png",
                                             h.Work / "vantorix_2026-12-15_12-34-56_1.png"};
  EXPECT_EQ(h.Fake.Screen->Screenshots, expected);
}

// A save that fails reports the file name on stderr and logs an ERROR line naming it.
TEST(Keys, PrintScreenThatCannotWriteSaysSo) {
  Harness h;
  h.Form->FormCreate();
  h.Fake.Clock->Text = "2026-12-15 12:34:56";
  h.Fake.Screen->FailScreenshots = true;
  ::testing::internal::CaptureStderr();
  h.Form->FormKeyDown(keys::PrintScreen, {});
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("vantorix_2026-12-15_12-34-56.png"), std::string::npos) << errors;
  EXPECT_EQ(h.LogLines().back(), "ERROR -> Save screenshot vantorix_2026-12-15_12-34-56.png");

  // A shot that is written adds nothing to either.
  h.Fake.Screen->FailScreenshots = false;
  // The line count is kept to show that a successful shot adds no log line.
  const size_t lines = h.LogLines().size();
  ::testing::internal::CaptureStderr();
  h.Form->FormKeyDown(keys::PrintScreen, {});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(h.LogLines().size(), lines);
  // The fake records the failed attempt's name as well, hence two names.
  EXPECT_EQ(h.Fake.Screen->Screenshots.size(), 2u);
}

// F11 switches to full screen and F10 back to windowed, each reinitialising the display once.
TEST(Keys, F10AndF11SwitchModeAndReinitialise) {
  Harness h;
  h.Form->FormCreate();
  const int inits = h.Fake.Screen->Inits;
  h.Form->FormKeyDown(keys::F11, {});
  EXPECT_TRUE(h.Fake.Screen->Fullscreen());
  h.Form->FormKeyDown(keys::F10, {});
  EXPECT_FALSE(h.Fake.Screen->Fullscreen());
  EXPECT_EQ(h.Fake.Screen->Inits, inits + 2);
}

// ExitGame from a match at 800x600 returns to the menu and resets both the form's width and the
// surface to 640. It also clears the exit prompt and demo mode.
TEST(ExitGame, ReturnsToTheMenuAt640x480) {
  Harness h;
  h.Form->FormCreate();
  h.Form->FormActivate();
  h.Form->SetSurfaceSize(800, 600, true);
  EXPECT_EQ(h.Fake.Screen->Surface.Width, 800);
  h.Form->Screen = scGame;
  h.Form->ExitPrompt = true;
  h.Form->DemoMode = true;
  h.Form->ExitGame();
  EXPECT_EQ(h.Form->Screen, scMenu);
  EXPECT_EQ(h.Form->ScreenWidth, 640);
  EXPECT_EQ(h.Fake.Screen->Surface.Width, 640);
  EXPECT_FALSE(h.Form->ExitPrompt);
  EXPECT_FALSE(h.Form->DemoMode);
}

}  // namespace
}  // namespace vantorix
