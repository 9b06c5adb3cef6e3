// The SDL display under the dummy video driver: a real window, renderer and
// presentation, with the dummy driver's window surface showing what a
// screen would.

#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <chrono>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_test_support.h"
#include "support/scratch_folder.h"

namespace vantorix {
namespace {

class SdlDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDummyDrivers();
    platform_ = CreateSdlPlatform();
    display_ = dynamic_cast<SdlDisplay*>(platform_->display.get());
    ASSERT_NE(display_, nullptr);
  }

  std::unique_ptr<Platform> platform_;
  SdlDisplay* display_ = nullptr;
};

TEST_F(SdlDisplayTest, CannotDrawUntilInitialised) {
  EXPECT_FALSE(display_->CanDraw());
  display_->InitializeSurface();
  EXPECT_TRUE(display_->CanDraw());
  ASSERT_NE(display_->Window(), nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(display_->Window()), "Vantorix");
}

TEST_F(SdlDisplayTest, BackSurfaceStartsAt640x480AndFollowsTheSetSize) {
  EXPECT_EQ(display_->BackSurface().Width, 640);
  EXPECT_EQ(display_->BackSurface().Height, 480);
  display_->InitializeSurface();
  display_->SetSurfaceSize(800, 600);
  EXPECT_EQ(display_->BackSurface().Width, 800);
  EXPECT_EQ(display_->BackSurface().Height, 600);
  EXPECT_EQ(display_->BackSurface().Pixels.size(), 800u * 600u);
  EXPECT_TRUE(display_->CanDraw());  // setting the size keeps the state
  display_->Flip();                  // the texture catches up with the new size
  display_->InitializeSurface();
  EXPECT_EQ(display_->BackSurface().Width, 800);
  display_->SetSurfaceSize(640, 480);
  display_->InitializeSurface();
  EXPECT_EQ(display_->BackSurface().Width, 640);
  EXPECT_EQ(display_->BackSurface().Height, 480);
}

TEST_F(SdlDisplayTest, WindowTakesTheLargestWholeMultipleThatFitsTheDesktop) {
  display_->InitializeSurface();
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{800, 600}, std::pair{320, 240}}) {
    display_->SetSurfaceSize(w, h);
    const int scale = std::max(1, std::min(usable.w / w, usable.h / h));
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(display_->Window(), &windowWidth, &windowHeight);
    EXPECT_EQ(windowWidth, w * scale) << w << "x" << h;
    EXPECT_EQ(windowHeight, h * scale) << w << "x" << h;
  }
}

TEST_F(SdlDisplayTest, FlipShowsTheBackSurfaceLetterboxedInTheWindow) {
  display_->InitializeSurface();
  SDL_SetWindowSize(display_->Window(), 1000, 480);
  Bitmap565& back = display_->BackSurface();
  back.Fill(Rgb565(255, 0, 0));
  for (int y = 0; y < back.Height; ++y) back.Row(y)[back.Width - 1] = Rgb565(0, 0, 255);
  display_->Flip();
  // 640x480 in 1000x480: the picture spans x 180..819 with black bars.
  EXPECT_EQ(display_->PictureRect(), (ScreenRect{180, 0, 640, 480}));
  SDL_Window* window = display_->Window();
  EXPECT_EQ(testing::WindowPixel(window, 10, 240), 0x000000u);
  EXPECT_EQ(testing::WindowPixel(window, 179, 240), 0x000000u);
  EXPECT_EQ(testing::WindowPixel(window, 180, 240), 0xFF0000u);
  EXPECT_EQ(testing::WindowPixel(window, 500, 0), 0xFF0000u);
  EXPECT_EQ(testing::WindowPixel(window, 819, 479), 0x0000FFu);
  EXPECT_EQ(testing::WindowPixel(window, 820, 240), 0x000000u);
}

