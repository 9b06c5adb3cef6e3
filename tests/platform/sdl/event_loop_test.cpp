// The SDL event loop under the dummy video driver, fed with events pushed
// into SDL's queue as the system would deliver them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_test_support.h"

namespace vantorix {
namespace {

// Writes every window event as a short line.
class RecordingWindow : public WindowEvents {
 public:
  // Each callback appends one line here in the order it is called, so a test can compare the whole
  // sequence at once.
  std::vector<std::string> Log;
  // The default reports the window done at its first idle; the fixture's SetUp replaces it before
  // any test runs the loop.
  std::function<void(bool&)> Idle = [](bool& done) { done = true; };
  // Counts every OnIdle call, whatever Idle decides, so tests can tell a loop that slept from one
  // that asked again and again.
  int Idles = 0;

  void OnActivate() override { Log.push_back("activate"); }
  void OnCloseQuery() override { Log.push_back("closequery"); }
  void OnKeyDown(int key, ShiftState shift) override {
    // " shift" is added only when the Shift flag is set; an Up key with left shift logs "down 38
    // shift".
    Log.push_back("down " + std::to_string(key) + (shift.Shift ? " shift" : ""));
  }
  void OnKeyUp(int key, ShiftState) override { Log.push_back("up " + std::to_string(key)); }
  void OnKeyPress(char ch) override {
    // The cast to unsigned char keeps characters above 127 positive: the test's last text event
    // logs "press 233", not a negative number.
    Log.push_back("press " + std::to_string(static_cast<unsigned char>(ch)));
  }
  void OnMouseDown(MouseButton button, int x, int y) override {
    Log.push_back("mousedown " + Name(button) + " " + std::to_string(x) + "," + std::to_string(y));
  }
  void OnMouseUp(MouseButton button, int x, int y) override {
    Log.push_back("mouseup " + Name(button) + " " + std::to_string(x) + "," + std::to_string(y));
  }
  void OnMouseMove(int x, int y) override {
    Log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  }
  void OnIdle(bool& done) override {
    ++Idles;
    // Counted before delegating, so a test can decide done, or call Close, without writing a
    // subclass.
    Idle(done);
  }

  // The log without the activations that focus changes may add.
  std::vector<std::string> Input() const {
    // Filters a copy; Log itself keeps every line for tests that check where the activation and
    // close query fall.
    std::vector<std::string> lines;
    for (const std::string& line : Log)
      if (line != "activate" && line != "closequery") lines.push_back(line);
    return lines;
  }

 private:
  static std::string Name(MouseButton button) {
    switch (button) {
      case MouseButton::Left: return "left";
      case MouseButton::Right: return "right";
      case MouseButton::Middle: return "middle";
    }
    // Reached only if button holds none of the three named values, since each case returns.
    return "?";
  }
};

// The pressed or released state follows from the type, so a key-down is always pressed and any
// other type released; the zeroed event leaves every unset field at zero.
void PushKey(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = modifiers;
  SDL_PushEvent(&event);
}

void PushText(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // SDL_strlcpy stops at the event's fixed text buffer and always ends the copy with a terminator.
  SDL_strlcpy(event.text.text, text, sizeof event.text.text);
  SDL_PushEvent(&event);
}

// Motion and button events keep their coordinates in different union members, so the type picks
// which to fill; button is ignored for motion.
void PushMouse(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
  }
  SDL_PushEvent(&event);
}

class SdlEventLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDummyDrivers();
    platform_ = CreateSdlPlatform();
    platform_->display->InitializeSurface();
    // Kept so tests can resize the real window and read its flags; the reference dynamic_cast
    // throws std::bad_cast if the display is not an SdlDisplay.
    window_ = dynamic_cast<SdlDisplay&>(*platform_->display).Window();
    // The first idle closes the window: every pushed event is handled
    // before the loop ever finds its queue empty.
    events_.Idle = [this](bool& done) {
      // Not done, but closed: Close ends the loop, which then asks the close query once.
      done = false;
      platform_->loop->Close();
    };
  }

  std::unique_ptr<Platform> platform_;
  SDL_Window* window_ = nullptr;
  RecordingWindow events_;
};

