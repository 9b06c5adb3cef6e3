#pragma once
// A headless match: the window with its local tank placed on an 800 x 600
// level, a manual clock, every sample loaded under its own name, and
// pictures whose every pattern and glyph has a colour of its own, so a test
// can read back from the surface which image and pattern was drawn where.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "combat/explode.h"
#include "combat/player_tank.h"
#include "combat/projectiles.h"
#include "levels/scenery.h"
#include "platform/image_catalogue.h"
#include "resources/bitmap_font.h"
#include "resources/form_harness.h"
#include "shell/time_of_day.h"

namespace vantorix::testing {

// Pattern p of image i is drawn in this colour (p < 64).
inline uint16_t ImageColour(int image, int pattern) {
  return static_cast<uint16_t>(0x4000 + image * 64 + pattern);
}
struct DrawnPattern {
  int Image;
  int Pattern;
  bool operator==(const DrawnPattern&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const DrawnPattern& d) {
    return os << "image " << d.Image << " pattern " << d.Pattern;
  }
};

// Glyph cell c of font f (0 small, 1 red, 2 blue, 3 large).
inline uint16_t GlyphColour(int font, int cell) { return static_cast<uint16_t>(0x2000 + font * 0x100 + cell); }

// One row of `count` patterns, each filled with its own colour.
inline Bitmap565 PatternRow(int image, int width, int height, int count) {
  Bitmap565 picture(width * count, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < picture.Width; ++x) picture.Row(y)[x] = ImageColour(image, x / width);
  return picture;
}

inline Bitmap565 CellFontPicture(int font, int cell_width, int cell_height) {
  Bitmap565 picture(cell_width * kGlyphCount, cell_height);
  for (int y = 0; y < cell_height; ++y)
    for (int x = 0; x < picture.Width; ++x) picture.Row(y)[x] = GlyphColour(font, x / cell_width);
  return picture;
}

// What a text looks like once drawn: letters upper-cased, characters the
// font lacks as blanks.
inline std::string AsDrawn(const std::string& text) {
  std::string drawn;
  for (char ch : text) drawn += kGlyphOrder[GlyphCell(ch)];
  return drawn;
}

inline constexpr int kLevelWidth = 800;
inline constexpr int kLevelHeight = 600;
inline constexpr int kShotSize = 4;
inline constexpr int kFlamePatterns = 17;
inline constexpr int kBigExplodePatterns = 10;
inline constexpr int kExplode3Patterns = 20;
inline constexpr int kMinePatterns = 4;

// Pictures for every image a match draws, in the colours above.
inline void LoadCombatPictures(ImageList& images) {
  const auto row = [&](int image, int w, int h, int count) { images.SetPicture(image, PatternRow(image, w, h, count)); };
  row(kImgShot, kShotSize, kShotSize, 1);
  row(kImgGranate, 6, 6, 1);
  row(kImgMine, 16, 16, kMinePatterns);
  row(kImgRocket, 32, 32, 32);
  row(kImgFlame, 24, 24, kFlamePatterns);
  row(kImgBigExplode, 100, 100, kBigExplodePatterns);
  row(kImgExplode3, 140, 140, kExplode3Patterns);
  row(kImgMgunExplode, 13, 13, 5);
  row(kImgRocketFlame, 52, 52, 5);
  row(kImgColi3, 32, 32, 1);
  row(kImgZeiger2, 32, 32, 15);
  row(kImgFragSkull, 20, 20, 1);
  row(kImgHealth, 20, 20, 1);
  for (int icon : {kImgInfoS, kImgInfoG, kImgInfoR, kImgInfoM, kImgInfoF}) row(icon, 30, 20, 1);
  row(kImgFL, 32, 16, 8);
  for (int pickup : {kImgRepair, kImgGGranate, kImgGRocket, kImgGMine, kImgGFlame}) row(pickup, 32, 32, 1);
  row(kImgGMegaHealth, 64, 64, 1);
  row(kImgFlamme, 25, 25, 1);
  row(kImgBusch, 32, 32, 1);
  // The tank: hull slot 0, its turret and the Enforcer shadows.
  for (int part : {kImgTP1, kImgTP1 + kTurretImageOffset, kImgTShadowEnforcer, kImgUShadowEnforcer})
    row(part, 64, 64, 64);
  images.SetPicture(kImgFont, CellFontPicture(0, 5, 6));
  images.SetPicture(kImgFontRed, CellFontPicture(1, 5, 6));
  images.SetPicture(kImgFontBlue, CellFontPicture(2, 5, 6));
  images.SetPicture(kImgFontX2, CellFontPicture(3, 10, 12));
}

// Every send of the match, as text.
class RecordingMessages : public MatchMessages {
 public:
  bool Open = false;
  bool Host = false;
  uint32_t OwnId = 0;
  std::vector<std::string> Sent;
  bool SessionOpen() const override { return Open; }
  bool Hosting() const override { return Host; }
  uint32_t OwnPlayerId() const override { return OwnId; }
  void SendPosition(int hull, int turret, int x, int y) override {
    Sent.push_back("position " + std::to_string(hull) + " " + std::to_string(turret) + " " +
                   std::to_string(x) + " " + std::to_string(y));
  }
  void SendFire(WeaponKind weapon, int x, int y, int direction, bool guaranteed) override {
    Sent.push_back("fire " + std::to_string(weapon) + " " + std::to_string(x) + " " + std::to_string(y) +
                   " " + std::to_string(direction) + (guaranteed ? " guaranteed" : ""));
  }
  void SendExplode() override { Sent.push_back("explode"); }
  void SendAddFrag(uint32_t killer) override { Sent.push_back("addfrag " + std::to_string(killer)); }
  void SendShowGoodies() override { Sent.push_back("showgoodies"); }
  void SendStatusInfo(uint16_t frags) override { Sent.push_back("statusinfo " + std::to_string(frags)); }
  void SendFragEnd(const std::string& text) override { Sent.push_back("fragend " + text); }
};

// Another tank in the world, standing still: a computer tank or a remote
// player's tank as far as frags, names, the player list and collisions go.
class StandingTank : public TTank {
 public:
  StandingTank(TForm1& form, TankKind kind) : TTank(form), kind_(kind) {}
  TankKind Kind() const override { return kind_; }