TEST_F(SdlDisplayTest, ScaledPicturesKeepHardPixelEdges) {
  display_->InitializeSurface();
  SDL_SetWindowSize(display_->Window(), 1280, 960);
  Bitmap565& back = display_->BackSurface();
  back.Fill(0);
  back.Row(10)[10] = Rgb565(255, 255, 255);
  display_->Flip();
  SDL_Window* window = display_->Window();
  // One surface pixel becomes a 2x2 block, with nothing smeared around it.
  EXPECT_EQ(testing::WindowPixel(window, 20, 20), 0xFFFFFFu);
  EXPECT_EQ(testing::WindowPixel(window, 21, 21), 0xFFFFFFu);
  EXPECT_EQ(testing::WindowPixel(window, 19, 20), 0x000000u);
  EXPECT_EQ(testing::WindowPixel(window, 22, 21), 0x000000u);
}

TEST_F(SdlDisplayTest, FlipsArePacedToAboutSixtyASecond) {
  display_->InitializeSurface();
  // The dummy driver's renderer claims to wait for a refresh but does not:
  // the flips must stay apart all the same.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 11; ++i) display_->Flip();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // Ten intervals of at least 12.5 ms (16.7 ms without a claimed refresh
  // wait); a busy machine only adds to it.
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 125);
}

TEST_F(SdlDisplayTest, FullscreenTakesEffectAtTheNextInitialisation) {
  display_->InitializeSurface();
  display_->SetFullscreen(true);
  EXPECT_TRUE(display_->Fullscreen());
  EXPECT_EQ(SDL_GetWindowFlags(display_->Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  display_->InitializeSurface();
  EXPECT_EQ(SDL_GetWindowFlags(display_->Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP,
            static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
  display_->Flip();
  // A match starts at 800x600 while in full screen, then the player goes
  // back to a window: it fits the new size.
  display_->SetSurfaceSize(800, 600);
  display_->InitializeSurface();
  display_->SetFullscreen(false);
  display_->InitializeSurface();
  EXPECT_EQ(SDL_GetWindowFlags(display_->Window()) & SDL_WINDOW_FULLSCREEN, 0u);
  int width = 0, height = 0;
  SDL_GetWindowSize(display_->Window(), &width, &height);
  EXPECT_EQ(width % 800, 0);
  EXPECT_EQ(height % 600, 0);
  EXPECT_EQ(width / 800, height / 600);
}

TEST_F(SdlDisplayTest, CursorCanBeHiddenAndShownAgain) {
  display_->InitializeSurface();
  display_->SetCursorVisible(false);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  display_->SetCursorVisible(false);  // hidden every match frame: stays hidden
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  display_->SetCursorVisible(true);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(SdlDisplayTest, ScreenshotIsAPngOfTheBackSurface) {
  testing::ScratchFolder folder;
  display_->InitializeSurface();
  Bitmap565& back = display_->BackSurface();
  back.Fill(Rgb565(0, 255, 0));
  back.Row(0)[0] = Rgb565(255, 0, 255);
  back.Row(479)[639] = Rgb565(255, 255, 255);
  const std::string path = folder / "shot.png";
  ASSERT_TRUE(display_->SaveScreenshot(path));
  // Written under a temporary name and renamed: nothing else is left.
  EXPECT_FALSE(FileExists(path + ".part"));

  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(rgb->w, 640);
  EXPECT_EQ(rgb->h, 480);
  auto pixel = [&](int x, int y) {
    const auto* p = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  };
  EXPECT_EQ(pixel(0, 0), 0xFF00FFu);
  EXPECT_EQ(pixel(1, 0), 0x00FF00u);
  EXPECT_EQ(pixel(639, 479), 0xFFFFFFu);
  SDL_FreeSurface(rgb);

  EXPECT_FALSE(display_->SaveScreenshot(folder / "no/such/folder/shot.png"));
}

TEST(SdlDisplayFailureTest, WithoutVideoInitialisationThrows) {
  testing::UseDummyDrivers();
  testing::ScopedEnv noVideo("SDL_VIDEODRIVER", "no-such-driver");
  auto platform = CreateSdlPlatform();
  EXPECT_THROW(platform->display->InitializeSurface(), GameError);
  EXPECT_FALSE(platform->display->CanDraw());
  platform->display->Flip();  // harmless without a window
}

}  // namespace
}  // namespace vantorix
