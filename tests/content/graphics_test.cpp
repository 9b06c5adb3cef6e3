// Checks of the shipped pictures: Graphics.DAT opened with the game's own
// archive reader, every member read exactly with giflib and once more with
// the game's GIF decoder, and the tank archives in TANKS.  The table of
// images below is kept here on its own, written from the game's image list
// rather than taken from the generator, so the two check each other.

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/picture_codecs.h"
#include "resources/zlb_archive.h"
#include "support/scratch_folder.h"

namespace vantorix {
namespace {

namespace fs = std::filesystem;

const fs::path kGameDir = VANTORIX_GAME_DIR;

// Plain 8-bit colour triple. The defaulted == compares all three channels, and every key test
// below depends on that exact comparison.
struct Rgb {
  uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
// Background colours that items are drawn against. kFlameKey is used only by the g_flame row of
// the table.
constexpr Rgb kFuchsia{255, 0, 255}, kBlack{0, 0, 0}, kWhite{255, 255, 255}, kFlameKey{255, 16, 247};

// Packs a colour into 16-bit 5-6-5 form by dropping the low 3 bits of red and blue and the low 2
// bits of green. kFuchsia gives 0xF81F and kFlameKey (255,16,247) gives 0xF89E. Two colours
// collide when they differ only in the dropped bits, so (250,0,250) also gives 0xF81F.
uint16_t To565(Rgb c) { return static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)); }

// kTransparent items must mark their key as GIF transparency. kOpaqueWithKey items must not, but
// their painted colours are still kept off the key in 16 bits. kOpaque items are exempt from both
// key checks.
enum class Draw { kTransparent, kOpaque, kOpaqueWithKey };

// One expected member of Graphics.DAT: its name without .GIF, the size of one animation pattern,
// the background colour and the draw mode.
struct Item {
  const char* name;
  // A pattern width of 0 makes PatternCount return 1, and the pattern loops below skip such items.
  int pattern_w, pattern_h;  // 0 x 0: the whole picture
  Rgb key;
  Draw draw;
};

// One-letter aliases that keep the table rows short.
constexpr Draw T = Draw::kTransparent;
constexpr Draw O = Draw::kOpaque;

// The pattern sizes here drive the divisibility, count and content checks, and the keys drive the
// transparency checks. The draw modes are checked against the GIF files themselves.
const std::array<Item, 92> kItems{{
    {"TP1", 64, 64, kFuchsia, T},      {"TP2", 64, 64, kFuchsia, T},     {"TP3", 64, 64, kFuchsia, T},
    {"TP4", 64, 64, kFuchsia, T},      {"TP5", 64, 64, kFuchsia, T},     {"TP6", 64, 64, kFuchsia, T},
    {"TP7", 64, 64, kFuchsia, T},      {"TP8", 64, 64, kFuchsia, T},     {"TP9", 64, 64, kFuchsia, T},
    {"TP10", 64, 64, kFuchsia, T},     {"TP11", 64, 64, kFuchsia, T},    {"TP12", 64, 64, kFuchsia, T},
    {"Ball", 0, 0, kFuchsia, T},       {"bigexplode", 100, 100, kBlack, T},
    {"coli2", 0, 0, kFuchsia, Draw::kOpaqueWithKey},                      {"coli3", 0, 0, kFuchsia, Draw::kOpaqueWithKey},
    {"explode", 100, 100, kBlack, T},  {"explode3", 140, 140, kBlack, T}, {"flame", 24, 24, kBlack, T},
    {"flamme", 25, 25, kBlack, T},     {"fragskull", 0, 0, kFuchsia, T}, {"g_flame", 32, 32, kFlameKey, T},
    {"g_granate", 32, 32, kFuchsia, T}, {"g_megahealth", 64, 64, kBlack, T}, {"g_mine", 32, 32, kFuchsia, T},
    {"g_rocket", 32, 32, kFuchsia, T}, {"granate", 0, 0, kBlack, T},     {"health", 0, 0, kFuchsia, T},
    {"info_f", 0, 0, kFuchsia, T},     {"info_g", 0, 0, kBlack, T},      {"info_m", 0, 0, kBlack, T},
    {"info_r", 0, 0, kBlack, T},       {"info_s", 0, 0, kBlack, T},      {"intro640", 0, 0, kBlack, O},
    {"intrologo", 0, 0, kBlack, O},    {"menu_multi", 90, 90, kBlack, O}, {"menu_options", 90, 90, kBlack, O},
    {"menu_single", 90, 90, kBlack, O}, {"menu_start", 0, 0, kBlack, O}, {"mine", 16, 16, kFuchsia, T},
    {"newmenu", 0, 0, kBlack, O},      {"TShadow_Pirate", 64, 64, kBlack, T}, {"repair", 32, 32, kBlack, T},
    {"rocket", 32, 32, kFuchsia, T},   {"quelmlogo", 0, 0, kBlack, O},   {"intro", 0, 0, kBlack, T},
    {"bg", 0, 0, kBlack, T},           {"bgcoli", 0, 0, kBlack, T},      {"UShadow_Pirate", 64, 64, kBlack, T},
    {"zeiger2", 32, 32, kBlack, T},    {"shot", 0, 0, kBlack, T},        {"mgunexplode", 13, 13, kFuchsia, T},
    {"FL_1", 0, 0, kFuchsia, T},       {"FL_2", 0, 0, kFuchsia, T},      {"FL_3", 0, 0, kFuchsia, T},
    {"FL_4", 0, 0, kFuchsia, T},       {"FL_5", 0, 0, kFuchsia, T},      {"FL_6", 0, 0, kFuchsia, T},
    {"C1", 0, 0, kWhite, T},           {"C2", 0, 0, kWhite, T},          {"C3", 0, 0, kWhite, T},
    {"C4", 0, 0, kWhite, T},           {"C5", 0, 0, kWhite, T},          {"C6", 0, 0, kWhite, T},
    {"C7", 0, 0, kWhite, T},           {"C8", 0, 0, kWhite, T},          {"C9", 0, 0, kWhite, T},
    {"C10", 0, 0, kWhite, T},          {"busch", 0, 0, kWhite, T},       {"Type_Enforcer", 0, 0, kBlack, T},
    {"Type_Pirate", 0, 0, kBlack, T},  {"font_blue", 5, 6, kBlack, T},   {"font_red", 5, 6, kBlack, T},
    {"UP1", 64, 64, kFuchsia, T},      {"UP2", 64, 64, kFuchsia, T},     {"UP3", 64, 64, kFuchsia, T},
    {"UP4", 64, 64, kFuchsia, T},      {"UP5", 64, 64, kFuchsia, T},     {"UP6", 64, 64, kFuchsia, T},
    {"UP7", 64, 64, kFuchsia, T},      {"UP8", 64, 64, kFuchsia, T},     {"UP9", 64, 64, kFuchsia, T},
    {"UP10", 64, 64, kFuchsia, T},     {"UP11", 64, 64, kFuchsia, T},    {"UP12", 64, 64, kFuchsia, T},
    {"TShadow_Enforcer", 64, 64, kBlack, T}, {"UShadow_Enforcer", 64, 64, kBlack, T},
    {"rocketflame", 52, 52, kFuchsia, T}, {"fragend", 0, 0, kBlack, O}, {"font", 5, 6, kBlack, T},
    {"fontX2", 10, 12, kBlack, T},     {"FL", 32, 16, kFuchsia, T},
}};

// A GIF as stored: palette indexes, the palette and the transparency index.
struct GifPicture {
  // The index vector holds one palette index per pixel, row by row, width * height entries in all.
  int width = 0, height = 0;
  std::vector<uint8_t> index;
  std::vector<Rgb> palette;
  std::optional<int> transparent;
  // Maps the pixel's index through the palette with no bounds check. x and y must lie inside the
  // picture, and every stored index must be below the palette size.
  Rgb At(int x, int y) const { return palette[index[static_cast<size_t>(y) * width + x]]; }
  // Gives the raw index rather than the colour, so that two palette entries holding the same
  // colour can be told apart.
  int IndexAt(int x, int y) const { return index[static_cast<size_t>(y) * width + x]; }
};

// Decodes the whole file with giflib and keeps only frame 0. Returns nullopt when the file won't
// open, decoding fails, there is no frame, or neither a local nor a global colour map exists.
std::optional<GifPicture> ReadGif(const fs::path& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return std::nullopt;
  std::optional<GifPicture> out;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1) {
    const SavedImage& image = gif->SavedImages[0];
    // The frame's local colour map takes precedence over the screen's global one, as the GIF
    // format prescribes.
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    if (map) {
      GifPicture p;
      p.width = image.ImageDesc.Width;
      p.height = image.ImageDesc.Height;
      // Copies exactly the frame's width * height raster bytes, using the frame's size rather than
      // the logical screen's.
      p.index.assign(image.RasterBits, image.RasterBits + static_cast<size_t>(p.width) * p.height);
      for (int i = 0; i < map->ColorCount; ++i)
        p.palette.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
      GraphicsControlBlock gcb;
      // Transparency comes from frame 0's Graphics Control Extension. Without one, or with
      // NO_TRANSPARENT_COLOR, the field stays empty.
      if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK && gcb.TransparentColor != NO_TRANSPARENT_COLOR)
        p.transparent = gcb.TransparentColor;
      out = std::move(p);
    }
  }
  // Reached on every path after a successful open, so the handle is closed even when nothing is
  // returned.
  DGifCloseFile(gif, &error);
  return out;
}

