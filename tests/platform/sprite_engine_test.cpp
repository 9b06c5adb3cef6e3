/*
 * Tests SpriteEngine through LoggingSprite, a box sprite that records its moves, meetings, drawing
 * and destruction in a shared log which the tests read with TakeLog. Sprites come from
 * engine.Create as shared_ptrs; Kill only marks a sprite, and PurgeDead later removes it from the
 * engine, while a test's own pointer keeps the object alive and detached. The groups cover the
 * order of MoveAll, box and pixel-exact collision walks, drawing order by layer together with the
 * on-screen test, and freeing. The log is declared before the engine so it is still alive when the
 * engine's sprites are destroyed.
 */
#include "platform/sprite_engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantorix {
namespace {

using Log = std::vector<std::string>;

// A box sprite that writes what happens to it into a shared log.
class LoggingSprite : public TSprite {
 public:
  LoggingSprite(Log& log, std::string name) : Name(std::move(name)), log_(log) {}
  ~LoggingSprite() override { log_.push_back(Name + " freed"); }

  std::string Name;
  std::function<void(LoggingSprite&)> OnAdvance;
  // Receives done by reference; setting it true ends the caller's collision walk after this
  // meeting.
  std::function<void(LoggingSprite& self, TSprite& other, bool& done)> OnCollision;

  void HandleCollision(TSprite& other, bool& done) override {
    auto* named = dynamic_cast<LoggingSprite*>(&other);
    // Logs "?" for a partner that is not a LoggingSprite, such as an image or background sprite.
    log_.push_back(Name + " meets " + (named ? named->Name : "?"));
    if (OnCollision) OnCollision(*this, other, done);
  }
  void Render() override { log_.push_back(Name + " drawn"); }
  void Advance(int moveCount) override {
    log_.push_back(Name + " moves " + std::to_string(moveCount));
    if (OnAdvance) OnAdvance(*this);
  }

 private:
  Log& log_;
};

class NamedImageSprite : public TImageSprite {
 public:
  explicit NamedImageSprite(Log& log) : log_(log) {}
  void HandleCollision(TSprite&, bool&) override { log_.push_back("image sprite meets"); }

 private:
  Log& log_;
};

class SpriteEngineTest : public ::testing::Test {
 protected:
  // The log outlives the engine: freeing sprites writes to it.
  Log log;
  ImageList images;
  Bitmap565 surface{64, 48};
  // The engine reaches the surface through this lambda, so a later Resize of the surface takes
  // effect in the next DrawAll.
  SpriteEngine engine{images, [this]() -> Bitmap565& { return surface; }};

  std::shared_ptr<LoggingSprite> Box(const std::string& name, double x, double y, int w, int h) {
    auto sprite = engine.Create<LoggingSprite>(log, name);
    sprite->X = x;
    sprite->Y = y;
    sprite->Width = w;
    sprite->Height = h;
    return sprite;
  }
  // Returns the log so far and leaves it empty, so each check sees only the events since the
  // previous one.
  Log TakeLog() { return std::exchange(log, {}); }
};

// ---- moving -------------------------------------------------------------------

TEST_F(SpriteEngineTest, SpriteMadeDuringMoveAllFirstMovesNextFrame) {
  auto tank = Box("tank", 0, 0, 1, 1);
  // This runs on the first advance only, because it clears itself; the engine then holds tank and
  // wall, so exactly one bullet is made during the walk.
  tank->OnAdvance = [this](LoggingSprite& self) {
    if (engine.SpriteCount() == 2) Box("bullet", 0, 0, 1, 1);
    self.OnAdvance = nullptr;
  };
  Box("wall", 0, 0, 1, 1);
  engine.MoveAll(16);
  // The bullet made during this walk does not move in it, yet it already counts as a sprite.
  EXPECT_EQ(TakeLog(), (Log{"tank moves 16", "wall moves 16"}));
  EXPECT_EQ(engine.SpriteCount(), 3);
  engine.MoveAll(3);
  // Next frame the bullet moves last, after the sprites created before it.
  EXPECT_EQ(TakeLog(), (Log{"tank moves 3", "wall moves 3", "bullet moves 3"}));
}

TEST_F(SpriteEngineTest, KilledSpritesKeepMovingUntilPurged) {
  auto first = Box("first", 0, 0, 1, 1);
  auto second = Box("second", 0, 0, 1, 1);
  auto third = Box("third", 0, 0, 1, 1);
  third->Kill();
  // Kills second partway through the walk, after first has advanced and before second does.
  first->OnAdvance = [&](LoggingSprite&) { second->Kill(); };
  engine.MoveAll(1);
  // Both dead sprites still advance in this MoveAll.
  EXPECT_EQ(TakeLog(), (Log{"first moves 1", "second moves 1", "third moves 1"}));
  engine.PurgeDead();
  // PurgeDead removed second and third, leaving first alone.
  EXPECT_EQ(engine.SpriteCount(), 1);
  engine.MoveAll(2);
  EXPECT_EQ(TakeLog(), (Log{"first moves 2"}));
}

// ---- colliding ----------------------------------------------------------------

struct OverlapCase {
  const char* What;
  double ViewX;
  double X1, Y1;
  double X2, Y2;
  bool Meet;
  // gtest prints the case by its name in failure messages instead of dumping its bytes.
  friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.What; }
};

