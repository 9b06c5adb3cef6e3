// The in-window message box: drawn over the running game, closed by its
// button or by Return and Escape, which the game then does not see.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/imgui_message_box.h"
#include "platform/sdl/sdl_dialogs.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_test_support.h"

namespace vantorix {
namespace {

// Open breaks lines on "\r", "\n" and "\r\n", and counts "\r\n" as a single break, since no empty
// line appears between the second and third entries. A box that was never opened has no lines.
TEST(MessageBoxLinesTest, CarriageReturnsAndLineFeedsBothBreakLines) {
  ImGuiMessageBox box;
  EXPECT_TRUE(box.CurrentLines().empty());
  box.Open("Vantorix Keys\rF1 - this message\r\nF10 - window mode\nlast");
  EXPECT_EQ(box.CurrentLines(),
            (std::vector<std::string>{"Vantorix Keys", "F1 - this message", "F10 - window mode", "last"}));
  ImGuiMessageBox single;
  single.Open("one line");
  EXPECT_EQ(single.CurrentLines(), (std::vector<std::string>{"one line"}));
}

// Counts what reaches the game while the box is up.
class GameWindow : public WindowEvents {
 public:
  // The virtual-key codes the game received, in order. Tests check that it stays empty while the
  // box takes Return or Escape.
  std::vector<int> KeysDown;
  std::vector<char> Presses;
  int MouseDowns = 0;
  int MouseUps = 0;
  int Frames = 0;
  // How many idle calls Run makes before OnIdle closes the loop. RunFrames resets it together with
  // Frames.
  int FramesToRun = 6;
  Display* Screen = nullptr;
  EventLoop* Loop = nullptr;

  void OnActivate() override {}
  void OnCloseQuery() override {}
  void OnKeyDown(int key, ShiftState) override { KeysDown.push_back(key); }
  void OnKeyUp(int, ShiftState) override {}
  void OnKeyPress(char ch) override { Presses.push_back(ch); }
  void OnMouseDown(MouseButton, int, int) override { ++MouseDowns; }
  void OnMouseUp(MouseButton, int, int) override { ++MouseUps; }
  void OnMouseMove(int, int) override {}
  // Each idle call is one frame. Flip presents the back surface, and the tests below show the open
  // box appears with it. The loop is closed once the count reaches FramesToRun.
  void OnIdle(bool& done) override {
    done = false;
    Screen->Flip();
    if (++Frames >= FramesToRun) Loop->Close();
  }
};

// Only type, keycode and scancode are set. The value-initialised event leaves the modifier bits
// zero, so no shift state is carried.
void PushKey(Uint32 type, SDL_Keycode key, SDL_Scancode scancode) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = scancode;
  SDL_PushEvent(&event);
}

// Queues a press and a release at the same point, so one call is one full left click read by the
// next Run.
void PushClick(int x, int y) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }
}

class SdlMessageBoxTest : public ::testing::Test {
 protected:
  // The back surface is filled with 0 so that lit pixels come only from the box. The reference
  // dynamic_cast throws if the display is not an SdlDisplay, while a wrong dialogs type would
  // leave dialogs_ null.
  void SetUp() override {
    testing::UseDummyDrivers();
    platform_ = CreateSdlPlatform();
    platform_->display->InitializeSurface();
    platform_->display->BackSurface().Fill(0);
    window_ = dynamic_cast<SdlDisplay&>(*platform_->display).Window();
    dialogs_ = dynamic_cast<SdlDialogs*>(platform_->dialogs.get());
    game_.Screen = platform_->display.get();
    game_.Loop = platform_->loop.get();
    platform_->loop->SetIdleHandlerInstalled(true);
  }

  // Runs a few frames of the loop, flipping in each.
  void RunFrames(int frames) {
    // Frames is reset so that each call runs exactly the requested number of frames, whatever
    // earlier runs did.
    game_.Frames = 0;
    game_.FramesToRun = frames;
    platform_->loop->Run(game_);
  }

  // The window is 640x480 here, matching the centre checks at 320,240 below.
  int LitPixelsOnScreen() { return testing::LitPixels(window_, 0, 0, 640, 480); }

  std::unique_ptr<Platform> platform_;
  SDL_Window* window_ = nullptr;
  SdlDialogs* dialogs_ = nullptr;
  GameWindow game_;
};

// A single Flip right after ShowMessage already shows the box, so drawing happens inside Flip and
// does not wait for a loop frame.
TEST_F(SdlMessageBoxTest, BoxIsDrawnOverTheGameFromItsFirstFlip) {
  platform_->display->Flip();
  EXPECT_EQ(LitPixelsOnScreen(), 0);
  dialogs_->ShowMessage("Vantorix Keys\rF1 - this message\rF2 - chat dialog on/off (while playing)");
  EXPECT_TRUE(dialogs_->MessageOpen());
  platform_->display->Flip();
  // LastBoxRect is where the last Flip drew the box. The tests use it for the centring checks and
  // for click targets.
  const ScreenRect box = dialogs_->Box().LastBoxRect();
  ASSERT_GT(box.W, 0);
  // Centred, and wide enough for its longest line.
  EXPECT_NEAR(box.X + box.W / 2, 320, 2);
  EXPECT_NEAR(box.Y + box.H / 2, 240, 2);
  EXPECT_GT(box.W, 200);
  EXPECT_GT(box.H, 50);
  const int lit = testing::LitPixels(window_, box.X, box.Y, box.W, box.H);
  // More than half the box's pixels must be lit, which a filled panel meets and bare outlines
  // would not.
  EXPECT_GT(lit, box.W * box.H / 2);  // a filled panel with text on it
  // Every row from the top down to two rows above the box must stay dark.
  EXPECT_EQ(testing::LitPixels(window_, 0, 0, 640, box.Y - 2), 0);  // nothing above it
}