// Reads the whole file as raw bytes. A missing file leaves the stream failed, which yields an
// empty vector.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts whole pw x ph cells, and integer division drops partial cells at the right and bottom.
// For example, 64 x 64 cells on a 512 x 512 picture give 8 * 8 = 64.
int PatternCount(const GifPicture& p, int pw, int ph) {
  if (pw == 0) return 1;
  return (p.width / pw) * (p.height / ph);
}

// True when pattern n (numbered row by row) holds a pixel that is not key.
bool PatternHasContent(const GifPicture& p, int pw, int ph, int n, Rgb key) {
  // Patterns run left to right, then top to bottom. With 8 columns, pattern 10 starts at left 2 *
  // pw and top 1 * ph. The scan stops at the first non-key pixel.
  int columns = p.width / pw;
  int left = (n % columns) * pw, top = (n / columns) * ph;
  for (int y = top; y < top + ph; ++y)
    for (int x = left; x < left + pw; ++x)
      if (!(p.At(x, y) == key)) return true;
  return false;
}

// Centre of the non-key pixels of pattern n, relative to the pattern's centre.
std::pair<double, double> PatternCentroid(const GifPicture& p, int pw, int ph, int n, Rgb key) {
  // Each pixel counts at its centre (+0.5), measured from the cell's centre. In a 64-wide cell, a
  // lone pixel at x 0 scores 0.5 - 32 = -31.5. A pattern made only of key pixels returns (0, 0).
  int columns = p.width / pw;
  int left = (n % columns) * pw, top = (n / columns) * ph;
  double sx = 0, sy = 0, count = 0;
  for (int y = top; y < top + ph; ++y)
    for (int x = left; x < left + pw; ++x)
      if (!(p.At(x, y) == key)) {
        sx += x - left + 0.5 - pw / 2.0;
        sy += y - top + 0.5 - ph / 2.0;
        ++count;
      }
  return count > 0 ? std::pair{sx / count, sy / count} : std::pair{0.0, 0.0};
}

