// The arithmetic of showing the back surface: letterboxing into any window,
// mapping the pointer back, choosing the window's first size, widening
// pixels and pacing flips.

#include <gtest/gtest.h>

#include <vector>

#include "platform/bitmap565.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/pixel_convert.h"

namespace vantorix {
namespace {

TEST(LetterboxTest, FitsTheSurfaceShapeAndCentresIt) {
  struct Case {
    int OutW, OutH, SurfW, SurfH;
    ScreenRect Expected;
  };
  const Case cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}},
      {1280, 960, 640, 480, {0, 0, 1280, 960}},
      {1920, 1080, 640, 480, {240, 0, 1440, 1080}},  // wide screen: bars left and right
      {1920, 1080, 800, 600, {240, 0, 1440, 1080}},
      {1000, 600, 800, 600, {100, 0, 800, 600}},
      {640, 1000, 640, 480, {0, 260, 640, 480}},     // tall window: bars above and below
      {1024, 768, 800, 600, {0, 0, 1024, 768}},
      {641, 480, 640, 480, {0, 0, 640, 480}},        // odd spare pixel stays on the right
      {1366, 768, 640, 480, {171, 0, 1024, 768}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LetterboxRect(c.OutW, c.OutH, c.SurfW, c.SurfH), c.Expected)
        << c.OutW << "x" << c.OutH << " for " << c.SurfW << "x" << c.SurfH;
}

TEST(LetterboxTest, DegenerateSizesGiveAnEmptyRectangle) {
  EXPECT_EQ(LetterboxRect(0, 480, 640, 480), ScreenRect{});
  EXPECT_EQ(LetterboxRect(640, 480, 0, 480), ScreenRect{});
  EXPECT_EQ(LetterboxRect(-5, -5, 640, 480), ScreenRect{});
}