class BoxOverlap : public SpriteEngineTest, public ::testing::WithParamInterface<OverlapCase> {};

// A 10-wide box at left L covers [L, L+10), so a second box at 10 only touches it and one at 9
// overlaps it by one column. The meeting must be counted from both sides.
TEST_P(BoxOverlap, OpenRectanglesAfterTruncation) {
  const OverlapCase& c = GetParam();
  engine.ViewX = c.ViewX;
  auto a = Box("a", c.X1, c.Y1, 10, 10);
  auto b = Box("b", c.X2, c.Y2, 10, 10);
  EXPECT_EQ(a->CheckCollisions(), c.Meet ? 1 : 0);
  EXPECT_EQ(b->CheckCollisions(), c.Meet ? 1 : 0);
}

// The last argument names each instance after its What, which is why those names are written with
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxOverlap,
    ::testing::Values(OverlapCase{"touching_side", 0, 0, 0, 10, 0, false},
                      OverlapCase{"one_pixel_deep", 0, 0, 0, 9, 0, true},
                      OverlapCase{"touching_bottom", 0, 0, 0, 0, 10, false},
                      OverlapCase{"touching_corner", 0, 0, 0, 10, 10, false},
                      OverlapCase{"corner_overlap", 0, 0, 0, 9, 9, true},
                      OverlapCase{"fraction_below_edge", 0, 0, 0, 9.99, 0, true},
                      // trunc(0.5 + 9.5) = 10: the view is added before truncating.
                      OverlapCase{"view_added_first", 0.5, 0, 0, 9.5, 0, false},
                      // trunc(-0.5) = 0, toward zero, so [0,10) only touches [-10,0).
                      OverlapCase{"truncates_toward_zero", 0, -0.5, 0, -10, 0, false},
                      OverlapCase{"far_apart", 0, 0, 0, -50000, -50000, false}),
    [](const ::testing::TestParamInfo<OverlapCase>& param) { return param.param.What; });

TEST_F(SpriteEngineTest, CollisionWalkFollowsCreationOrderAndStopsOnDone) {
  auto tank = Box("tank", 0, 0, 10, 10);
  auto b = Box("b", 5, 5, 10, 10);
  auto c = Box("c", 5, 0, 10, 10);
  auto d = Box("d", 0, 5, 10, 10);
  b->SetZ(9);  // drawing layers do not change the walk
  // tank meets b and then c in creation order; done set at c ends the walk before d, and the
  // meeting that set it still counts, giving 2.
  tank->OnCollision = [](LoggingSprite&, TSprite& other, bool& done) {
    done = static_cast<LoggingSprite&>(other).Name == "c";
  };
  EXPECT_EQ(tank->CheckCollisions(), 2);
  EXPECT_EQ(TakeLog(), (Log{"tank meets b", "tank meets c"}));

  // Done starts false on every call, so without setting it all are met.
  tank->OnCollision = nullptr;
  EXPECT_EQ(tank->CheckCollisions(), 3);
  EXPECT_EQ(TakeLog(), (Log{"tank meets b", "tank meets c", "tank meets d"}));
}