// Graphics.DAT unpacked once, with the game's reader, for the whole suite.
class GraphicsArchive : public ::testing::Test {
 protected:
  // Runs once before the suite. It extracts all of Graphics.DAT with CRC checks on, then decodes
  // each listed item with giflib. Members that fail to read are left out of Pictures(), so tests
  // report them through Has instead of failing here.
  static void SetUpTestSuite() {
    // Allocated on the heap so that it lives until TearDownTestSuite. Member() paths point into
    // this folder.
    folder_ = new testing::ScratchFolder();
    TZLBArchive archive;
    archive.CheckCRC = true;
    archive.OpenArchive((kGameDir / "Graphics.DAT").string());
    archive.ExtractAll(folder_->Path());
    for (const Item& item : kItems) {
      auto gif = ReadGif(fs::path(folder_->Path()) / (std::string(item.name) + ".GIF"));
      if (gif) Pictures().emplace(item.name, std::move(*gif));
    }
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
    Pictures().clear();
  }
  // A function-local static map, built on first use and shared by every test of the suite.
  static std::map<std::string, GifPicture>& Pictures() {
    static std::map<std::string, GifPicture> pictures;
    return pictures;
  }
  // map::at throws for an absent name, which is why each test checks Has before calling this.
  static const GifPicture& Picture(const std::string& name) { return Pictures().at(name); }
  static bool Has(const std::string& name) { return Pictures().count(name) > 0; }
  // The returned path is valid only between SetUpTestSuite and TearDownTestSuite, while the folder
  // exists.
  static fs::path Member(const std::string& name) { return fs::path(folder_->Path()) / (name + ".GIF"); }