 private:
  TankKind kind_;
};

class CombatTest : public ::testing::Test {
 protected:
  CombatTest() {
    TForm1& f = Form();
    auto net = std::make_unique<RecordingMessages>();
    Net = net.get();
    f.Net = std::move(net);
    f.Random.Seed(7);
    f.MusicPlaying = true;  // no playlist: nothing to start
    f.IntroState = isDone;
    f.Screen = scGame;
    f.ChatLines.assign(6, "");
    LoadPictures();
    for (int i = 0; i < WaveList::kCount; ++i)
      f.WaveList.Load(i, std::string(WaveList::Names()[static_cast<size_t>(i)]) + ".wav");
    f.Level.PictureWidth = kLevelWidth;
    f.Level.PictureHeight = kLevelHeight;
    f.Level.StartPositions = {"400,300,0", "200,150,64", "600,450,128"};
    f.Level.StartIndex = -1;  // the first SpawnTank takes line 0
    Tank().Image = kImgColi3;
    Tank().PlayerName = "Tester";
    Tank().SpawnTank();
    // No second tick until a test moves the wall clock on.
    f.LastClockText = TimeOfDayText(h.Fake.Clock->Second);
  }

  void LoadPictures() { LoadCombatPictures(Form().ImageList); }

  TForm1& Form() { return *h.Form; }
  TPlayerSprite& Tank() { return *h.Form->PlayerSprite; }
  SpriteEngine& Engine() { return h.Form->DXSpriteEngine; }
  InputStates& Held() { return h.Fake.Input->Next; }