TEST_F(SpriteEngineTest, CollisionWalkStopsWhenCallerIsKilled) {
  auto tank = Box("tank", 0, 0, 10, 10);
  Box("b", 5, 5, 10, 10);
  Box("c", 5, 0, 10, 10);
  tank->OnCollision = [](LoggingSprite& self, TSprite&, bool&) { self.Kill(); };
  // The walk ends straight after the meeting that killed the caller, so c is never met.
  EXPECT_EQ(tank->CheckCollisions(), 1);
  EXPECT_EQ(TakeLog(), (Log{"tank meets b"}));
  // A dead sprite meets nothing.
  EXPECT_EQ(tank->CheckCollisions(), 0);
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(SpriteEngineTest, KilledSpritesAreMetUntilPurged) {
  auto tank = Box("tank", 0, 0, 10, 10);
  auto bullet = Box("bullet", 2, 2, 3, 3);
  bullet->Kill();
  EXPECT_EQ(tank->CheckCollisions(), 1);
  EXPECT_EQ(TakeLog(), (Log{"tank meets bullet"}));
  engine.PurgeDead();
  EXPECT_EQ(tank->CheckCollisions(), 0);
  EXPECT_TRUE(TakeLog().empty());
  // The engine dropped its reference when purging; the object is destroyed only when this last
  // pointer is released.
  bullet.reset();
  EXPECT_EQ(TakeLog(), (Log{"bullet freed"}));
}

TEST_F(SpriteEngineTest, NonCollidingSpritesAreNeitherMetNorMeet) {
  auto tank = Box("tank", 0, 0, 10, 10);
  auto ghost = Box("ghost", 0, 0, 10, 10);
  // One non-colliding side is enough to rule the pair out, whichever of them calls.
  ghost->Collisioned = false;
  EXPECT_EQ(tank->CheckCollisions(), 0);
  EXPECT_EQ(ghost->CheckCollisions(), 0);
  auto background = engine.Create<TBackgroundSprite>();
  background->Width = background->Height = 64;
  // A 64 x 64 background covering the tank is still never met.
  EXPECT_EQ(tank->CheckCollisions(), 0);
}

// ---- the pixel test -------------------------------------------------------------

// A level-like collision map: 20 x 20, white (free) everywhere except a
// black wall square at (10..13, 10..13).  A tank's collision image: a 4 x 4
// opaque picture whose left half is fuchsia (its key), right half solid.
class PixelTest : public SpriteEngineTest {
 protected:
  // White becomes the map's key, so free ground is see-through and only the black wall square
  // takes part in the pixel test.
  void SetUp() override {
    ImageItem& coli = images.Item(kImgBgColi);
    coli.SetKeyColour({255, 255, 255});
    Bitmap565 map(20, 20, 0xFFFF);
    for (int y = 10; y < 14; ++y)
      for (int x = 10; x < 14; ++x) map.Row(y)[x] = 0;
    coli.SetPicture(map);

    ImageItem& tankShape = images.Item(kImgColi3);  // opaque, fuchsia key
    Bitmap565 shape(4, 4, Rgb565(0, 200, 0));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 2; ++x) shape.Row(y)[x] = Rgb565(255, 0, 255);
    tankShape.SetPicture(shape);

    // The map sprite's box is (0..19, 0..19), so every tank below overlaps it as a box; only the
    // pixel test can rule a meeting out.
    map_ = engine.Create<NamedImageSprite>(log);
    map_->Image = kImgBgColi;
    map_->Width = map_->Height = 20;
    map_->PixelExact = true;
    map_->SetZ(-50);
  }

  std::shared_ptr<NamedImageSprite> Tank(double x, double y) {
    auto tank = engine.Create<NamedImageSprite>(log);
    tank->Image = kImgColi3;
    tank->X = x;
    tank->Y = y;
    tank->Width = tank->Height = 4;
    return tank;
  }

  std::shared_ptr<NamedImageSprite> map_;
};