  static testing::ScratchFolder* folder_;
};

// Definition of the static member that holds the scratch folder for the whole suite.
testing::ScratchFolder* GraphicsArchive::folder_ = nullptr;

// A pattern size must divide the picture exactly. Otherwise PatternCount would silently drop the
// leftover pixels.
TEST_F(GraphicsArchive, EveryImageIsAMemberCutIntoWholePatterns) {
  for (const Item& item : kItems) {
    SCOPED_TRACE(item.name);
    ASSERT_TRUE(Has(item.name)) << "missing or unreadable member " << item.name << ".GIF";
    const GifPicture& p = Picture(item.name);
    EXPECT_GT(p.width, 0);
    EXPECT_GT(p.height, 0);
    if (item.pattern_w > 0) {
      EXPECT_EQ(p.width % item.pattern_w, 0) << "width " << p.width;
      EXPECT_EQ(p.height % item.pattern_h, 0) << "height " << p.height;
    }
  }
}

TEST_F(GraphicsArchive, TheGamesOwnDecoderReadsEveryMemberAtItsSize) {
  for (const Item& item : kItems) {
    SCOPED_TRACE(item.name);
    ASSERT_TRUE(Has(item.name));
    // Feeds the raw file bytes to the game's DecodeGif, then compares its size with giflib's
    // reading of the same member.
    Bitmap565 decoded = DecodeGif(ReadBytes(Member(item.name)), item.name);
    EXPECT_EQ(decoded.Width, Picture(item.name).width);
    EXPECT_EQ(decoded.Height, Picture(item.name).height);
  }
}

TEST_F(GraphicsArchive, AnimationsHaveThePatternCountsTheGameCyclesThrough) {
  struct Expectation {
    const char* name;
    int patterns;
  };
  const std::vector<Expectation> exact{
      {"rocket", 32}, {"flame", 17}, {"zeiger2", 15}, {"menu_single", 30}, {"menu_multi", 30},
      {"menu_options", 30}, {"font", 67}, {"font_red", 67}, {"font_blue", 67}, {"fontX2", 67},
      {"TShadow_Enforcer", 64}, {"UShadow_Enforcer", 64}, {"TShadow_Pirate", 64}, {"UShadow_Pirate", 64},
  };
  for (const Expectation& e : exact) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(Has(e.name));
    // The pattern size comes from kItems. The find_if result is dereferenced unchecked, so every
    // name in the exact list must also appear in kItems.
    const Item& item = *std::find_if(kItems.begin(), kItems.end(), [&](const Item& i) { return e.name == std::string(i.name); });
    EXPECT_EQ(PatternCount(Picture(e.name), item.pattern_w, item.pattern_h), e.patterns);
  }
  // Checks TP1..TP12 and UP1..UP12, 24 members in all, each of which must hold 64 patterns of 64 x
  // 64.
  for (int slot = 1; slot <= 12; ++slot) {
    for (const char* prefix : {"TP", "UP"}) {
      std::string name = prefix + std::to_string(slot);
      SCOPED_TRACE(name);
      ASSERT_TRUE(Has(name));
      EXPECT_EQ(PatternCount(Picture(name), 64, 64), 64);
    }
  }
}