TEST_F(SdlEventLoopTest, ActivatesFirstAndQueriesCloseOnceAtTheEnd) {
  int idlesBeforeClose = 0;
  events_.Idle = [&](bool& done) {
    done = false;
    // The fifth idle closes the loop; the count is checked afterwards to show no event ran between
    // idles.
    if (++idlesBeforeClose == 5) platform_->loop->Close();
  };
  // The idle handler must be installed, or OnIdle is never called and the loop would never close.
  platform_->loop->SetIdleHandlerInstalled(true);
  platform_->loop->Run(events_);
  ASSERT_FALSE(events_.Log.empty());
  EXPECT_EQ(events_.Log.front(), "activate");
  EXPECT_EQ(events_.Log.back(), "closequery");
  EXPECT_EQ(std::count(events_.Log.begin(), events_.Log.end(), "closequery"), 1);
  EXPECT_EQ(idlesBeforeClose, 5);  // never-done idles run back to back, nothing in between
  EXPECT_TRUE(SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN);
}

TEST_F(SdlEventLoopTest, SystemCloseEndsTheLoopWithoutTheIdleHandler) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  platform_->loop->SetIdleHandlerInstalled(false);
  platform_->loop->Run(events_);
  // Without the installed idle handler OnIdle is never called; only SDL_QUIT ends the loop.
  EXPECT_EQ(events_.Idles, 0);
  EXPECT_EQ(events_.Log.back(), "closequery");
  EXPECT_EQ(std::count(events_.Log.begin(), events_.Log.end(), "closequery"), 1);
}

TEST_F(SdlEventLoopTest, KeysArriveAsVirtualKeysWithTheClassicCharacters) {
  // Expected codes: F1 gives 112, Up 38, Return 13, Backspace 8, Escape 27; those last three also
  // yield a press without any text event.
  PushKey(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1);
  PushKey(SDL_KEYUP, SDLK_F1, SDL_SCANCODE_F1);
  PushKey(SDL_KEYDOWN, SDLK_UP, SDL_SCANCODE_UP, KMOD_LSHIFT);
  PushKey(SDL_KEYUP, SDLK_UP, SDL_SCANCODE_UP);
  PushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN);
  PushKey(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  PushKey(SDL_KEYDOWN, SDLK_3, SDL_SCANCODE_3);
  // The text event, not the key-down before it, gives "press 51"; the key-down only logs "down
  // 51".
  PushText("3");
  // Two presses result: 42 for '*', then a single press 233 for the two bytes after it.
  PushText("*\xC3\xA9");
  PushKey(SDL_KEYDOWN, SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY);  // unknown: nothing
  platform_->loop->SetIdleHandlerInstalled(true);
  platform_->loop->Run(events_);
  EXPECT_EQ(events_.Input(), (std::vector<std::string>{
                                 "down 112", "up 112", "down 38 shift", "up 38",
                                 "down 13", "press 13", "down 8", "press 8", "down 27", "press 27",
                                 "down 51", "press 51", "press 42", "press 233"}));
}

TEST_F(SdlEventLoopTest, MousePositionsArriveInSurfacePixels) {
  // 1280x960 over a 640x480 surface: each position is halved, so 641,481 gives 320,240 and 3,5
  // gives 1,2.
  SDL_SetWindowSize(window_, 1280, 960);  // each surface pixel is 2x2
  PushMouse(SDL_MOUSEMOTION, 0, 641, 481);
  PushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 5);
  PushMouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1279, 959);
  PushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5000, -20);  // dragged outside: clamped
  // Produces no line: only left, right and middle reach the window.
  PushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 10);         // not a game button
  platform_->loop->SetIdleHandlerInstalled(true);
  platform_->loop->Run(events_);
  EXPECT_EQ(events_.Input(), (std::vector<std::string>{"move 320,240", "mousedown left 1,2",
                                                       "mouseup right 639,479",
                                                       "mousedown middle 639,0"}));
}

TEST_F(SdlEventLoopTest, MousePositionsOverTheBarsStayOnTheSurface) {
  // The 640-wide picture spans x 180..819: 90 lies in the left bar and clamps to 0, 180 is the
  // first column, 950 lies in the right bar and clamps to 639.
  SDL_SetWindowSize(window_, 1000, 480);  // bars 180 pixels wide on both sides
  PushMouse(SDL_MOUSEMOTION, 0, 90, 100);
  PushMouse(SDL_MOUSEMOTION, 0, 180, 100);
  PushMouse(SDL_MOUSEMOTION, 0, 950, 100);
  platform_->loop->SetIdleHandlerInstalled(true);
  platform_->loop->Run(events_);
  EXPECT_EQ(events_.Input(), (std::vector<std::string>{"move 0,100", "move 0,100", "move 639,100"}));
}