TEST_F(PixelTest, BoxOverWhiteGroundOnlyDoesNotMeetTheMap) {
  auto tank = Tank(2, 2);
  // The boxes overlap, but only the map's key pixels lie under the tank, so neither side counts a
  // meeting.
  EXPECT_EQ(tank->CheckCollisions(), 0);
  EXPECT_EQ(map_->CheckCollisions(), 0);
}

TEST_F(PixelTest, OnlyKeyPixelsOverTheWallDoNotMeet) {
  // Tank box (12..15): its key-coloured left half covers wall columns 12
  // and 13; its solid half lies over white ground.
  auto tank = Tank(12, 10);
  EXPECT_EQ(tank->CheckCollisions(), 0);
  EXPECT_EQ(map_->CheckCollisions(), 0);
  // One pixel further left its solid column 11+2 = 13 is over the wall.
  tank->X = 11;
  EXPECT_EQ(tank->CheckCollisions(), 1);
  EXPECT_EQ(map_->CheckCollisions(), 1);
}

TEST_F(PixelTest, BoxesAloneDecideWithoutPixelExact) {
  map_->PixelExact = false;
  auto tank = Tank(2, 2);  // over white ground
  // Without PixelExact the overlap of the boxes alone counts, though only white ground lies under
  // the tank.
  EXPECT_EQ(tank->CheckCollisions(), 1);
  // A plain sprite never takes the pixel test, even against a pixel-exact map.
  map_->PixelExact = true;
  auto plain = Box("plain", 15, 2, 2, 2);  // over white ground, away from the tank
  EXPECT_EQ(plain->CheckCollisions(), 1);
}

TEST_F(PixelTest, UsesCurrentPatternAndCentredPosition) {
  // Two 2 x 2 patterns: 0 is all key, 1 all solid.
  ImageItem& shot = images.Item(kImgShot);
  shot.SetKeyColour({255, 0, 255});
  // The 4 x 2 picture holds the two 2 x 2 patterns side by side: key fuchsia in columns 0 and 1,
  // solid grey in columns 2 and 3.
  shot.SetPatternSize(2, 2);
  Bitmap565 picture(4, 2, Rgb565(255, 0, 255));
  for (int y = 0; y < 2; ++y) picture.Row(y)[2] = picture.Row(y)[3] = Rgb565(9, 9, 9);
  shot.SetPicture(picture);

  auto bullet = engine.Create<NamedImageSprite>(log);
  bullet->Image = kImgShot;
  // Box 6 x 6 at (6, 6): the 2 x 2 pattern is drawn at (8, 8), short of the wall at 10.
  bullet->X = bullet->Y = 6;
  bullet->Width = bullet->Height = 6;
  // Frame 1.9 truncates to pattern 1, the solid one, and the centring offset (6 - 2) / 2 = 2
  // places it.
  bullet->Frame = 1.9;
  EXPECT_EQ(bullet->CheckCollisions(), 0);
  bullet->X = bullet->Y = 7;  // pattern at (9, 9)..(10, 10): one wall pixel
  EXPECT_EQ(bullet->CheckCollisions(), 1);
  bullet->Frame = 0.9;  // the all-key pattern
  EXPECT_EQ(bullet->CheckCollisions(), 0);
  bullet->FrameStart = 1;  // 1 + trunc(0.9)
  EXPECT_EQ(bullet->CheckCollisions(), 1);
  bullet->Frame = 1;  // pattern 2 does not exist
  EXPECT_EQ(bullet->CheckCollisions(), 0);
}

// ---- drawing ------------------------------------------------------------------