// Both the press and the release are queued before the box draws again, and the box still closes.
// Neither a key-down nor a typed character reaches the game, and the screen returns to black.
TEST_F(SdlMessageBoxTest, ReturnPressedAndReleasedBetweenFramesClosesTheBoxOnly) {
  dialogs_->ShowMessage("hello");
  RunFrames(2);
  ASSERT_TRUE(dialogs_->MessageOpen());
  PushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN);
  PushKey(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN);
  RunFrames(3);
  EXPECT_FALSE(dialogs_->MessageOpen());
  EXPECT_TRUE(game_.KeysDown.empty());
  EXPECT_TRUE(game_.Presses.empty());
  EXPECT_EQ(LitPixelsOnScreen(), 0);  // gone from the screen too

  // With the box closed, Return belongs to the game again.
  PushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN);
  // One frame is enough for a queued key-down to reach OnKeyDown; 13 is Return's virtual code.
  RunFrames(1);
  EXPECT_EQ(game_.KeysDown, (std::vector<int>{13}));
}

// Only the keys the box uses are taken from the game. F12 and K arrive as 123 and 75 in queue
// order, and the box stays open.
TEST_F(SdlMessageBoxTest, OtherKeysStillReachTheGameWhileTheBoxIsOpen) {
  dialogs_->ShowMessage("hello");
  RunFrames(1);
  PushKey(SDL_KEYDOWN, SDLK_F12, SDL_SCANCODE_F12);
  PushKey(SDL_KEYDOWN, SDLK_k, SDL_SCANCODE_K);
  RunFrames(2);
  EXPECT_EQ(game_.KeysDown, (std::vector<int>{123, 75}));
  EXPECT_TRUE(dialogs_->MessageOpen());
}

// A second ShowMessage while one is open waits its turn instead of replacing it. Escape closes the
// current text, and the next one shows on the following frames.
TEST_F(SdlMessageBoxTest, MessagesWaitTheirTurnAndEscapeClosesOne) {
  dialogs_->ShowMessage("first");
  dialogs_->ShowMessage("second");
  RunFrames(1);
  EXPECT_EQ(dialogs_->Box().CurrentLines(), (std::vector<std::string>{"first"}));
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  PushKey(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  RunFrames(2);
  ASSERT_TRUE(dialogs_->MessageOpen());
  EXPECT_EQ(dialogs_->Box().CurrentLines(), (std::vector<std::string>{"second"}));
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  PushKey(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  RunFrames(2);
  EXPECT_FALSE(dialogs_->MessageOpen());
  EXPECT_TRUE(game_.KeysDown.empty());
}

// A text equal to the one showing or one waiting is not queued again, which is why the fifth
// "help" is dropped. Only sixteen texts are shown from this burst: "help", "error" and the first
// fourteen floods.
TEST_F(SdlMessageBoxTest, RepeatedTextsWaitOnceAndTheQueueIsBounded) {
  dialogs_->ShowMessage("help");
  dialogs_->ShowMessage("help");   // F1 pressed again while the help is up
  dialogs_->ShowMessage("error");
  dialogs_->ShowMessage("error");  // the same error at every tick
  dialogs_->ShowMessage("help");
  for (int i = 0; i < 100; ++i) dialogs_->ShowMessage("flood " + std::to_string(i));
  std::vector<std::string> shown;
  // The cap of 40 bounds the loop if closing ever stops working.
  while (dialogs_->MessageOpen() && shown.size() < 40) {
    shown.push_back(dialogs_->Box().CurrentLines().front());
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    PushKey(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    RunFrames(2);
  }
  std::vector<std::string> expected = {"help", "error"};
  for (int i = 0; i < 14; ++i) expected.push_back("flood " + std::to_string(i));
  EXPECT_EQ(shown, expected);
}

// A click beside the box reaches the game as one down and one up and leaves the box open. A click
// on OK closes the box, and since the counts stay at 1, that click is not passed on to the game.
TEST_F(SdlMessageBoxTest, ClickingOkClosesTheBoxAndClicksBesideItReachTheGame) {
  dialogs_->ShowMessage("click me");
  RunFrames(2);
  const ScreenRect box = dialogs_->Box().LastBoxRect();
  ASSERT_GT(box.W, 0);
  PushClick(box.X - 20, box.Y - 20);  // beside the box
  RunFrames(2);
  EXPECT_EQ(game_.MouseDowns, 1);
  EXPECT_EQ(game_.MouseUps, 1);
  EXPECT_TRUE(dialogs_->MessageOpen());

  // The OK button sits centred at the bottom of the box; the window is the
  // surface's size, so window and surface pixels are the same here.
  PushClick(box.X + box.W / 2, box.Y + box.H - 16);
  RunFrames(3);
  EXPECT_FALSE(dialogs_->MessageOpen());
  EXPECT_EQ(game_.MouseDowns, 1);
  EXPECT_EQ(game_.MouseUps, 1);
}

// With no real display, ShowBlockingError returns without waiting and leaves no in-window box
// open.
TEST_F(SdlMessageBoxTest, BlockingErrorReturnsAtOnceWithoutARealDisplay) {
  EXPECT_FALSE(RealDisplayAvailable());
  dialogs_->ShowBlockingError("FATAL ERROR : test");
  EXPECT_FALSE(dialogs_->MessageOpen());
}

}  // namespace
}  // namespace vantorix