TEST(WindowToSurfaceTest, MapsThroughTheLetterboxAndClampsOverTheBars) {
  struct Case {
    int X, Y, OutW, OutH, SurfW, SurfH;
    SurfacePoint Expected;
  };
  const Case cases[] = {
      {0, 0, 640, 480, 640, 480, {0, 0}},
      {639, 479, 640, 480, 640, 480, {639, 479}},
      {1, 1, 1280, 960, 640, 480, {0, 0}},        // both window pixels of a doubled pixel
      {2, 3, 1280, 960, 640, 480, {1, 1}},
      {960, 540, 1920, 1080, 640, 480, {320, 240}},
      {240, 0, 1920, 1080, 640, 480, {0, 0}},
      {1679, 1079, 1920, 1080, 640, 480, {639, 479}},
      {100, 500, 1920, 1080, 640, 480, {0, 222}},  // left bar
      {1900, 500, 1920, 1080, 640, 480, {639, 222}}, // right bar
      {320, 100, 640, 1000, 640, 480, {320, 0}},   // top bar
      {320, 900, 640, 1000, 640, 480, {320, 479}}, // bottom bar
      {-40, 5000, 640, 480, 640, 480, {0, 479}},   // outside the window while dragging
      {1023, 767, 1024, 768, 800, 600, {799, 599}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowToSurface(c.X, c.Y, c.OutW, c.OutH, c.SurfW, c.SurfH), c.Expected)
        << "(" << c.X << "," << c.Y << ") in " << c.OutW << "x" << c.OutH;
}

TEST(LargestWholeMultipleTest, BiggestEvenScaleThatFitsAndNeverBelowOne) {
  EXPECT_EQ(LargestWholeMultiple(1920, 1050, 640, 480), 2);
  EXPECT_EQ(LargestWholeMultiple(1920, 1050, 800, 600), 1);
  EXPECT_EQ(LargestWholeMultiple(3840, 2100, 640, 480), 4);
  EXPECT_EQ(LargestWholeMultiple(2560, 1400, 800, 600), 2);
  EXPECT_EQ(LargestWholeMultiple(1280, 960, 640, 480), 2);   // exactly fits
  EXPECT_EQ(LargestWholeMultiple(1279, 960, 640, 480), 1);   // one pixel short
  EXPECT_EQ(LargestWholeMultiple(3000, 700, 640, 480), 1);   // height limits
  EXPECT_EQ(LargestWholeMultiple(600, 400, 640, 480), 1);    // smaller desktop still gets 1
}

TEST(PixelConvertTest, PrimariesAndExtremesWidenToFullIntensity) {
  EXPECT_EQ(Rgb565ToXrgb8888(0x0000) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(Rgb565ToXrgb8888(0xFFFF) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(Rgb565ToXrgb8888(0xF800) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Rgb565ToXrgb8888(0x07E0) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(Rgb565ToXrgb8888(0x001F) & 0xFFFFFF, 0x0000FFu);
  // Fuchsia, the game's usual key colour.
  EXPECT_EQ(Rgb565ToXrgb8888(Rgb565(255, 0, 255)) & 0xFFFFFF, 0xFF00FFu);
  // Mid grey 16 of 31 / 32 of 63: top bits repeated into the low bits.
  EXPECT_EQ(Rgb565ToXrgb8888((16 << 11) | (32 << 5) | 16) & 0xFFFFFF, 0x848284u);
}

TEST(PixelConvertTest, EveryColourSurvivesTheRoundTrip) {
  for (uint32_t value = 0; value <= 0xFFFF; ++value) {
    const uint32_t wide = Rgb565ToXrgb8888(static_cast<uint16_t>(value));
    const auto back = Rgb565(static_cast<uint8_t>(wide >> 16), static_cast<uint8_t>(wide >> 8),
                             static_cast<uint8_t>(wide));
    ASSERT_EQ(back, value) << std::hex << value;
  }
}

TEST(PixelConvertTest, RowConversionCoversExactlyTheCount) {
  const std::vector<uint16_t> source = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x1234};
  std::vector<uint32_t> destination(source.size() + 1, 0xDEADBEEF);
  ConvertRowRgb565ToXrgb8888(source.data(), destination.data(), static_cast<int>(source.size()));
  for (size_t i = 0; i < source.size(); ++i) EXPECT_EQ(destination[i], Rgb565ToXrgb8888(source[i]));
  EXPECT_EQ(destination.back(), 0xDEADBEEFu);
}

TEST(FramePacerTest, FirstFlipGoesAtOnceAndAQuickSecondWaitsTheRest) {
  FramePacer pacer(16'667);
  EXPECT_EQ(pacer.WaitBeforeFlip(1'000'000), 0);
  EXPECT_EQ(pacer.WaitBeforeFlip(1'002'000), 14'667);
}

TEST(FramePacerTest, FastFramesSettleAtTheIntervalWithoutDrift) {
  FramePacer pacer(16'667);
  int64_t now = 5'000'000;
  const int64_t start = now;
  constexpr int kFlips = 600;
  for (int i = 0; i < kFlips; ++i) {
    now += 2'000;  // the frame's own work
    now += pacer.WaitBeforeFlip(now);
  }
  // 600 flips at 60 a second: ten seconds, give or take one frame.
  EXPECT_NEAR(static_cast<double>(now - start), (kFlips - 1) * 16'667.0 + 2'000, 16'667.0);
}

TEST(FramePacerTest, ALateFrameIsMadeUpButAFarBehindOneStartsAfresh) {
  FramePacer pacer(10'000);
  EXPECT_EQ(pacer.WaitBeforeFlip(0), 0);        // due next at 10'000
  EXPECT_EQ(pacer.WaitBeforeFlip(14'000), 0);   // 4 ms late: next due at 20'000
  EXPECT_EQ(pacer.WaitBeforeFlip(15'000), 5'000);
  // Now due at 30'000; a stall until 95'000 must not be followed by a burst.
  EXPECT_EQ(pacer.WaitBeforeFlip(95'000), 0);
  EXPECT_EQ(pacer.WaitBeforeFlip(96'000), 9'000);
}

TEST(FramePacerTest, RefreshGuardIsThreeQuartersOfTheRefreshPeriod) {
  EXPECT_EQ(RefreshGuardMicroseconds(60), 12'500);
  EXPECT_EQ(RefreshGuardMicroseconds(144), 5'208);
  EXPECT_EQ(RefreshGuardMicroseconds(0), 12'500);   // unknown rate
  EXPECT_EQ(RefreshGuardMicroseconds(-1), 12'500);
}

}  // namespace
}  // namespace vantorix