TEST_F(SpriteEngineTest, EqualLayerLatestJoinerIsDrawnUnderneath) {
  auto a = Box("a", 0, 0, 5, 5);
  auto b = Box("b", 0, 0, 5, 5);
  a->SetZ(3);
  b->SetZ(3);
  auto c = Box("c", 0, 0, 5, 5);
  c->SetZ(-2);
  engine.DrawAll();
  // c on layer -2 is drawn first; a and b share layer 3, and b joined it after a, so b is drawn
  // underneath a.
  EXPECT_EQ(TakeLog(), (Log{"c drawn", "b drawn", "a drawn"}));

  // Setting Z moves a sprite at once; setting the same Z again does not.
  a->SetZ(3);
  // c now becomes the latest member of layer 3, so it is drawn first of the three, under b and a.
  c->SetZ(3);
  engine.DrawAll();
  EXPECT_EQ(TakeLog(), (Log{"c drawn", "b drawn", "a drawn"}));
  b->SetZ(10);
  engine.DrawAll();
  // b is alone on layer 10, so it is drawn last, on top.
  EXPECT_EQ(TakeLog(), (Log{"c drawn", "a drawn", "b drawn"}));
  // Sprites created in an existing layer also join under it.
  auto d = Box("d", 0, 0, 5, 5);
  d->SetZ(10);
  engine.DrawAll();
  EXPECT_EQ(TakeLog(), (Log{"c drawn", "a drawn", "d drawn", "b drawn"}));
  // DrawnCount is the number of sprites drawn by the latest DrawAll.
  EXPECT_EQ(engine.DrawnCount(), 4);
}

struct VisibilityCase {
  const char* What;
  double X, Y;
  bool Drawn;
  friend void PrintTo(const VisibilityCase& c, std::ostream* os) { *os << c.What; }
};

class OnScreen : public SpriteEngineTest, public ::testing::WithParamInterface<VisibilityCase> {};