TEST_F(SdlEventLoopTest, AnIdleThatIsDoneWaitsForTheNextEvent) {
  // done = true means the loop waits in the event queue until something arrives instead of calling
  // OnIdle again.
  events_.Idle = [](bool& done) { done = true; };
  platform_->loop->SetIdleHandlerInstalled(true);
  // The thread pushes events later, while Run is blocked on this thread.
  std::thread later([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  platform_->loop->Run(events_);
  later.join();
  // Once at the start and once after the key: the loop slept in between
  // instead of asking again and again.
  EXPECT_EQ(events_.Idles, 2);
  EXPECT_EQ(events_.Input(), (std::vector<std::string>{"down 65"}));
}

// A window that is not done but has nothing to do for a while says how
// long; the loop sleeps in the event queue instead of asking again at once.
class WaitingWindow : public RecordingWindow {
 public:
  // Returned as the idle wait; the loop sleeps up to this many milliseconds in the queue after an
  // idle that is not done.
  int WaitMs = 0;
  int IdleWaitMs() override { return WaitMs; }
};

TEST_F(SdlEventLoopTest, AnIdleThatIsNotDoneSleepsForTheWaitItGives) {
  WaitingWindow events;
  events.Idle = [](bool& done) { done = false; };
  events.WaitMs = 50;
  platform_->loop->SetIdleHandlerInstalled(true);
  std::thread later([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  platform_->loop->Run(events);
  later.join();
  // About six 49 ms sleeps; spinning would ask thousands of times.
  EXPECT_GE(events.Idles, 2);
  EXPECT_LE(events.Idles, 30);
}

TEST_F(SdlEventLoopTest, AnEventEndsTheIdleSleepAtOnce) {
  WaitingWindow events;
  events.Idle = [](bool& done) { done = false; };
  // A 60-second wait: the run finishes within 10 seconds only if the key event ends the sleep at
  // once.
  events.WaitMs = 60000;
  platform_->loop->SetIdleHandlerInstalled(true);
  std::thread later([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  const auto start = std::chrono::steady_clock::now();
  platform_->loop->Run(events);
  const auto took = std::chrono::steady_clock::now() - start;
  later.join();
  EXPECT_LT(took, std::chrono::seconds(10));
  EXPECT_EQ(events.Input(), (std::vector<std::string>{"down 65"}));
}

TEST_F(SdlEventLoopTest, AHandlerErrorIsReportedAndTheLoopGoesOn) {
  class Throwing : public RecordingWindow {
   public:
    // Logs first and then throws, so the log shows the Q reached the handler before the error.
    void OnKeyDown(int key, ShiftState shift) override {
      RecordingWindow::OnKeyDown(key, shift);
      if (key == 'Q') throw std::runtime_error("broken handler");
    }
  } events;
  events.Idle = [this](bool& done) {
    done = false;
    platform_->loop->Close();
  };
  PushKey(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q);
  PushKey(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W);
  platform_->loop->SetIdleHandlerInstalled(true);
  platform_->loop->Run(events);
  // 81 is the Q that threw and 87 the W after it: the loop kept handling events past the error.
  EXPECT_EQ(events.Input(), (std::vector<std::string>{"down 81", "down 87"}));
  // The error is reported through an open message dialog rather than ending the loop.
  EXPECT_TRUE(platform_->dialogs->MessageOpen());
}

// With no driver asked for and no display to reach, the game must not fall
// back on SDL's offscreen driver and run on where nobody can see or close
// it: the display and the event loop both refuse, with SDL's reasons.
TEST(SdlEventLoopWithoutVideoTest, WithoutAScreenTheGameRefusesToRunUnseen) {
  // /dev/dri marks a machine that may reach a display of its own, where the refusal could not be
  // provoked.
  if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "this machine has a screen of its own";
  // SDL may choose any driver; DISPLAY names an X server number that is not expected to answer,
  // Wayland is unset, and a dummy sound driver lets audio start so video is what fails.
  testing::ScopedEnv anyDriver("SDL_VIDEODRIVER", nullptr);
  testing::ScopedEnv noX("DISPLAY", ":987");
  testing::ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
  testing::ScopedEnv sound("SDL_AUDIODRIVER", "dummy");
  auto platform = CreateSdlPlatform();
  try {
    platform->display->InitializeSurface();
    FAIL() << "a surface without a screen";
  } catch (const GameError& error) {
    // The message names the missing output, then the X11 driver's own reason as SDL gave it.
    EXPECT_THAT(error.what(), ::testing::StartsWith("No video output: x11: "));
  }
  RecordingWindow events;
  EXPECT_THROW(platform->loop->Run(events), GameError);
  // No callback ran at all, not even the activation, before Run threw.
  EXPECT_TRUE(events.Log.empty());
}

}  // namespace
}  // namespace vantorix