TEST_F(GraphicsArchive, ExplosionsLastAboutHalfASecondAtTheirPlaySpeed) {
  // Explosions advance 50 patterns a second; grenade and mine blasts 30.
  struct Timing {
    const char* name;
    int size;
    double patterns_per_second;
  };
  for (const Timing& t : {Timing{"explode3", 140, 50.0}, Timing{"bigexplode", 100, 30.0}, Timing{"rocketflame", 52, 50.0}}) {
    SCOPED_TRACE(t.name);
    ASSERT_TRUE(Has(t.name));
    // Duration is pattern count divided by speed. For example, 25 patterns at 50 a second last 0.5
    // s.
    double seconds = PatternCount(Picture(t.name), t.size, t.size) / t.patterns_per_second;
    // rocketflame gets the shorter 0.1 to 0.5 s window; the other two must last 0.4 to 0.7 s.
    if (std::string(t.name) == "rocketflame") {
      EXPECT_GE(seconds, 0.1);
      EXPECT_LE(seconds, 0.5);
    } else {
      EXPECT_GE(seconds, 0.4);
      EXPECT_LE(seconds, 0.7);
    }
  }
}

// Compares cells a and b pixel by pixel, by colour rather than by palette index.
bool SamePattern(const GifPicture& p, int pw, int ph, int a, int b) {
  int columns = p.width / pw;
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x)
      if (!(p.At((a % columns) * pw + x, (a / columns) * ph + y) == p.At((b % columns) * pw + x, (b / columns) * ph + y)))
        return false;
  return true;
}

TEST_F(GraphicsArchive, PageButtonsLoopOverThePatternsTheMenuShows) {
  // The menu's phase restarts once it passes 29, so patterns 0..28 form the
  // loop and 29 (shown only when the phase lands on it) must match 0.
  for (const char* name : {"menu_single", "menu_multi", "menu_options"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Has(name));
    const GifPicture& p = Picture(name);
    EXPECT_TRUE(SamePattern(p, 90, 90, 29, 0));
    // Patterns 28 and 1 must differ from 0, so the animation actually moves at both ends of the
    // loop.
    EXPECT_FALSE(SamePattern(p, 90, 90, 28, 0));
    EXPECT_FALSE(SamePattern(p, 90, 90, 1, 0));
  }
}

TEST_F(GraphicsArchive, EveryPatternShowsSomethingExceptTheFontSpaces) {
  for (const Item& item : kItems) {
    if (item.pattern_w == 0 || !Has(item.name)) continue;
    SCOPED_TRACE(item.name);
    const GifPicture& p = Picture(item.name);
    // rfind at position 0 is a prefix test. It matches font, font_red, font_blue and fontX2, whose
    // patterns 29 and 30 must be blank while every other pattern must be painted.
    bool font = std::string(item.name).rfind("font", 0) == 0;
    int count = PatternCount(p, item.pattern_w, item.pattern_h);
    for (int n = 0; n < count; ++n) {
      bool space = font && (n == 29 || n == 30);
      EXPECT_EQ(PatternHasContent(p, item.pattern_w, item.pattern_h, n, item.key), !space) << "pattern " << n;
    }
  }
}

// Checks every item except kOpaque ones. It collects the palette indexes of pixels whose colour
// differs from the key but packs to the same 5-6-5 value. Using a set means each such entry is
// counted once in the message.
TEST_F(GraphicsArchive, NoPaintedColourTurnsIntoTheKeyIn16Bits) {
  for (const Item& item : kItems) {
    if (item.draw == Draw::kOpaque || !Has(item.name)) continue;
    SCOPED_TRACE(item.name);
    const GifPicture& p = Picture(item.name);
    std::set<int> offending;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        Rgb c = p.At(x, y);
        if (!(c == item.key) && To565(c) == To565(item.key)) offending.insert(p.IndexAt(x, y));
      }
    EXPECT_TRUE(offending.empty()) << offending.size() << " palette entries collapse onto the key";
  }
}

// Items that are not kTransparent must carry no transparency index. Transparent items need an
// index inside the palette that points at the key colour.
TEST_F(GraphicsArchive, TransparentItemsMarkExactlyTheirKeyColourTransparent) {
  for (const Item& item : kItems) {
    if (!Has(item.name)) continue;
    SCOPED_TRACE(item.name);
    const GifPicture& p = Picture(item.name);
    if (item.draw != Draw::kTransparent) {
      EXPECT_FALSE(p.transparent.has_value());
      continue;
    }
    ASSERT_TRUE(p.transparent.has_value());
    // The index is bounds-checked before it is used to read the palette.
    ASSERT_LT(*p.transparent, static_cast<int>(p.palette.size()));
    EXPECT_TRUE(p.palette[static_cast<size_t>(*p.transparent)] == item.key);
    // Only that one entry may carry the key, so no key pixel stays visible.
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.At(x, y) == item.key) {
          // ASSERT ends this test at the first key-coloured pixel that uses another palette entry.
          ASSERT_EQ(p.IndexAt(x, y), *p.transparent) << "at " << x << "," << y;
        }
  }
}

