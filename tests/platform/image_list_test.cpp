/*
 * Checks the image catalogue and the drawing of its items. ImageList holds a fixed set of named
 * items, each with a declared pattern size, a transparency flag and a key colour. A picture set on
 * an item is cut into whole patterns, numbered row by row. Drawing copies one pattern onto a
 * Bitmap565, clipping at the surface edges, and leaves out pixels equal to the key's RGB565 value
 * when keyed. ReferenceDraw gives the pixel-by-pixel answer that the blitter is held against.
 * Loading or setting a bad picture throws GameError and leaves the item as it was.
 */
#include "platform/image_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/picture_codec_writers.h"
#include "support/scratch_folder.h"

namespace vantorix {
namespace {

// Fuchsia in RGB565, the key colour that several catalogue items and the hand-made pictures below
// use.
constexpr uint16_t kFuchsia = Rgb565(255, 0, 255);
// Fill colour for destination surfaces, so pixels a draw leaves alone can be told from drawn ones.
constexpr uint16_t kBackground = 0x1234;

// Every pixel different from its neighbours and never the fuchsia key.
Bitmap565 NumberedPicture(int width, int height) {
  // Each pixel is 1 + x + 256 * y; for example (3, 2) holds 516, so a wrong source offset shows up
  // as a wrong value.
  Bitmap565 picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.Row(y)[x] = static_cast<uint16_t>(1 + x + 256 * y);
  return picture;
}

// What drawing a pattern must give, pixel by pixel: the plain definition
// the optimised blitter is held against.
Bitmap565 ReferenceDraw(const ImageItem& item, const Bitmap565& before, int pattern, int x, int y,
                        bool leaveOutKey) {
  Bitmap565 expected = before;
  // An item without that pattern leaves the surface as it was.
  if (!item.HasPattern(pattern)) return expected;
  const PixelRect source = item.PatternRect(pattern);
  for (int py = 0; py < item.PatternHeight(); ++py)
    for (int px = 0; px < item.PatternWidth(); ++px) {
      const int dx = x + px, dy = y + py;
      // Each pixel is clipped on its own, the simplest definition against which the blitter's
      // clipping is compared.
      if (dx < 0 || dy < 0 || dx >= expected.Width || dy >= expected.Height) continue;
      const uint16_t colour = item.Picture().At(source.Left + px, source.Top + py);
      // The key is compared against the item's RGB565 value, the same form the blitter uses.
      if (leaveOutKey && colour == item.KeyColour565()) continue;
      expected.Row(dy)[dx] = colour;
    }
  return expected;
}

void ExpectSamePixels(const Bitmap565& actual, const Bitmap565& expected) {
  // An ASSERT in a void helper returns only from the helper; the failure is still reported, and
  // the pixel loop stops at the first pixel that differs.
  ASSERT_EQ(actual.Width, expected.Width);
  ASSERT_EQ(actual.Height, expected.Height);
  for (int y = 0; y < actual.Height; ++y)
    for (int x = 0; x < actual.Width; ++x)
      ASSERT_EQ(actual.At(x, y), expected.At(x, y)) << "at " << x << "," << y;
}

// ---- the catalogue ------------------------------------------------------------

TEST(ImageCatalogue, ConstantsNameTheirItems) {
  ImageList list;
  // 92 items in all; index 92 is already out of range, as the lookup test checks.
  ASSERT_EQ(list.Count(), 92);
  const std::pair<int, const char*> named[] = {
      {kImgTP1, "TP1"},         {kImgTP12, "TP12"},           {kImgBall, "Ball"},
      {kImgBigExplode, "bigexplode"}, {kImgColi2, "coli2"},   {kImgColi3, "coli3"},
      {kImgExplode, "explode"}, {kImgExplode3, "explode3"},   {kImgFlame, "flame"},
      {kImgFlamme, "flamme"},   {kImgFragSkull, "fragskull"}, {kImgGFlame, "g_flame"},
      {kImgGGranate, "g_granate"}, {kImgGMegaHealth, "g_megahealth"}, {kImgGMine, "g_mine"},
      {kImgGRocket, "g_rocket"}, {kImgGranate, "granate"},    {kImgHealth, "health"},
      {kImgInfoF, "info_f"},    {kImgInfoS, "info_s"},        {kImgIntro640, "intro640"},
      {kImgIntroLogo, "intrologo"}, {kImgMenuMulti, "menu_multi"}, {kImgMenuOptions, "menu_options"},
      {kImgMenuSingle, "menu_single"}, {kImgMenuStart, "menu_start"}, {kImgMine, "mine"},
      {kImgNewMenu, "newmenu"}, {kImgTShadowPirate, "TShadow_Pirate"}, {kImgRepair, "repair"},
      {kImgRocket, "rocket"},   {kImgQuelmLogo, "quelmlogo"}, {kImgIntro, "intro"},
      {kImgBg, "bg"},           {kImgBgColi, "bgcoli"},       {kImgUShadowPirate, "UShadow_Pirate"},
      {kImgZeiger2, "zeiger2"}, {kImgShot, "shot"},           {kImgMgunExplode, "mgunexplode"},
      {kImgFL1, "FL_1"},        {kImgFL6, "FL_6"},            {kImgC1, "C1"},
      {kImgC10, "C10"},         {kImgBusch, "busch"},         {kImgTypeEnforcer, "Type_Enforcer"},
      {kImgTypePirate, "Type_Pirate"}, {kImgFontBlue, "font_blue"}, {kImgFontRed, "font_red"},
      {kImgUP1, "UP1"},         {kImgUP12, "UP12"},           {kImgTShadowEnforcer, "TShadow_Enforcer"},
      {kImgUShadowEnforcer, "UShadow_Enforcer"}, {kImgRocketFlame, "rocketflame"},
      {kImgFragend, "fragend"}, {kImgFont, "font"},           {kImgFontX2, "fontX2"},
      {kImgFL, "FL"}};
  // Each constant is checked against the name stored on its item, so any shift in the catalogue's
  // order shows up here.
  for (const auto& [index, name] : named) EXPECT_EQ(list.Item(index).Name, name) << index;
  // Tank skins pair hull i with turret i + 73.
  EXPECT_EQ(kImgUP1 - kImgTP1, 73);
  // Checking both ends, TP1/UP1 and TP12/UP12, catches a gap in either run of skins.
  EXPECT_EQ(kImgUP12 - kImgTP12, 73);
}

TEST(ImageCatalogue, ItemsCarryTheirDrawingSettings) {
  ImageList list;
  struct Expected {
    int Index, PatternWidth, PatternHeight;
    bool Transparent;
    Rgb888 Key;
  };
  // A declared size of 0 x 0 (coli3, C1) makes the whole picture one pattern, as the cutting case
  // 130 x 70 in 0 x 0 shows. Keys are given as 24-bit colours.
  const Expected cases[] = {
      {kImgTP1, 64, 64, true, {255, 0, 255}},   {kImgBigExplode, 100, 100, true, {0, 0, 0}},
      {kImgColi3, 0, 0, false, {255, 0, 255}},  {kImgGFlame, 32, 32, true, {255, 16, 247}},
      {kImgMenuMulti, 90, 90, false, {0, 0, 0}}, {kImgC1, 0, 0, true, {255, 255, 255}},
      {kImgFont, 5, 6, true, {0, 0, 0}},        {kImgFontX2, 10, 12, true, {0, 0, 0}},
      {kImgFL, 32, 16, true, {255, 0, 255}},    {kImgMgunExplode, 13, 13, true, {255, 0, 255}},
  };
  for (const Expected& e : cases) {
    const ImageItem& item = list.Item(e.Index);
    SCOPED_TRACE(item.Name);
    EXPECT_EQ(item.DeclaredPatternWidth(), e.PatternWidth);
    EXPECT_EQ(item.DeclaredPatternHeight(), e.PatternHeight);
    EXPECT_EQ(item.Transparent, e.Transparent);
    EXPECT_EQ(item.KeyColour(), e.Key);
    // No picture is loaded at construction, so each listed item starts empty.
    EXPECT_TRUE(item.Empty());
  }
}

TEST(ImageCatalogue, NameLookupIgnoresCase) {
  ImageList list;
  // Matching is on the whole name: "c1" finds C1 and not C10, "fon" and a trailing space find
  // nothing, and a miss gives -1.
  EXPECT_EQ(list.IndexOf("bgcoli"), kImgBgColi);
  EXPECT_EQ(list.IndexOf("BGCOLI"), kImgBgColi);
  EXPECT_EQ(list.IndexOf("FontX2"), kImgFontX2);
  EXPECT_EQ(list.IndexOf("tshadow_pirate"), kImgTShadowPirate);
  EXPECT_EQ(list.IndexOf("c1"), kImgC1);  // not C10
  EXPECT_EQ(list.IndexOf("C10"), kImgC10);
  EXPECT_EQ(list.IndexOf("font"), kImgFont);  // not font_blue
  EXPECT_EQ(list.IndexOf("fon"), -1);
  EXPECT_EQ(list.IndexOf(""), -1);
  EXPECT_EQ(list.IndexOf("bg "), -1);
  EXPECT_EQ(&list.ItemByName("Health"), &list.Item(kImgHealth));
  // ItemByName and Item throw GameError for a miss, where IndexOf answers -1.
  EXPECT_THROW(list.ItemByName("nothing"), GameError);
  EXPECT_THROW(list.Item(92), GameError);
  EXPECT_THROW(list.Item(-1), GameError);
}

// ---- cutting into patterns --------------------------------------------------------

struct CuttingCase {
  // A picture width of 0 means no picture is set; the other four fields are the cut the item must
  // report.
  int PictureWidth, PictureHeight, DeclaredWidth, DeclaredHeight;
  int Columns, Rows, EffectiveWidth, EffectiveHeight;
  friend void PrintTo(const CuttingCase& c, std::ostream* os) {
    *os << c.PictureWidth << "x" << c.PictureHeight << " in " << c.DeclaredWidth << "x"
        << c.DeclaredHeight;
  }
};

class PatternCutting : public ::testing::TestWithParam<CuttingCase> {};

TEST_P(PatternCutting, CountsWholePatternsOnly) {
  const CuttingCase& c = GetParam();
  ImageItem item;
  item.SetPatternSize(c.DeclaredWidth, c.DeclaredHeight);
  // Leaving the picture unset checks the counts an item reports before any picture arrives.
  if (c.PictureWidth > 0) item.SetPicture(NumberedPicture(c.PictureWidth, c.PictureHeight));
  EXPECT_EQ(item.Columns(), c.Columns);
  EXPECT_EQ(item.Rows(), c.Rows);
  EXPECT_EQ(item.PatternCount(), c.Columns * c.Rows);
  EXPECT_EQ(item.PatternWidth(), c.EffectiveWidth);
  EXPECT_EQ(item.PatternHeight(), c.EffectiveHeight);
}

// Columns and rows are whole divisions: 100 / 32 = 3 and 50 / 16 = 3. With 63 / 64 = 0 columns
// there are no patterns, even though rows is 1. A declared 0 x 0 takes the picture's own size, and
// without a picture a declared size still sets the pattern size but gives no patterns.
INSTANTIATE_TEST_SUITE_P(Cases, PatternCutting,
                         ::testing::Values(CuttingCase{100, 50, 32, 16, 3, 3, 32, 16},
                                           CuttingCase{64, 64, 64, 64, 1, 1, 64, 64},
                                           CuttingCase{63, 64, 64, 64, 0, 1, 64, 64},
                                           CuttingCase{640, 64, 64, 64, 10, 1, 64, 64},
                                           CuttingCase{130, 70, 0, 0, 1, 1, 130, 70},
                                           CuttingCase{0, 0, 64, 64, 0, 0, 64, 64},
                                           CuttingCase{0, 0, 0, 0, 0, 0, 0, 0}));

TEST(PatternCutting, PatternsRunRowByRow) {
  // 100 x 50 in 32 x 16 patterns: 3 columns, 3 rows; the last 4 columns
  // and 2 rows of pixels are never used.
  ImageItem item;
  item.SetPatternSize(32, 16);
  item.SetPicture(NumberedPicture(100, 50));
  // Pattern n lies at column n % 3 and row n / 3: pattern 4 is column 1, row 1, at (32, 16), and
  // pattern 8 at (64, 32) is the last one.
  EXPECT_EQ(item.PatternRect(0), PixelRect::FromSize(0, 0, 32, 16));
  EXPECT_EQ(item.PatternRect(2), PixelRect::FromSize(64, 0, 32, 16));
  EXPECT_EQ(item.PatternRect(3), PixelRect::FromSize(0, 16, 32, 16));
  EXPECT_EQ(item.PatternRect(4), PixelRect::FromSize(32, 16, 32, 16));
  EXPECT_EQ(item.PatternRect(8), PixelRect::FromSize(64, 32, 32, 16));
  // Indices out of range in either direction give an empty rectangle, not an error.
  EXPECT_TRUE(item.PatternRect(9).Empty());
  EXPECT_TRUE(item.PatternRect(-1).Empty());

  Bitmap565 dest(32, 16, kBackground);
  // Draws pattern 4 at the origin; each pixel must equal the picture at (32 + x, 16 + y).
  item.Draw(dest, 4, 0, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(dest.At(x, y), item.Picture().At(32 + x, 16 + y));
}

// ---- drawing ----------------------------------------------------------------------

// A 4 x 2 picture in two 2 x 2 patterns, with key-colour pixels in both.
Bitmap565 KeyedPicture(uint16_t key) {
  Bitmap565 picture(4, 2);
  // Pattern 0 takes columns 0 and 1 of both rows (key, 0x0101 over 0x0303, key); pattern 1 takes
  // columns 2 and 3 (0x0202, key over key, 0x0404).
  const uint16_t pixels[8] = {key, 0x0101, 0x0202, key, 0x0303, key, key, 0x0404};
  picture.Pixels.assign(pixels, pixels + 8);
  return picture;
}

TEST(ImageDrawing, TransparentItemLeavesOutKeyOpaqueItemDrawsIt) {
  ImageList list;
  list.SetPicture(kImgMine, KeyedPicture(kFuchsia));   // transparent, fuchsia key
  list.SetPicture(kImgColi3, KeyedPicture(kFuchsia));  // opaque, fuchsia key
  // A 2 x 2 pattern size splits the 4 x 2 picture into the two patterns described above.
  list.Item(kImgMine).SetPatternSize(2, 2);
  list.Item(kImgColi3).SetPatternSize(2, 2);

  Bitmap565 dest(2, 2, kBackground);
  list.Item(kImgMine).Draw(dest, 0, 0, 0);
  // Pixels read row by row: the keyed item leaves its two key corners as background.
  EXPECT_EQ(dest.Pixels, (std::vector<uint16_t>{kBackground, 0x0101, 0x0303, kBackground}));

  dest.Fill(kBackground);
  list.Item(kImgColi3).Draw(dest, 0, 0, 0);
  // The opaque item copies the key pixels as ordinary colour.
  EXPECT_EQ(dest.Pixels, (std::vector<uint16_t>{kFuchsia, 0x0101, 0x0303, kFuchsia}));

  // The explicit variants ignore the item's flag.
  dest.Fill(kBackground);
  list.Item(kImgColi3).DrawTransparent(dest, 1, 0, 0);
  // Pattern 1 drawn keyed on the cleared surface leaves its key pixels at (1, 0) and (0, 1) as
  // background.
  EXPECT_EQ(dest.Pixels, (std::vector<uint16_t>{0x0202, kBackground, kBackground, 0x0404}));
  list.Item(kImgMine).DrawOpaque(dest, 0, 0, 0);
  // DrawOpaque overwrites all four pixels, including those the previous draw left behind.
  EXPECT_EQ(dest.Pixels, (std::vector<uint16_t>{kFuchsia, 0x0101, 0x0303, kFuchsia}));
}

TEST(ImageDrawing, KeyIsComparedAsSixteenBitColour) {
  // g_flame's key (255, 16, 247) and the colour (250, 19, 241) share one
  // RGB565 value; fuchsia does not.
  ImageList list;
  ImageItem& item = list.Item(kImgGFlame);
  // A 0 x 0 pattern size makes the whole 3 x 1 picture pattern 0.
  item.SetPatternSize(0, 0);
  Bitmap565 picture(3, 1);
  picture.Pixels = {Rgb565(250, 19, 241), Rgb565(255, 0, 255), Rgb565(255, 16, 247)};
  item.SetPicture(picture);
  Bitmap565 dest(3, 1, kBackground);
  item.Draw(dest, 0, 0, 0);
  // The first and third pixels equal g_flame's key in RGB565 and are left out; fuchsia is not the
  // key here, so it is drawn.
  EXPECT_EQ(dest.Pixels, (std::vector<uint16_t>{kBackground, kFuchsia, kBackground}));

  // A level's collision picture swaps its key to white.
  item.SetKeyColour({255, 255, 255});
  // White is 0xFFFF in RGB565, with every bit set.
  EXPECT_EQ(item.KeyColour565(), 0xFFFF);
}

TEST(ImageDrawing, PixelTestTreatsKeyAsEmptyEvenWhenDrawnOpaque) {
  ImageList list;
  ImageItem& coli = list.Item(kImgColi3);
  // The item draws opaque, yet the pixel test must still report its key pixels as empty.
  ASSERT_FALSE(coli.Transparent);
  coli.SetPicture(KeyedPicture(kFuchsia));
  coli.SetPatternSize(2, 2);
  // The arguments are the pattern, then x and y within it; pattern 0's (0, 0) holds the key.
  EXPECT_FALSE(coli.IsOpaqueAt(0, 0, 0));
  EXPECT_TRUE(coli.IsOpaqueAt(0, 1, 0));
  EXPECT_TRUE(coli.IsOpaqueAt(0, 0, 1));
  EXPECT_TRUE(coli.IsOpaqueAt(1, 0, 0));   // picture (2, 0)
  EXPECT_FALSE(coli.IsOpaqueAt(1, 1, 0));  // picture (3, 0) is key
  EXPECT_FALSE(coli.IsOpaqueAt(0, 2, 0));  // outside the pattern
  EXPECT_FALSE(coli.IsOpaqueAt(0, -1, 0));
  // Only patterns 0 and 1 exist in the 4 x 2 picture.
  EXPECT_FALSE(coli.IsOpaqueAt(2, 0, 0));  // no such pattern
}

TEST(ImageDrawing, EmptyItemAndMissingPatternsDrawNothing) {
  ImageList list;
  Bitmap565 dest(8, 8, kBackground);
  const Bitmap565 untouched = dest;
  // Ball has no picture, so neither draw call changes the surface.
  list.Item(kImgBall).Draw(dest, 0, 0, 0);
  list.Item(kImgBall).StretchDraw(dest, 0, PixelRect{0, 0, 8, 8});
  ExpectSamePixels(dest, untouched);

  ImageItem& mine = list.Item(kImgMine);  // 16 x 16 patterns
  mine.SetPicture(NumberedPicture(32, 16));
  // A 32 x 16 picture gives patterns 0 and 1; -1, 2 and 1000 lie outside, and none of the three
  // draw calls may write.
  for (int pattern : {-1, 2, 1000}) {
    mine.Draw(dest, pattern, 0, 0);
    mine.DrawOpaque(dest, pattern, 0, 0);
    mine.StretchDraw(dest, pattern, PixelRect{0, 0, 8, 8});
  }
  ExpectSamePixels(dest, untouched);
  EXPECT_FALSE(mine.IsOpaqueAt(2, 0, 0));

  // Clear keeps the item in the list but takes away its patterns; the reference taken earlier
  // still reaches it.
  list.Clear(kImgMine);
  EXPECT_EQ(mine.PatternCount(), 0);
  mine.Draw(dest, 0, 0, 0);
  ExpectSamePixels(dest, untouched);
}

TEST(ImageDrawing, ClipsAtEverySurfaceEdge) {
  ImageItem item;
  item.Transparent = true;
  item.SetKeyColour({255, 0, 255});
  item.SetPatternSize(6, 5);
  // 12 x 5 in 6 x 5 patterns gives patterns 0 and 1; pattern 1 covers columns 6 to 11, so both key
  // pixels, (7, 0) and (11, 4), fall inside it.
  Bitmap565 picture = NumberedPicture(12, 5);
  picture.Row(0)[7] = kFuchsia;
  picture.Row(4)[11] = kFuchsia;
  item.SetPicture(picture);

  // The positions overlap each edge in part, lie wholly past each edge (a 6 x 5 pattern at x -6 or
  // x 10 on a 10 x 8 surface), sit inside, or lie far off.
  const std::pair<int, int> positions[] = {{-3, -2}, {-5, 0}, {7, 4}, {8, 6}, {-6, 0},
                                           {10, 0}, {0, 8}, {0, -5}, {3, 3}, {-100000, 100000}};
  for (bool transparent : {true, false}) {
    item.Transparent = transparent;
    for (auto [x, y] : positions) {
      SCOPED_TRACE(::testing::Message() << "at " << x << "," << y << (transparent ? " keyed" : ""));
      Bitmap565 dest(10, 8, kBackground);
      // The reference is worked out before drawing, from the untouched surface.
      const Bitmap565 expected = ReferenceDraw(item, dest, 1, x, y, transparent);
      item.Draw(dest, 1, x, y);
      ExpectSamePixels(dest, expected);
    }
  }
}

TEST(ImageDrawing, StretchDrawScalesByNearestNeighbour) {
  ImageItem item;
  item.Transparent = true;
  item.SetKeyColour({255, 0, 255});
  Bitmap565 picture(2, 2);
  picture.Pixels = {0x0001, kFuchsia, 0x0003, 0x0004};
  item.SetPicture(picture);

  Bitmap565 dest(5, 5, kBackground);
  // The rectangle runs from (1, 1) to (5, 5), with right and bottom exclusive as the result shows,
  // so each of the 2 x 2 source pixels fills a 2 x 2 block; the fuchsia pixel at top right is left
  // out.
  item.StretchDraw(dest, 0, PixelRect{1, 1, 5, 5});
  const uint16_t B = kBackground;
  EXPECT_EQ(dest.Pixels, (std::vector<uint16_t>{B, B, B, B, B,  //
                                                B, 1, 1, B, B,  //
                                                B, 1, 1, B, B,  //
                                                B, 3, 3, 4, 4,  //
                                                B, 3, 3, 4, 4}));

  // Shrinking and clipping: a 2 x 2 picture onto (-1,-1)-(3,1), whose
  // visible part is its right half of the top row.
  item.Transparent = false;
  dest.Fill(B);
  // The 4 x 2 target (-1, -1)-(3, 1) has only its row y = 0 on the surface; across it, x = 0 takes
  // source column 0 and x = 1 and 2 take column 1, giving 0x0003, then 0x0004 twice.
  item.StretchDraw(dest, 0, PixelRect{-1, -1, 3, 1});
  EXPECT_EQ(dest.At(0, 0), 0x0003);
  EXPECT_EQ(dest.At(1, 0), 0x0004);
  EXPECT_EQ(dest.At(2, 0), 0x0004);
  EXPECT_EQ(dest.At(3, 0), B);
  EXPECT_EQ(dest.At(0, 1), B);
}

TEST(ImagePictures, LoadPictureFillsItemAndKeepsOldOnFailure) {
  testing::ScratchFolder folder;
  const std::vector<uint8_t> bmp =
      testing::EncodeBmp(2, 1, 24, false, {}, {{0, 0, 255, 255, 255, 255}});
  const std::string good = folder.Write("coli.bmp", std::string(bmp.begin(), bmp.end()));
  // "BM" opens the file like a bitmap, but the rest is not one.
  const std::string bad = folder.Write("broken.bmp", "BM broken");

  ImageList list;
  list.LoadPicture(kImgBgColi, good);
  const ImageItem& item = list.Item(kImgBgColi);
  ASSERT_EQ(item.PatternCount(), 1);
  EXPECT_EQ(item.PatternWidth(), 2);
  EXPECT_EQ(item.Picture().At(0, 0), Rgb565(255, 0, 0));
  EXPECT_EQ(item.Picture().At(1, 0), 0xFFFF);

  // Both failures throw GameError; the checks after them show the item keeps its earlier 2 x 1
  // picture.
  EXPECT_THROW(list.LoadPicture(kImgBgColi, bad), GameError);
  EXPECT_THROW(list.LoadPicture(kImgBgColi, folder / "missing.gif"), GameError);
  EXPECT_EQ(item.Picture().Width, 2);
  EXPECT_EQ(item.Picture().At(0, 0), Rgb565(255, 0, 0));
}

TEST(ImagePictures, RejectsPictureWhosePixelsDoNotMatchItsSize) {
  ImageList list;
  Bitmap565 wrong(4, 4);
  // 3 pixels cannot fill a 4 x 4 picture of 16, so SetPicture throws and the item stays empty.
  wrong.Pixels.resize(3);
  EXPECT_THROW(list.SetPicture(kImgBall, wrong), GameError);
  EXPECT_TRUE(list.Item(kImgBall).Empty());
}

}  // namespace
}  // namespace vantorix
