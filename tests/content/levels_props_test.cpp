// Solid props and the border frame: a prop's footprint is its picture's
// shape, read the way the game keys the picture, stamped where the game
// draws it; a border level may not show open ground beyond its limits.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gif_writer.h"
#include "level_rules.h"
#include "prop_footprints.h"
#include "prop_masks.h"
#include "support/scratch_folder.h"

namespace vantorix::levels {
namespace {

bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
  return std::any_of(problems.begin(), problems.end(),
                     [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

// An L of bricks on a 12 x 10 picture: the bar along the top, the leg down
// the left side, the hollow inside the L empty.
PropMask LMask() {
  PropMask mask(12, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 12; ++x) mask.Set(x, y, y < 3 || x < 3);
  }
  return mask;
}

TEST(PropMask, KeysOutWhatTheGameKeysOutInSixteenBits) {
  const content::Rgb white{255, 255, 255};
  content::Raster picture(6, 4, white);
  picture.Set(1, 1, content::Rgb{120, 80, 40});
  picture.Set(2, 1, content::Rgb{250, 253, 251});  // white once reduced to RGB565
  picture.Set(3, 1, content::Rgb{240, 255, 255});  // one red step below: drawn
  picture.Set(4, 3, content::Rgb{0, 0, 0});
  testing::ScratchFolder scratch;
  content::WriteGif(scratch / "P.GIF", picture, white);

  const PropMask mask = ReadPropMask(scratch / "P.GIF");
  ASSERT_EQ(mask.Width(), 6);
  ASSERT_EQ(mask.Height(), 4);
  EXPECT_TRUE(mask.At(1, 1));
  EXPECT_FALSE(mask.At(2, 1));
  EXPECT_TRUE(mask.At(3, 1));
  EXPECT_TRUE(mask.At(4, 3));
  EXPECT_EQ(mask.Count(), 3);
  EXPECT_EQ(MaskOfPicture(picture, white).Count(), 3);
  // Only the first pattern of a sheet.
  EXPECT_EQ(ReadPropMask(scratch / "P.GIF", 3, 2).Count(), 1);
}

TEST(PropMask, RefusesAPictureWithoutTransparentColourOrFile) {
  testing::ScratchFolder scratch;
  content::WriteGif(scratch / "OPAQUE.GIF", content::Raster(4, 4, content::Rgb{9, 9, 9}));
  EXPECT_THROW(ReadPropMask(scratch / "OPAQUE.GIF"), std::runtime_error);
  EXPECT_THROW(ReadPropMask(scratch / "MISSING.GIF"), std::runtime_error);
}

TEST(PropMask, ShrinkingTakesTheRimAndLeavesTheCore) {
  PropMask square(9, 9);
  for (int y = 1; y < 8; ++y) {
    for (int x = 1; x < 8; ++x) square.Set(x, y, true);
  }
  square.Set(0, 0, true);  // a stray leaf
  const PropMask one = Shrunk(square, 1);
  EXPECT_FALSE(one.At(0, 0));
  EXPECT_FALSE(one.At(1, 4));
  EXPECT_TRUE(one.At(2, 4));
  EXPECT_EQ(one.Count(), 5 * 5);
  EXPECT_EQ(Shrunk(square, 0).Count(), square.Count());
}

// A 1600 x 1200 sand level with one L-shaped prop whose top-left corner is
// at (300, 200).
LevelDesign LevelWithL(PropMaskLibrary& masks) {
  masks.Add("C7", LMask());
  LevelDesign d;
  d.name = "PROPS";
  d.materials = MaterialMap(1600, 1200, Material::kSand);
  d.foreground.push_back({"C7", 300, 200, true, 0});
  d.foreground.push_back({"busch", 500, 500, false, 0});  // open: no footprint, no mask needed
  return d;
}

TEST(PropFootprint, IsThePicturesShapeAtThePicturesCorner) {
  PropMaskLibrary masks("/nonexistent");
  LevelDesign d = LevelWithL(masks);
  StampPropFootprints(d, masks);
  const PropMask l = LMask();
  int prop_pixels = 0;
  for (int y = 0; y < d.materials.Height(); ++y) {
    for (int x = 0; x < d.materials.Width(); ++x) {
      const bool prop = d.materials.At(x, y) == Material::kProp;
      prop_pixels += prop ? 1 : 0;
      if (x >= 300 && y >= 200 && x < 312 && y < 210) {
        EXPECT_EQ(prop, l.At(x - 300, y - 200)) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(prop_pixels, l.Count());
  EXPECT_TRUE(CheckPropFootprints(d, masks).empty());
}

TEST(PropFootprint, LeavesWallsUnderAPropWalls) {
  PropMaskLibrary masks("/nonexistent");
  LevelDesign d = LevelWithL(masks);
  d.materials.FillRect(300, 200, 302, 210, Material::kWall);
  StampPropFootprints(d, masks);
  EXPECT_EQ(d.materials.At(301, 205), Material::kWall);
  EXPECT_EQ(d.materials.At(302, 205), Material::kProp);
  EXPECT_TRUE(CheckPropFootprints(d, masks).empty());
}

TEST(PropFootprint, CheckRefusesFootprintsThatStrayFromThePicture) {
  struct Case {
    const char* what;
    void (*spoil)(LevelDesign&);
    const char* complaint;
  };
  const Case cases[] = {
      {"ground painted over most of the L",
       [](LevelDesign& d) { d.materials.FillRect(300, 200, 312, 207, Material::kSand); }, "footprint of C7 at 300,200"},
      {"the hollow of the L filled in",
       [](LevelDesign& d) { d.materials.FillRect(303, 203, 312, 210, Material::kProp); }, "footprint of C7 at 300,200"},
      {"a footprint under no picture", [](LevelDesign& d) { d.materials.Set(900, 900, Material::kProp); },
       "prop ground at 900,900"},
  };
  for (const Case& c : cases) {
    PropMaskLibrary masks("/nonexistent");
    LevelDesign d = LevelWithL(masks);
    StampPropFootprints(d, masks);
    c.spoil(d);
    EXPECT_TRUE(Mentions(CheckPropFootprints(d, masks), c.complaint)) << c.what;
  }
}

TEST(PropFootprint, AgreementIsIntersectionOverUnion) {
  PropMaskLibrary masks("/nonexistent");
  LevelDesign d = LevelWithL(masks);
  StampPropFootprints(d, masks);
  const PropMask l = LMask();
  // Three of the L's pixels lost, four prop pixels added in the hollow.
  for (int x = 0; x < 3; ++x) d.materials.Set(300 + x, 209, Material::kSand);
  for (int x = 5; x < 9; ++x) d.materials.Set(300 + x, 206, Material::kProp);
  const FootprintAgreement a = MeasureFootprint(d, d.foreground.front(), l);
  EXPECT_EQ(a.mask_pixels, l.Count());
  EXPECT_EQ(a.covered, l.Count() - 3);
  EXPECT_EQ(a.outside_mask, 4);
  EXPECT_DOUBLE_EQ(a.Agreement(), (l.Count() - 3.0) / (l.Count() + 4.0));
}

// ------------------------------------------------------------- border rule

TEST(BorderRule, RefusesOpenGroundBeyondTheLimitsAndOnlyInBorderMode) {
  LevelDesign d;
  d.name = "FRAME";
  d.materials = MaterialMap(1600, 1200, Material::kSand);
  // Border limits: a tank's box covers x 260..1339 and y 250..919.
  d.materials.FillRect(0, 0, 1600, 1200, Material::kRock);
  d.materials.FillRect(260, 250, 1340, 920, Material::kSand);
  d.border_mode = true;
  EXPECT_TRUE(CheckGroundWithinLimits(d).empty());

  d.materials.Set(1340, 500, Material::kSand);  // one pixel beyond the right limit
  d.materials.Set(600, 249, Material::kGrass);  // and one above the top one
  const std::vector<std::string> problems = CheckGroundWithinLimits(d);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(Mentions(problems, "FRAME: 2 pixels of open ground beyond the border limits, first at 600,249"));

  d.border_mode = false;
  EXPECT_TRUE(CheckGroundWithinLimits(d).empty());
}

}  // namespace
}  // namespace vantorix::levels