// coli2 and coli3 are 32 x 32. More than 563 of their 1024 pixels (55 %, truncated) must be solid,
// but not all of them.
TEST_F(GraphicsArchive, TankCollisionShapeFillsMostOfTheTankBox) {
  for (const char* name : {"coli3", "coli2"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Has(name));
    const GifPicture& p = Picture(name);
    EXPECT_EQ(p.width, 32);
    EXPECT_EQ(p.height, 32);
    int solid = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) solid += !(p.At(x, y) == kFuchsia);
    EXPECT_GT(solid, 32 * 32 * 55 / 100);
    EXPECT_LT(solid, 32 * 32);
    // Centred: the middle is solid, the corners are free.
    EXPECT_FALSE(p.At(16, 16) == kFuchsia);
    // Only these two opposite corners are checked for being free.
    EXPECT_TRUE(p.At(0, 0) == kFuchsia && p.At(31, 31) == kFuchsia);
  }
}

TEST_F(GraphicsArchive, TurretsAndShadowsPointTheWayTheirPatternSays) {
  // Pattern p points in direction 4p: 0 down, 16 left, 32 up, 48 right.
  struct Way {
    int pattern;
    double dx, dy;
  };
  // Each dx, dy is the unit vector of the expected direction in picture coordinates, where y grows
  // downward.
  const std::array<Way, 4> ways{{{0, 0, 1}, {16, -1, 0}, {32, 0, -1}, {48, 1, 0}}};
  for (const char* name : {"UP1", "UShadow_Enforcer", "UShadow_Pirate"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Has(name));
    Rgb key = std::string(name) == "UP1" ? kFuchsia : kBlack;
    // Against the opposite pattern, so that a shadow moved down-right in
    // its cell still has to point the right way.
    for (const Way& w : ways) {
      auto [cx, cy] = PatternCentroid(Picture(name), 64, 64, w.pattern, key);
      // (pattern + 32) % 64 gives the opposite pattern: 0 pairs with 32 and 16 with 48. The dot
      // product of the two centroids' difference with the expected direction must exceed 3 pixels.
      auto [ox, oy] = PatternCentroid(Picture(name), 64, 64, (w.pattern + 32) % 64, key);
      EXPECT_GT((cx - ox) * w.dx + (cy - oy) * w.dy, 3.0) << "pattern " << w.pattern << " centroid " << cx << "," << cy;
    }
  }
}

TEST_F(GraphicsArchive, TankShadowsAreOneToneFallingDownRightLikeTheWalls) {
  // TTank::DrawTank puts the shadows 3 right and 5 down of the tank; the
  // walls' shadows run on the diagonal, so the pictures carry the rest.
  struct Pair {
    const char* shadow;
    const char* object;
  };
  for (const Pair& pair : {Pair{"TShadow_Enforcer", "TP1"}, Pair{"UShadow_Enforcer", "UP1"}}) {
    SCOPED_TRACE(pair.shadow);
    ASSERT_TRUE(Has(pair.shadow) && Has(pair.object));
    const GifPicture& shadow = Picture(pair.shadow);
    // Every non-black pixel goes into this set, packed as a 24-bit value, so its size is the
    // number of distinct shadow colours.
    std::set<uint32_t> tones;
    for (int y = 0; y < shadow.height; ++y)
      for (int x = 0; x < shadow.width; ++x) {
        Rgb c = shadow.At(x, y);
        if (!(c == kBlack)) tones.insert((uint32_t{c.r} << 16) | (c.g << 8) | c.b);
      }
    EXPECT_EQ(tones.size(), 1u);
    // Samples patterns 0, 9, 18 ... 63, eight in all, comparing each shadow centroid with the same
    // tank pattern's.
    for (int p = 0; p < 64; p += 9) {
      auto [sx, sy] = PatternCentroid(shadow, 64, 64, p, kBlack);
      auto [tx, ty] = PatternCentroid(Picture(pair.object), 64, 64, p, kFuchsia);
      // Adds the 3 right and 5 down draw offset to the picture's own shift. For example, a shadow
      // centroid 2 right of the tank's and level with it gives dx 5 and dy 5, which passes.
      double dx = sx - tx + 3, dy = sy - ty + 5;
      EXPECT_GE(dx, 4.0) << "pattern " << p;
      EXPECT_GE(dy, 4.0) << "pattern " << p;
      EXPECT_NEAR(dx, dy, 2.0) << "pattern " << p;
    }
  }
}

