// Checks of the measures behind vx_content_check: colour difference and
// contrast against published values, and the sprite and ground measures on
// small pictures made to show each fault they must catch.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "colour_metrics.h"
#include "gif_writer.h"
#include "ground_colours.h"
#include "picture_files.h"
#include "sprite_measures.h"
#include "support/scratch_folder.h"

namespace vantorix::content {
namespace {

constexpr Rgb kKey{255, 0, 255};

TEST(ColourMetrics, Ciede2000MatchesSharmasTestPairs) {
  struct Pair {
    Lab x, y;
    double expected;
  };
  // From Sharma, Wu and Dalal's implementation notes; they include hue
  // wrap-around and near-neutral cases that naive versions get wrong.
  const std::vector<Pair> pairs{
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
      {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
      {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
  };
  for (const Pair& p : pairs) {
    EXPECT_NEAR(DeltaE2000(p.x, p.y), p.expected, 1e-4);
    EXPECT_NEAR(DeltaE2000(p.y, p.x), p.expected, 1e-4);
  }
}

TEST(ColourMetrics, LabAndContrastOfKnownColours) {
  Lab white = ToLab(Rgb{255, 255, 255});
  EXPECT_NEAR(white.l, 100, 0.01);
  EXPECT_NEAR(white.a, 0, 0.01);
  EXPECT_NEAR(white.b, 0, 0.01);
  Lab red = ToLab(Rgb{255, 0, 0});
  EXPECT_NEAR(red.l, 53.24, 0.05);
  EXPECT_NEAR(red.a, 80.09, 0.1);
  EXPECT_NEAR(red.b, 67.20, 0.1);
  EXPECT_NEAR(DeltaE76(Rgb{0, 0, 0}, Rgb{255, 255, 255}), 100, 0.01);

  EXPECT_NEAR(ContrastRatio(Rgb{0, 0, 0}, Rgb{255, 255, 255}), 21, 1e-9);
  EXPECT_NEAR(ContrastRatio(Rgb{119, 119, 119}, Rgb{255, 255, 255}), 4.48, 0.01);
  EXPECT_DOUBLE_EQ(ContrastRatio(Rgb{90, 140, 60}, Rgb{90, 140, 60}), 1.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(Rgb{10, 20, 30}, Rgb{200, 100, 50}), ContrastRatio(Rgb{200, 100, 50}, Rgb{10, 20, 30}));
}

// Two 8 x 8 patterns side by side, filled by paint(pattern, x, y).
template <typename Paint>
SpriteSheet TwoPatterns(Paint paint) {
  SpriteSheet sheet{Raster(16, 8, kKey), kKey, 8, 8};
  for (int p = 0; p < 2; ++p)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (auto c = paint(p, x, y)) sheet.picture.Set(p * 8 + x, y, *c);
  return sheet;
}

TEST(SpriteMeasures, CheckerboardShareTellsDitherFromSolidShapes) {
  const Rgb grey{40, 40, 40};
  struct Case {
    const char* name;
    std::function<std::optional<Rgb>(int, int, int)> paint;
    double low, high;
  };
  const std::vector<Case> cases{
      {"50% dither", [&](int, int x, int y) { return (x + y) % 2 ? std::optional(grey) : std::nullopt; }, 1.0, 1.2},
      {"solid square", [&](int, int x, int y) { return x > 1 && x < 6 && y > 1 && y < 6 ? std::optional(grey) : std::nullopt; }, 0, 0},
      // One lone dot beside a solid block of 15 pixels: 1 in 16.
      {"one lone dot", [&](int p, int x, int y) {
         if (p == 0 && x >= 1 && x <= 5 && y >= 1 && y <= 3) return std::optional(grey);
         if (p == 1 && x == 4 && y == 4) return std::optional(grey);
         return std::optional<Rgb>();
       }, 1.0 / 16 - 1e-9, 1.0 / 16 + 1e-9},
      // A pin hole in a solid pattern counts as well.
      {"pin hole", [&](int p, int x, int y) {
         return p == 0 && !(x == 3 && y == 3) ? std::optional(grey) : std::nullopt;
       }, 1.0 / 63 - 1e-9, 1.0 / 63 + 1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double share = CheckerboardShare(TwoPatterns(c.paint));
    EXPECT_GE(share, c.low);
    EXPECT_LE(share, c.high);
  }
}

TEST(SpriteMeasures, RimIsTheEdgeOfEachPatternAndCoreTheRest) {
  const Rgb dark{20, 20, 20}, bright{250, 250, 240};
  // A 6 x 6 square with a one-pixel dark ring round a bright middle; the
  // second pattern fills its cell, so its border is rim too.
  SpriteSheet sheet = TwoPatterns([&](int p, int x, int y) -> std::optional<Rgb> {
    if (p == 1) return (x == 0 || y == 0 || x == 7 || y == 7) ? dark : bright;
    if (x < 1 || y < 1 || x > 6 || y > 6) return std::nullopt;
    return (x == 1 || y == 1 || x == 6 || y == 6) ? dark : bright;
  });
  RimAndCore parts = SplitRimAndCore(sheet);
  EXPECT_EQ(parts.rim, dark);
  EXPECT_EQ(parts.core, bright);

  // A sheet too thin for a core gives its rim as both.
  SpriteSheet dot{Raster(2, 1, dark), kKey, 0, 0};
  RimAndCore thin = SplitRimAndCore(dot);
  EXPECT_EQ(thin.rim, dark);
  EXPECT_EQ(thin.core, dark);
}

TEST(SpriteMeasures, MedianColourIgnoresAFewOutliers) {
  std::vector<Rgb> colours(9, Rgb{60, 160, 60});
  colours.push_back(Rgb{255, 255, 255});
  colours.push_back(Rgb{0, 0, 0});
  EXPECT_EQ(MedianColour(colours), (Rgb{60, 160, 60}));
}

TEST(SpriteMeasures, ShadowOffsetAddsTheShiftInThePictureToTheDrawOffset) {
  const Rgb body{200, 40, 40}, shade{30, 30, 30};
  SpriteSheet object = TwoPatterns([&](int, int x, int y) {
    return x >= 2 && x < 4 && y >= 2 && y < 4 ? std::optional(body) : std::nullopt;
  });
  SpriteSheet shadow = TwoPatterns([&](int, int x, int y) {
    return x >= 5 && x < 7 && y >= 3 && y < 5 ? std::optional(shade) : std::nullopt;
  });
  PointF offset = ShadowOffset(shadow, object, PointF{3, 5});
  EXPECT_DOUBLE_EQ(offset.x, 6);
  EXPECT_DOUBLE_EQ(offset.y, 6);
  // A shadow centred under its object falls only where the game draws it.
  PointF centred = ShadowOffset(object, object, PointF{3, 5});
  EXPECT_DOUBLE_EQ(centred.x, 3);
  EXPECT_DOUBLE_EQ(centred.y, 5);
}

TEST(GroundColours, OnlyDrivableGroundCountsAndSmallPatchesAreLeftOut) {
  const Rgb sand{210, 180, 130}, grass{70, 110, 50}, flower{200, 60, 200}, wall{250, 20, 20};
  const Rgb open{255, 255, 255}, solid{0, 0, 0};
  Raster picture(40, 40, sand), collision(40, 40, open);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      if (x >= 20) picture.Set(x, y, grass);
      if (y >= 30) {  // a wall across the bottom: not ground, however large
        picture.Set(x, y, wall);
        collision.Set(x, y, solid);
      }
    }
  picture.FillRect(2, 2, 2, 2, flower);  // one sampled pixel in 300
  std::vector<GroundColour> colours = DominantGroundColours(picture, collision);
  ASSERT_EQ(colours.size(), 2u);
  for (const GroundColour& g : colours) {
    EXPECT_NEAR(g.share, 0.5, 0.01);
    EXPECT_TRUE(g.colour == sand || g.colour == grass);
  }
  EXPECT_FALSE(colours[0].colour == colours[1].colour);
}

TEST(PictureFiles, ReadsBackWhatTheWritersWrote) {
  testing::ScratchFolder folder;
  Raster picture(5, 3, Rgb{10, 20, 30});
  picture.Set(4, 0, Rgb{250, 1, 2});
  picture.Set(0, 2, kKey);
  WriteBmp24(folder / "a.BMP", picture);
  WriteBmp8(folder / "b.BMP", picture);
  WriteGif(folder / "c.GIF", picture, kKey);
  EXPECT_EQ(ReadBmp(folder / "a.BMP").Pixels(), picture.Pixels());
  EXPECT_EQ(ReadBmp(folder / "b.BMP").Pixels(), picture.Pixels());
  GifPicture gif = ReadGif(folder / "c.GIF");
  EXPECT_EQ(gif.picture.Pixels(), picture.Pixels());
  ASSERT_TRUE(gif.key.has_value());
  EXPECT_EQ(*gif.key, kKey);
  EXPECT_THROW(ReadBmp(folder / "c.GIF"), std::runtime_error);
}

}  // namespace
}  // namespace vantorix::content