// The screen left edge is trunc(X + 5): X -15 gives -10, a box ending at column 0 that is not
// drawn, while -14 and -14.5 both give -9 and reach column 0. In the same way X 58 gives 63, the
// last column, and Y 50 gives 47, the last row.
TEST_P(OnScreen, OnlyBoxesOverlappingTheSurfaceAreDrawn) {
  // Surface 64 x 48, box 10 x 10, camera (5, -3).
  engine.ViewX = 5;
  engine.ViewY = -3;
  Box("s", GetParam().X, GetParam().Y, 10, 10);
  engine.DrawAll();
  EXPECT_EQ(engine.DrawnCount(), GetParam().Drawn ? 1 : 0);
  EXPECT_EQ(log.size(), GetParam().Drawn ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OnScreen,
    ::testing::Values(VisibilityCase{"right_edge_on_left_border", -15, 10, false},
                      VisibilityCase{"one_pixel_in_from_left", -14, 10, true},
                      VisibilityCase{"fraction_in_from_left", -14.5, 10, true},
                      VisibilityCase{"bottom_edge_on_top_border", 0, -7, false},
                      VisibilityCase{"left_edge_on_right_border", 59, 10, false},
                      VisibilityCase{"last_column", 58, 10, true},
                      VisibilityCase{"top_edge_on_bottom_border", 0, 51, false},
                      VisibilityCase{"last_row", 0, 50, true},
                      VisibilityCase{"parked", -50000, -50000, false}),
    [](const ::testing::TestParamInfo<VisibilityCase>& param) { return param.param.What; });

TEST_F(SpriteEngineTest, HiddenSpritesAreNotDrawnAndSurfaceMayChangeSize) {
  auto a = Box("a", 70, 0, 10, 10);
  auto b = Box("b", 0, 0, 10, 10);
  b->Visible = false;
  engine.DrawAll();
  // a starts at 70, right of the 64-pixel-wide surface, and b is hidden, so nothing is drawn.
  EXPECT_EQ(engine.DrawnCount(), 0);
  surface.Resize(800, 600);
  engine.DrawAll();
  // After the resize to 800 x 600 the engine sees the new width and a fits on it; b stays hidden.
  EXPECT_EQ(TakeLog(), (Log{"a drawn"}));
  EXPECT_EQ(engine.DrawnCount(), 1);
  EXPECT_EQ(engine.SpriteCount(), 2);
}

TEST_F(SpriteEngineTest, DefaultImageRenderCentresCurrentPatternInBox) {
  // Two 8 x 6 patterns of distinct pixels.
  ImageItem& item = images.Item(kImgMine);
  item.SetPatternSize(8, 6);
  Bitmap565 picture(16, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 16; ++x) picture.Row(y)[x] = static_cast<uint16_t>(100 + 16 * y + x);
  // With transparency off, every pattern pixel is copied and none is treated as a key.
  item.Transparent = false;
  item.SetPicture(picture);

  auto sprite = engine.Create<NamedImageSprite>(log);
  sprite->Image = kImgMine;
  engine.ViewX = 1.5;
  engine.ViewY = 2;
  sprite->X = 5;  // box left trunc(6.5) = 6
  sprite->Y = 7;  // box top 9
  sprite->Frame = 0.9;
  // Pattern FrameStart + trunc(Frame) = 1 + 0 = 1, the right half of the picture, hence the 8 + x
  // offset in the expected pixels.
  sprite->FrameStart = 1;

  struct Placement {
    int Width, Height, Left, Top;
  };
  // (Width - 8) div 2 and (Height - 6) div 2, truncated toward zero.
  for (Placement p : {Placement{12, 10, 6 + 2, 9 + 2}, Placement{5, 3, 6 - 1, 9 - 1}}) {
    // A box of 12 x 10 shifts the pattern by +2 each way; one of 5 x 3 gives -3 div 2 = -1 each
    // way, moving it up and left of the box.
    sprite->Width = p.Width;
    sprite->Height = p.Height;
    surface.Fill(7);
    engine.DrawAll();
    for (int y = 0; y < surface.Height; ++y)
      for (int x = 0; x < surface.Width; ++x) {
        const bool inside = x >= p.Left && x < p.Left + 8 && y >= p.Top && y < p.Top + 6;
        const uint16_t expected = inside ? picture.At(8 + x - p.Left, y - p.Top) : 7;
        ASSERT_EQ(surface.At(x, y), expected) << "at " << x << "," << y << " width " << p.Width;
      }
  }

  // Past the last pattern nothing is drawn, though the sprite counts as drawn.
  sprite->Frame = 1;
  surface.Fill(7);
  engine.DrawAll();
  EXPECT_EQ(engine.DrawnCount(), 1);
  EXPECT_EQ(surface.Pixels, std::vector<uint16_t>(surface.Pixels.size(), 7));
}

TEST_F(SpriteEngineTest, BackgroundSpriteDrawsWholePictureAtItsBox) {
  ImageItem& bg = images.Item(kImgBg);  // transparent, black key
  Bitmap565 picture(100, 3, Rgb565(50, 60, 70));
  picture.Row(1)[20] = 0;
  bg.SetPicture(picture);
  auto background = engine.Create<TBackgroundSprite>();
  background->Image = kImgBg;
  background->Width = 100;
  background->Height = 3;
  background->SetZ(-2);
  engine.ViewX = -10;
  engine.ViewY = 4;
  surface.Fill(9);
  // The view shifts the picture by (-10, 4): surface (0, 4) shows picture (10, 0), surface (63, 6)
  // shows picture (73, 2), and rows 3 and 7 lie outside its three rows.
  engine.DrawAll();
  EXPECT_EQ(surface.At(0, 4), Rgb565(50, 60, 70));
  EXPECT_EQ(surface.At(63, 6), Rgb565(50, 60, 70));
  EXPECT_EQ(surface.At(10, 5), 9);  // picture (20, 1) is the key
  EXPECT_EQ(surface.At(0, 3), 9);
  EXPECT_EQ(surface.At(0, 7), 9);
}

// ---- killing, freeing, holding ------------------------------------------------

TEST_F(SpriteEngineTest, KillTwiceFreesOnce) {
  auto a = Box("a", 0, 0, 1, 1);
  Box("b", 0, 0, 1, 1);
  a->Kill();
  // The second Kill changes nothing, the second PurgeDead finds nothing left to remove, and b
  // remains.
  a->Kill();
  EXPECT_TRUE(a->IsDead());
  engine.PurgeDead();
  engine.PurgeDead();
  EXPECT_EQ(engine.SpriteCount(), 1);
  a.reset();
  // Only the test's pointer still held a, and its destructor runs once.
  EXPECT_EQ(TakeLog(), (Log{"a freed"}));
}

class Explosion : public TSprite {
 public:
  bool Finished = false;
  // Marks itself finished and kills itself on its first move, so the next PurgeDead removes it.
  void Advance(int) override {
    Finished = true;
    Kill();
  }
};

TEST_F(SpriteEngineTest, HolderReadsFieldAfterPurge) {
  std::shared_ptr<Explosion> held = engine.Create<Explosion>();
  std::weak_ptr<Explosion> watcher = held;
  held->Width = held->Height = 8;
  Box("tank", 0, 0, 10, 10);
  engine.MoveAll(1);
  engine.PurgeDead();
  EXPECT_EQ(engine.SpriteCount(), 1);
  EXPECT_TRUE(held->Finished);
  // The purge detached the sprite, leaving it with no engine.
  EXPECT_EQ(held->Engine(), nullptr);
  // A freed sprite is cut off: it meets nothing and moving it is harmless.
  EXPECT_EQ(held->CheckCollisions(), 0);
  held->SetZ(4);
  held->Kill();
  engine.DrawAll();
  // Only the tank is drawn: SetZ and Kill on the detached explosion did not bring it back into the
  // engine.
  EXPECT_EQ(engine.DrawnCount(), 1);
  held.reset();
  // Expired after the test's reset, so the engine held no reference to the purged sprite.
  EXPECT_TRUE(watcher.expired());
}

TEST_F(SpriteEngineTest, FreeAllExceptWalksFromLastToFirst) {
  auto keep = Box("local tank", 0, 0, 1, 1);
  Box("map", 0, 0, 1, 1);
  Box("bot", 0, 0, 1, 1);
  Box("bullet", 0, 0, 1, 1);
  Log visited;
  // The predicate is asked for every sprite from the last created back to the first. The sprites
  // it rejects are freed before FreeAllExcept returns, since the test keeps no pointer to them.
  engine.FreeAllExcept([&](const TSprite& sprite) {
    visited.push_back(static_cast<const LoggingSprite&>(sprite).Name);
    return &sprite == keep.get();
  });
  EXPECT_EQ(visited, (Log{"bullet", "bot", "map", "local tank"}));
  EXPECT_EQ(TakeLog(), (Log{"bullet freed", "bot freed", "map freed"}));
  ASSERT_EQ(engine.SpriteCount(), 1);
  EXPECT_EQ(engine.Sprites()[0], keep);
  // The kept sprite stays attached to the engine.
  EXPECT_EQ(keep->Engine(), &engine);

  Box("late", 0, 0, 1, 1);
  Log order;
  engine.ForEach([&](TSprite& sprite) { order.push_back(static_cast<LoggingSprite&>(sprite).Name); });
  // ForEach walks in creation order, with the kept sprite first.
  EXPECT_EQ(order, (Log{"local tank", "late"}));
  engine.DrawAll();
  // Neither has been given a layer; late joined after the kept tank, so it is drawn first,
  // underneath.
  EXPECT_EQ(TakeLog(), (Log{"late drawn", "local tank drawn"}));

  engine.Clear();
  EXPECT_EQ(engine.SpriteCount(), 0);
  // Clear detaches the kept sprite, but only late is destroyed, because the test still holds keep.
  EXPECT_EQ(keep->Engine(), nullptr);
  EXPECT_EQ(TakeLog(), (Log{"late freed"}));
}

TEST(SpriteEngineLifetime, SpritesOutliveTheirEngineSafely) {
  ImageList images;
  Bitmap565 surface(10, 10);
  std::shared_ptr<TImageSprite> sprite;
  {
    // This engine is given the surface directly, not through a lambda.
    SpriteEngine engine(images, surface);
    sprite = engine.Create<TImageSprite>();
    sprite->Image = kImgBall;
  }
  // Once the engine is gone the sprite is detached, with no engine and no image, and meets
  // nothing. Render and SetZ still work on it, and it keeps its own Z.
  EXPECT_EQ(sprite->Engine(), nullptr);
  EXPECT_EQ(sprite->CurrentImage(), nullptr);
  EXPECT_EQ(sprite->CheckCollisions(), 0);
  sprite->Render();
  sprite->SetZ(2);
  EXPECT_EQ(sprite->Z(), 2);
}

}  // namespace
}  // namespace vantorix