TEST_F(GraphicsArchive, TitlePictureLeavesACalmBandForTheWinnerLine) {
  // The winner line is written at y 440 (640x480) and y 534 of 600, which
  // is row 427 of the 480-row picture stretched to 800x600.
  ASSERT_TRUE(Has("intro"));
  const GifPicture& p = Picture("intro");
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 480);
  // Averages luma with 0.3 / 0.59 / 0.11 weights over every pixel of rows y0 to y1 - 1.
  auto mean_luma = [&](int y0, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < p.width; ++x) {
        Rgb c = p.At(x, y);
        sum += 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
      }
    return sum / ((y1 - y0) * p.width);
  };
  // The band of rows 427..452 must be dark, and rows 150..399 must be at least twice as bright.
  EXPECT_LT(mean_luma(427, 453), 40.0);
  EXPECT_GT(mean_luma(150, 400), mean_luma(427, 453) * 2);
}

TEST_F(GraphicsArchive, MenuPicturesFitTheMenuLayout) {
  ASSERT_TRUE(Has("newmenu") && Has("menu_start"));
  EXPECT_EQ(Picture("newmenu").width, 640);
  EXPECT_EQ(Picture("newmenu").height, 480);
  // The start button's picture covers its 109 x 100 mouse rectangle.
  EXPECT_EQ(Picture("menu_start").width, 109);
  EXPECT_EQ(Picture("menu_start").height, 100);
  // The option pages' area at (150, 150) is left black for the panels.
  const GifPicture& menu = Picture("newmenu");
  // Samples every 7th pixel of the area from (150, 150) to (414, 402). ASSERT stops at the first
  // sample that is not black.
  for (int y = 150; y < 403; y += 7)
    for (int x = 150; x < 415; x += 7) ASSERT_TRUE(menu.At(x, y) == kBlack) << x << "," << y;
}

// ------------------------------------------------------------------ tanks

struct TankArchive {
  // The INFO.TXT text plus both pictures. A picture is nullopt when it can't be read.
  std::string info;
  std::optional<GifPicture> hull, turret;
};

// Opens TANKS/<name>.TK with CRC checks and extracts INFO.TXT, T<name>.GIF and U<name>.GIF into
// the given folder. Everything is read into memory before returning, so the folder can be dropped
// afterwards.
TankArchive OpenTank(const std::string& name, const testing::ScratchFolder& folder) {
  TZLBArchive archive;
  archive.CheckCRC = true;
  archive.OpenArchive((kGameDir / "TANKS" / (name + ".TK")).string());
  TankArchive out;
  archive.ExtractFile(folder.Path(), "INFO.TXT");
  archive.ExtractFile(folder.Path(), "T" + name + ".GIF");
  archive.ExtractFile(folder.Path(), "U" + name + ".GIF");
  out.info = folder.Read("INFO.TXT");
  out.hull = ReadGif(fs::path(folder.Path()) / ("T" + name + ".GIF"));
  out.turret = ReadGif(fs::path(folder.Path()) / ("U" + name + ".GIF"));
  return out;
}

// Splits on '\n' and drops '\r', so CRLF text gives the same lines as LF text. A last line without
// a newline is kept. "a\n" gives {"a"}, while "a\n\n" gives {"a", ""}.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

