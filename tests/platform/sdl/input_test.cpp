// Held input from joysticks and game controllers, using SDL's virtual
// devices under the dummy drivers, and the rule that nothing is read while
// the window lacks the keyboard focus.

#include <gtest/gtest.h>

#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_test_support.h"

namespace vantorix {
namespace {

class QuietWindow : public WindowEvents {
 public:
  EventLoop* Loop = nullptr;
  void OnActivate() override {}
  void OnCloseQuery() override {}
  void OnKeyDown(int, ShiftState) override {}
  void OnKeyUp(int, ShiftState) override {}
  void OnKeyPress(char) override {}
  void OnMouseDown(MouseButton, int, int) override {}
  void OnMouseUp(MouseButton, int, int) override {}
  void OnMouseMove(int, int) override {}
  void OnIdle(bool& done) override {
    done = false;
    Loop->Close();
  }
};

std::string Describe(const InputStates& s) {
  std::string text;
  if (s.Up) text += "up ";
  if (s.Down) text += "down ";
  if (s.Left) text += "left ";
  if (s.Right) text += "right ";
  if (s.Button1) text += "fire ";
  return text.empty() ? "none" : text.substr(0, text.size() - 1);
}

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDummyDrivers();
    // The dummy driver never gives a window the system's focus, and SDL
    // drops stick movements for unfocused windows unless told otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    platform_ = CreateSdlPlatform();
    platform_->display->InitializeSurface();
    window_.Loop = platform_->loop.get();
    platform_->loop->SetIdleHandlerInstalled(true);
    SetFocus(true);
  }

  // Delivers a focus change through the event loop, as the system would.
  void SetFocus(bool focused) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
    platform_->loop->Run(window_);
  }

  std::string Read() {
    SDL_PumpEvents();
    platform_->input->Update();
    return Describe(platform_->input->States());
  }

  std::unique_ptr<Platform> platform_;
  QuietWindow window_;
};

TEST_F(SdlInputTest, PlainJoystickAxesHatAndFirstButton) {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 1);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_FALSE(SDL_IsGameController(index));
  EXPECT_EQ(Read(), "none");  // opens the stick
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(stick, nullptr);

  SDL_JoystickSetVirtualAxis(stick, 0, -20000);
  EXPECT_EQ(Read(), "left");
  SDL_JoystickSetVirtualAxis(stick, 0, 0);
  SDL_JoystickSetVirtualAxis(stick, 1, 32767);
  EXPECT_EQ(Read(), "down");
  SDL_JoystickSetVirtualAxis(stick, 1, 1000);  // within the dead zone
  EXPECT_EQ(Read(), "none");
  SDL_JoystickSetVirtualButton(stick, 1, 1);  // a second button fires nothing
  EXPECT_EQ(Read(), "none");
  SDL_JoystickSetVirtualButton(stick, 0, 1);
  SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_RIGHTUP);
  EXPECT_EQ(Read(), "up right fire");

  // Unplugged: its last state no longer counts.
  SDL_JoystickDetachVirtual(index);
  EXPECT_EQ(Read(), "none");
}

TEST_F(SdlInputTest, GameControllerStickPadAndFaceButton) {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                              SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(index));
  EXPECT_EQ(Read(), "none");
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(stick, nullptr);

  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -30000);
  EXPECT_EQ(Read(), "up");
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  EXPECT_EQ(Read(), "right fire");
  SDL_JoystickDetachVirtual(index);
}

TEST_F(SdlInputTest, NothingIsReadWithoutTheFocus) {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 1, 0);
  ASSERT_GE(index, 0);
  EXPECT_EQ(Read(), "none");
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  SDL_JoystickSetVirtualAxis(stick, 0, 32767);
  SDL_JoystickSetVirtualButton(stick, 0, 1);
  EXPECT_EQ(Read(), "right fire");
  SetFocus(false);
  EXPECT_EQ(Read(), "none");
  SetFocus(true);
  EXPECT_EQ(Read(), "right fire");
  SDL_JoystickDetachVirtual(index);
}

}  // namespace
}  // namespace vantorix