  // One match frame of `move_count` ms; the millisecond counter follows.
  void Frame(int move_count = 16) {
    h.Fake.Clock->Advance(static_cast<uint32_t>(move_count));
    Form().GameFrame(move_count);
  }
  void Frames(int count, int move_count = 16) {
    for (int i = 0; i < count; ++i) Frame(move_count);
  }
  // The wall clock moves to the next second: the next frame ticks.
  void NextSecond() { ++h.Fake.Clock->Second; }
  // A frame in a new wall-clock second.
  void TickFrame(int move_count = 16) {
    NextSecond();
    Frame(move_count);
  }

  // The sprites of class T, in creation order.
  template <class T>
  std::vector<std::shared_ptr<T>> All() {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& sprite : Engine().Sprites())
      if (auto typed = std::dynamic_pointer_cast<T>(sprite)) found.push_back(typed);
    return found;
  }
  template <class T>
  std::shared_ptr<T> Only() {
    auto found = All<T>();
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? nullptr : found.front();
  }

  std::shared_ptr<StandingTank> AddTank(TankKind kind, const std::string& name, uint32_t id, int frags = 0,
                                        uint8_t colour = 0) {
    auto tank = Engine().Create<StandingTank>(Form(), kind);
    tank->PlayerName = name;
    tank->PlayerId = id;
    tank->Frags = frags;
    tank->ListColor = colour;
    tank->Width = tank->Height = kTankBoxSize;
    tank->X = tank->Y = -40000;  // far from everything unless a test moves it
    tank->SetZ(kTankLayer);
    return tank;
  }

  // The level's collision map as the level loader makes it: white ground
  // (its key colour) with black walls.
  std::shared_ptr<TBackColi> AddCollisionMap(const std::vector<PixelRect>& walls) {
    Bitmap565 picture(kLevelWidth, kLevelHeight, 0xFFFF);
    for (const PixelRect& wall : walls)
      for (int y = wall.Top; y < wall.Bottom; ++y)
        for (int x = wall.Left; x < wall.Right; ++x) picture.Row(y)[x] = 0;
    ImageItem& coli = Form().ImageList.Item(kImgBgColi);
    coli.SetPicture(std::move(picture));
    coli.Transparent = true;
    coli.SetKeyColour({255, 255, 255});
    auto map = Engine().Create<TBackColi>();
    map->Image = kImgBgColi;
    map->Width = kLevelWidth;
    map->Height = kLevelHeight;
    map->SetZ(kCollisionMapLayer);
    return map;
  }

  // Sample names played since the last call, without the file extension.
  std::vector<std::string> TakeSamples() {
    std::vector<std::string> names;
    for (const std::string& path : h.Fake.Sound->Played) names.push_back(path.substr(0, path.size() - 4));
    h.Fake.Sound->Played.clear();
    return names;
  }

  uint16_t At(int x, int y) { return h.Surface().At(x, y); }
  std::optional<DrawnPattern> DrawnAt(int x, int y) {
    const int c = At(x, y) - 0x4000;
    if (c < 0 || c >= kImageCount * 64) return std::nullopt;
    return DrawnPattern{c / 64, c % 64};
  }
  // Text drawn by DrawText(font, text, x, y), read back one cell at a time
  // until a pixel is no glyph of that font.
  std::string TextAt(int font, int x, int y) {
    const int cell_width = font == 3 ? 10 : 5;
    std::string text;
    for (int cx = x + cell_width; cx < h.Surface().Width; cx += cell_width) {
      const int cell = At(cx, y) - GlyphColour(font, 0);
      if (cell < 0 || cell >= kGlyphCount) break;
      text += kGlyphOrder[cell];
    }
    return text;
  }
  // Pixels of the surface in the colour range of image `image`.
  int PixelsOf(int image) {
    int count = 0;
    for (uint16_t p : h.Surface().Pixels)
      if (p >= ImageColour(image, 0) && p < ImageColour(image + 1, 0)) ++count;
    return count;
  }

  FormHarness h;
  RecordingMessages* Net = nullptr;
};

}  // namespace vantorix::testing