TEST(TankArchives, EachTypeHasInfoHullAndTurretWith64Patterns) {
  struct Expected {
    const char* name;
    int type;
  };
  // Number of FL patterns, in 32 x 16 cells, which bounds a valid list colour. It is read in its
  // own scope so that scratch folder is removed before the tank loop.
  int list_colours = 0;
  {
    testing::ScratchFolder folder;
    TZLBArchive graphics;
    graphics.OpenArchive((kGameDir / "Graphics.DAT").string());
    graphics.ExtractFile(folder.Path(), "FL.GIF");
    auto fl = ReadGif(fs::path(folder.Path()) / "FL.GIF");
    ASSERT_TRUE(fl.has_value());
    list_colours = PatternCount(*fl, 32, 16);
  }
  for (const Expected& e : {Expected{"Enforcer", 0}, Expected{"Pirate", 1}, Expected{"Viper", 0}}) {
    SCOPED_TRACE(e.name);
    testing::ScratchFolder folder;
    TankArchive tank = OpenTank(e.name, folder);
    std::vector<std::string> lines = Lines(tank.info);
    ASSERT_GE(lines.size(), 2u);
    // std::stoi throws on a non-numeric line, which gtest reports as a failure of this test.
    int colour = std::stoi(lines[0]);
    EXPECT_GE(colour, 0);
    EXPECT_LT(colour, list_colours) << "no FL pattern for the tank's list colour";
    // Any nonzero second line counts as type 1, and zero counts as type 0.
    EXPECT_EQ(std::stoi(lines[1]) != 0 ? 1 : 0, e.type);
    // Runs the same checks on hull and turret through pointers to the two optionals.
    for (const auto* picture : {&tank.hull, &tank.turret}) {
      ASSERT_TRUE(picture->has_value());
      EXPECT_EQ(PatternCount(**picture, 64, 64), 64);
      EXPECT_EQ((*picture)->width % 64, 0);
      EXPECT_EQ((*picture)->height % 64, 0);
      ASSERT_TRUE((*picture)->transparent.has_value());
      EXPECT_TRUE((*picture)->palette[static_cast<size_t>(*(*picture)->transparent)] == kFuchsia);
      for (int n = 0; n < 64; ++n) EXPECT_TRUE(PatternHasContent(**picture, 64, 64, n, kFuchsia)) << "pattern " << n;
    }
  }
}

TEST(TankArchives, TankTypesLookClearlyDifferent) {
  const std::vector<std::string> names{"Enforcer", "Pirate", "Viper"};
  std::vector<GifPicture> hulls;
  for (const std::string& name : names) {
    testing::ScratchFolder folder;
    TankArchive tank = OpenTank(name, folder);
    ASSERT_TRUE(tank.hull.has_value());
    hulls.push_back(*tank.hull);
  }
  for (size_t a = 0; a < hulls.size(); ++a)
    for (size_t b = a + 1; b < hulls.size(); ++b) {
      SCOPED_TRACE(names[a] + " vs " + names[b]);
      ASSERT_EQ(hulls[a].width, hulls[b].width);
      ASSERT_EQ(hulls[a].height, hulls[b].height);
      // painted counts pixels where at least one hull is not fuchsia. differing counts those whose
      // summed channel difference exceeds 60, and it must exceed half of painted. For example,
      // (200,0,0) against (160,0,0) differs by only 40 and counts as alike.
      long differing = 0, painted = 0;
      for (int y = 0; y < hulls[a].height; ++y)
        for (int x = 0; x < hulls[a].width; ++x) {
          Rgb ca = hulls[a].At(x, y), cb = hulls[b].At(x, y);
          if (ca == kFuchsia && cb == kFuchsia) continue;
          ++painted;
          int d = std::abs(ca.r - cb.r) + std::abs(ca.g - cb.g) + std::abs(ca.b - cb.b);
          if (d > 60) ++differing;
        }
      EXPECT_GT(differing, painted / 2);
    }
}

TEST(ContactSheet, IsAPngBesideTheGame) {
  std::vector<uint8_t> bytes = ReadBytes(kGameDir / "contact_sheet.png");
  // More than 8 bytes must be present before the first 8 can be compared with the PNG signature.
  ASSERT_GT(bytes.size(), 8u);
  const std::array<uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), bytes.begin()));
}

}  // namespace
}  // namespace vantorix
