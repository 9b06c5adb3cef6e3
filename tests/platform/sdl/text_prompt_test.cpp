// The address question over the SDL display (dummy video driver): it waits
// for the player's answer in a loop of its own, Return gives the typed
// text, Escape gives nothing, and closing the window is passed on.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_test_support.h"

namespace vantorix {
namespace {

void PushText(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, text, sizeof event.text.text - 1);
  SDL_PushEvent(&event);
}

void PushKey(SDL_Scancode scancode) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    SDL_PushEvent(&event);
  }
}

class SdlTextPromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDummyDrivers();
    platform_ = CreateSdlPlatform();
    platform_->display->InitializeSurface();
    platform_->display->Flip();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  std::optional<std::string> Ask() { return platform_->dialogs->AskText("Join", "Address of the host:"); }

  std::unique_ptr<Platform> platform_;
};

TEST_F(SdlTextPromptTest, ReturnGivesWhatWasTypedEvenWhenItIsEmpty) {
  struct Case {
    std::vector<const char*> typed;
    std::optional<std::string> answer;
  };
  const Case cases[] = {{{"127.0.0.2"}, "127.0.0.2"}, {{"host", ".lan"}, "host.lan"}, {{}, ""}};
  for (const Case& c : cases) {
    // The first frame gives the field the focus; what is typed waits in
    // the queue until then.
    for (const char* text : c.typed) PushText(text);
    PushKey(SDL_SCANCODE_RETURN);
    EXPECT_EQ(Ask(), c.answer);
  }
}

TEST_F(SdlTextPromptTest, EscapeCancelsAndAClosedWindowIsPassedOn) {
  PushText("10.1.1.1");
  PushKey(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(Ask(), std::nullopt);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(Ask(), std::nullopt);
  SDL_Event event;
  bool quitWaiting = false;
  while (SDL_PollEvent(&event) != 0) quitWaiting = quitWaiting || event.type == SDL_QUIT;
  EXPECT_TRUE(quitWaiting) << "the main loop must still see the close request";
}

}  // namespace
}  // namespace vantorix
