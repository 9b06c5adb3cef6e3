// Checks of the shipped levels, the bot roster and the bot paths, read the
// way the game reads them: level archives opened with the game's archive
// reader, pictures decoded by the game's BMP decoder and, for exact
// colours, by hand.  Reachability is worked out here on its own, from the
// collision picture and the script alone.

// GCC 12 at -O2 with the sanitizers reports a false "may be used
// uninitialized" inside std::regex's own std::function members.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bitmap565.h"
#include "platform/files.h"
#include "platform/image_catalogue.h"
#include "platform/picture_codecs.h"
#include "resources/zlb_archive.h"
#include "support/scratch_folder.h"

namespace vantorix {
namespace {

namespace fs = std::filesystem;

const fs::path kGameDir = VANTORIX_GAME_DIR;
constexpr int kTankBox = 32;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// ---------------------------------------------------------------- pictures

// A BMP read byte by byte, keeping exact 24-bit colours (the game's own
// decoder reduces them to 16 bits).
struct ExactPicture {
  int width = 0;
  int height = 0;
  std::vector<std::array<uint8_t, 3>> rgb;  // row by row from the top
  const std::array<uint8_t, 3>& At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

ExactPicture ReadBmpExact(const std::vector<uint8_t>& b) {
  ExactPicture pic;
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return pic;
  const uint32_t data = Le32(b, 10);
  const uint32_t header = Le32(b, 14);
  const int32_t w = static_cast<int32_t>(Le32(b, 18));
  const int32_t h = static_cast<int32_t>(Le32(b, 22));
  const int bpp = Le16(b, 28);
  if (Le32(b, 30) != 0 || w <= 0 || h == 0 || (bpp != 8 && bpp != 24)) return pic;
  const int rows = std::abs(h);
  const size_t stride = (static_cast<size_t>(w) * bpp / 8 + 3) / 4 * 4;
  if (data + stride * rows > b.size()) return pic;
  std::vector<std::array<uint8_t, 3>> palette;
  if (bpp == 8) {
    uint32_t colours = Le32(b, 46);
    if (colours == 0) colours = 256;
    for (uint32_t i = 0; i < colours && i < 256; ++i) {
      const size_t at = 14 + size_t{header} + 4 * size_t{i};
      if (at + 3 >= b.size()) return pic;
      palette.push_back({b[at + 2], b[at + 1], b[at]});
    }
  }
  pic.width = w;
  pic.height = rows;
  pic.rgb.resize(static_cast<size_t>(w) * rows);
  for (int y = 0; y < rows; ++y) {
    const size_t row = data + stride * static_cast<size_t>(h > 0 ? rows - 1 - y : y);
    for (int x = 0; x < w; ++x) {
      if (bpp == 24) {
        const size_t at = row + 3 * static_cast<size_t>(x);
        pic.rgb[static_cast<size_t>(y) * w + x] = {b[at + 2], b[at + 1], b[at]};
      } else {
        const uint8_t index = b[row + x];
        pic.rgb[static_cast<size_t>(y) * w + x] = index < palette.size() ? palette[index] : std::array<uint8_t, 3>{};
      }
    }
  }
  return pic;
}

// ------------------------------------------------------------------ script

struct Placed {
  std::string image;
  int x = 0;
  int y = 0;
};

struct ParsedScript {
  std::vector<std::array<int, 3>> starts;
  std::vector<Placed> pickups;
  std::vector<Placed> foreground;
  std::vector<std::pair<std::string, std::string>> custom_pictures;
  std::vector<std::string> greetings;
  bool border_mode = false;
  std::vector<std::string> errors;
};

std::vector<std::string> SplitCrLfLines(const std::string& text, bool& all_crlf) {
  std::vector<std::string> lines;
  all_crlf = true;
  size_t start = 0;
  while (start < text.size()) {
    const size_t lf = text.find('\n', start);
    if (lf == std::string::npos) {
      all_crlf = false;
      lines.push_back(text.substr(start));
      break;
    }
    if (lf == start || text[lf - 1] != '\r') all_crlf = false;
    const size_t end = (lf > start && text[lf - 1] == '\r') ? lf - 1 : lf;
    lines.push_back(text.substr(start, end - start));
    start = lf + 1;
  }
  return lines;
}

std::vector<std::string> SplitAt(const std::string& line, char separator) {
  std::vector<std::string> fields{""};
  for (char c : line) {
    if (c == separator) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

bool IsWholeNumber(const std::string& s) {
  static const std::regex kNumber("-?[0-9]+");
  return std::regex_match(s, kNumber);
}

const ImageCatalogueEntry* FindImage(const std::string& name) {
  for (const ImageCatalogueEntry& e : kImageCatalogue) {
    if (Upper(e.Name) == Upper(name)) return &e;
  }
  return nullptr;
}

// The characters the head-up font can draw; any other shows as a blank.
bool FontCanDraw(char c) {
  static const std::string kDrawable = "\"<>=()-'!_+\\/{}^&%.$#?* ";
  return std::isalnum(static_cast<unsigned char>(c)) || kDrawable.find(c) != std::string::npos;
}

ParsedScript ParseScript(const std::string& text) {
  ParsedScript s;
  bool crlf = false;
  const std::vector<std::string> lines = SplitCrLfLines(text, crlf);
  if (!crlf) s.errors.push_back("lines do not all end in CR LF");
  std::set<std::string> used_items;
  for (const std::string& line : lines) {
    if (line.size() > 255) s.errors.push_back("line longer than 255 characters: " + line);
    const std::vector<std::string> f = SplitAt(line, ' ');
    const std::string keyword = Upper(f[0]);
    if (keyword.empty() || keyword == "//") continue;
    auto arity = [&](size_t n) {
      if (f.size() != n + 1) s.errors.push_back("wrong number of fields: " + line);
      return f.size() == n + 1;
    };
    if (keyword == "ADDSP") {
      if (!arity(1)) continue;
      const std::vector<std::string> p = SplitAt(f[1], ',');
      if (p.size() != 3 || !IsWholeNumber(p[0]) || !IsWholeNumber(p[1]) || !IsWholeNumber(p[2])) {
        s.errors.push_back("bad start position: " + line);
        continue;
      }
      s.starts.push_back({std::stoi(p[0]), std::stoi(p[1]), std::stoi(p[2])});
    } else if (keyword == "MAKEDECORE") {
      if (!arity(4)) continue;
      if (!IsWholeNumber(f[2]) || !IsWholeNumber(f[3]) || !IsWholeNumber(f[4])) {
        s.errors.push_back("bad number: " + line);
        continue;
      }
      if (FindImage(f[1]) == nullptr) s.errors.push_back("unknown image: " + line);
      used_items.insert(Upper(f[1]));
      s.pickups.push_back({f[1], std::stoi(f[2]), std::stoi(f[3])});
    } else if (keyword == "MAKEFGOBJECT") {
      if (!arity(3)) continue;
      used_items.insert(Upper(f[3]));
      if (!IsWholeNumber(f[1]) || !IsWholeNumber(f[2])) {
        s.errors.push_back("bad number: " + line);
        continue;
      }
      if (FindImage(f[3]) == nullptr) s.errors.push_back("unknown image: " + line);
      s.foreground.push_back({f[3], std::stoi(f[1]), std::stoi(f[2])});
    } else if (keyword == "ADDCUSTOMPICTURE") {
      if (!arity(2)) continue;
      // Objects take their size from the picture in the item when they are
      // made; replacing it afterwards would leave them the old size.
      if (used_items.count(Upper(f[1]))) s.errors.push_back("picture replaced after objects used it: " + line);
      if (FindImage(f[1]) == nullptr) s.errors.push_back("unknown image: " + line);
      s.custom_pictures.emplace_back(f[1], f[2]);
    } else if (keyword == "SAY") {
      s.greetings.push_back(line);
      // The message is drawn whole line, keyword included, in the 10-pixel
      // double-size font from x = 10 + one cell: on a 640-pixel screen that
      // leaves room for 62 characters.
      if (10 + 10 * (static_cast<int>(line.size()) + 1) > 640) s.errors.push_back("greeting too wide: " + line);
      for (char c : line) {
        if (!FontCanDraw(c)) s.errors.push_back(std::string("the font cannot draw '") + c + "' in: " + line);
      }
    } else if (keyword == "BORDER0" || keyword == "BORDER1") {
      if (arity(0)) s.border_mode = keyword == "BORDER1";
    } else {
      // OPEN is a command of the language, but a level's own script has no
      // business reading files from outside its archive.
      s.errors.push_back("keyword not expected in a level script: " + line);
    }
  }
  return s;
}

// ------------------------------------------------------------------- level

struct Level {
  std::string name;
  std::map<std::string, std::vector<uint8_t>> members;  // by upper-case name
  ExactPicture picture;
  ExactPicture collision;
  ParsedScript script;
};

Level LoadLevel(const std::string& name) {
  Level level;
  level.name = name;
  TZLBArchive archive;
  archive.CheckCRC = true;
  archive.OpenArchive((kGameDir / "LEVELS" / (name + ".LEV")).string());
  for (int i = 0; i < archive.FileCount(); ++i) {
    const FileEntry entry = archive.GetFileEntry(i);
    const std::string member(reinterpret_cast<const char*>(entry.Name + 1), entry.Name[0]);
    std::ostringstream bytes;
    if (!archive.ExtractToStream(i, bytes)) continue;
    const std::string data = bytes.str();
    level.members[Upper(member)] = std::vector<uint8_t>(data.begin(), data.end());
  }
  level.picture = ReadBmpExact(level.members["LEVEL.BMP"]);
  level.collision = ReadBmpExact(level.members["COLI.BMP"]);
  const std::vector<uint8_t>& script = level.members["AUTO.FFS"];
  level.script = ParseScript(std::string(script.begin(), script.end()));
  return level;
}

std::vector<std::string> ShippedLevelNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kGameDir / "LEVELS", ec)) {
    const std::string file = entry.path().filename().string();
    if (Upper(entry.path().extension().string()) == ".LEV") names.push_back(file.substr(0, file.find('.')));
  }
  std::sort(names.begin(), names.end());
  return names;
}

const Level& CachedLevel(const std::string& name) {
  static std::map<std::string, Level> cache;
  auto it = cache.find(name);
  if (it == cache.end()) it = cache.emplace(name, LoadLevel(name)).first;
  return it->second;
}

// Where the game keeps a tank's top-left corner.
struct Limits {
  int min_x, min_y, max_x, max_y;
};
Limits TankLimits(int w, int h, bool border) {
  if (border) return {260, 250, w - kTankBox - 260, h - kTankBox - 280};
  return {kTankBox / 2, kTankBox / 2, w - kTankBox, h - kTankBox};
}

// Tank positions whose whole box is on white, found by shrinking the free
// ground first along rows, then along columns, and those a tank can drive
// to from a first position.
class Reach {
 public:
  Reach(const ExactPicture& coli, bool border)
      : w_(coli.width), h_(coli.height), limits_(TankLimits(coli.width, coli.height, border)) {
    std::vector<uint8_t> row_ok(static_cast<size_t>(w_) * h_, 0);
    for (int y = 0; y < h_; ++y) {
      int run = 0;
      for (int x = w_ - 1; x >= 0; --x) {
        const auto& c = coli.At(x, y);
        run = (c[0] == 255 && c[1] == 255 && c[2] == 255) ? run + 1 : 0;
        row_ok[Index(x, y)] = run >= kTankBox ? 1 : 0;
      }
    }
    fits_.assign(row_ok.size(), 0);
    for (int x = 0; x < w_; ++x) {
      int run = 0;
      for (int y = h_ - 1; y >= 0; --y) {
        run = row_ok[Index(x, y)] ? run + 1 : 0;
        fits_[Index(x, y)] = run >= kTankBox ? 1 : 0;
      }
    }
  }

  bool Fits(int x, int y) const {
    if (x < limits_.min_x || y < limits_.min_y || x > limits_.max_x || y > limits_.max_y) return false;
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return false;
    return fits_[Index(x, y)] != 0;
  }

  void FloodFrom(int x, int y) {
    reached_.assign(fits_.size(), 0);
    if (!Fits(x, y)) return;
    std::vector<int> queue{static_cast<int>(Index(x, y))};
    reached_[Index(x, y)] = 1;
    for (size_t next = 0; next < queue.size(); ++next) {
      const int cx = queue[next] % w_;
      const int cy = queue[next] / w_;
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        if (Fits(cx + dx, cy + dy) && !reached_[Index(cx + dx, cy + dy)]) {
          reached_[Index(cx + dx, cy + dy)] = 1;
          queue.push_back(static_cast<int>(Index(cx + dx, cy + dy)));
        }
      }
    }
  }

  bool Reached(int x, int y) const { return Fits(x, y) && reached_[Index(x, y)] != 0; }

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * w_ + x; }
  int w_;
  int h_;
  Limits limits_;
  std::vector<uint8_t> fits_;
  std::vector<uint8_t> reached_;
};

// The checker itself, on a small map: two rooms joined by a gap in the
// wall between them.  A tank's box passes a gap of 32 pixels, not one of 31.
ExactPicture TwoRooms(int gap) {
  ExactPicture pic;
  pic.width = 200;
  pic.height = 100;
  pic.rgb.assign(static_cast<size_t>(pic.width) * pic.height, {255, 255, 255});
  for (int y = 0; y < pic.height; ++y) {
    for (int x = 96; x < 104; ++x) {
      if (y < 20 || y >= 20 + gap) pic.rgb[static_cast<size_t>(y) * pic.width + x] = {0, 0, 0};
    }
  }
  return pic;
}

TEST(ReachChecker, PassesAGapAsWideAsTheTankAndNoNarrower) {
  Reach wide(TwoRooms(32), false);
  wide.FloodFrom(20, 20);
  EXPECT_TRUE(wide.Reached(150, 40));
  Reach narrow(TwoRooms(31), false);
  narrow.FloodFrom(20, 20);
  EXPECT_TRUE(narrow.Reached(60, 60));
  EXPECT_FALSE(narrow.Reached(150, 40));
  // A box touching the wall by one pixel does not fit.
  EXPECT_FALSE(narrow.Fits(96 - kTankBox + 1, 60));
  EXPECT_TRUE(narrow.Fits(96 - kTankBox, 60));
}

TEST(ReachChecker, KeepsTanksInsideTheGameLimits) {
  Reach plain(TwoRooms(60), false);
  EXPECT_FALSE(plain.Fits(15, 40));  // closer than half a box to the left edge
  EXPECT_TRUE(plain.Fits(16, 40));
  EXPECT_TRUE(plain.Fits(200 - kTankBox, 100 - kTankBox));
  // The border frame leaves no room at all on so small a map.
  Reach framed(TwoRooms(60), true);
  EXPECT_FALSE(framed.Fits(50, 40));
}

// ------------------------------------------------------------ level tests

TEST(LevelCatalogue, ShipsAtLeastThreeLevelsAndTheGameListsFragTempleFirst) {
  EXPECT_GE(ShippedLevelNames().size(), 3u);
  // The menu selects the first level of the catalogue, which lists the
  // folder sorted by name; the game is meant to open on FRAGTEMPLE.
  const std::vector<std::string> listed = ListFolder((kGameDir / "LEVELS").string(), ".LEV");
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.front(), "FRAGTEMPLE.LEV");
}

class ShippedLevel : public ::testing::TestWithParam<std::string> {
 protected:
  const Level& level() const { return CachedLevel(GetParam()); }
};

TEST_P(ShippedLevel, HoldsBothPicturesAndTheScript) {
  for (const char* member : {"LEVEL.BMP", "COLI.BMP", "AUTO.FFS"}) {
    EXPECT_TRUE(level().members.count(member)) << member;
  }
}

TEST_P(ShippedLevel, PicturesShareOneSizeOfAtLeast1600x1200) {
  const Level& l = level();
  EXPECT_GE(l.picture.width, 1600);
  EXPECT_GE(l.picture.height, 1200);
  EXPECT_EQ(l.collision.width, l.picture.width);
  EXPECT_EQ(l.collision.height, l.picture.height);
}

TEST_P(ShippedLevel, GameDecoderReadsThePicturesAndNoPixelTurnsIntoTheBlackKey) {
  const Level& l = level();
  const Bitmap565 picture = DecodeBmp(l.members.at("LEVEL.BMP"), "LEVEL.BMP");
  const Bitmap565 collision = DecodeBmp(l.members.at("COLI.BMP"), "COLI.BMP");
  EXPECT_EQ(picture.Width, l.picture.width);
  EXPECT_EQ(collision.Height, l.picture.height);
  // The level picture's image item keys out black: a pixel that becomes 0
  // in 16 bits would show the cleared screen through the ground.
  const auto black = std::count(picture.Pixels.begin(), picture.Pixels.end(), uint16_t{0});
  EXPECT_EQ(black, 0);
}

TEST_P(ShippedLevel, CollisionPictureIsPureWhiteOrWallBlack) {
  const Level& l = level();
  size_t white = 0;
  size_t other = 0;
  for (const auto& c : l.collision.rgb) {
    if (c == std::array<uint8_t, 3>{255, 255, 255}) {
      ++white;
    } else if (c == std::array<uint8_t, 3>{0, 0, 0}) {
      ++other;
    } else {
      ADD_FAILURE() << "collision colour " << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);
      return;
    }
  }
  // Both ground and walls: a level of only one or the other is no level.
  EXPECT_GT(white, l.collision.rgb.size() / 4);
  EXPECT_GT(other, 0u);
}

TEST_P(ShippedLevel, ScriptUsesOnlyKnownCommandsWithNumericArguments) {
  const ParsedScript& s = level().script;
  for (const std::string& e : s.errors) ADD_FAILURE() << e;
  EXPECT_GE(s.starts.size(), 8u);
  EXPECT_FALSE(s.pickups.empty());
  EXPECT_FALSE(s.foreground.empty());
  EXPECT_FALSE(s.greetings.empty());
}

TEST_P(ShippedLevel, StartPositionsAndPickupsAreReachableFromTheFirstStart) {
  const Level& l = level();
  ASSERT_FALSE(l.script.starts.empty());
  Reach reach(l.collision, l.script.border_mode);
  reach.FloodFrom(l.script.starts[0][0], l.script.starts[0][1]);
  for (const auto& s : l.script.starts) {
    EXPECT_TRUE(reach.Reached(s[0], s[1])) << "start " << s[0] << "," << s[1];
    EXPECT_LT(s[2], 256);
    EXPECT_GE(s[2], 0);
  }
  for (const Placed& p : l.script.pickups) {
    const ImageCatalogueEntry* image = FindImage(p.image);
    ASSERT_NE(image, nullptr);
    const int size = std::max(image->PatternWidth, kTankBox);
    // The picture stands on free ground...
    bool free = true;
    for (int y = p.y; y < p.y + size && free; ++y) {
      for (int x = p.x; x < p.x + size && free; ++x) {
        free = x >= 0 && y >= 0 && x < l.collision.width && y < l.collision.height &&
               l.collision.At(x, y) == std::array<uint8_t, 3>{255, 255, 255};
      }
    }
    EXPECT_TRUE(free) << p.image << " at " << p.x << "," << p.y << " lies on a wall";
    // ...and a tank can drive onto it, covering it well.
    bool touched = false;
    for (int y = p.y - kTankBox + 8; y <= p.y + size - 8 && !touched; ++y) {
      for (int x = p.x - kTankBox + 8; x <= p.x + size - 8 && !touched; ++x) touched = reach.Reached(x, y);
    }
    EXPECT_TRUE(touched) << p.image << " at " << p.x << "," << p.y << " cannot be reached";
  }
}

TEST_P(ShippedLevel, ForegroundObjectsStandInsideTheLevel) {
  const Level& l = level();
  for (const Placed& f : l.script.foreground) {
    EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x < l.picture.width && f.y < l.picture.height)
        << f.image << " at " << f.x << "," << f.y;
  }
}

TEST_P(ShippedLevel, CustomPicturesAreMembersTheGameCanDecode) {
  const Level& l = level();
  for (const auto& [item, file] : l.script.custom_pictures) {
    const auto member = l.members.find(Upper(file));
    ASSERT_NE(member, l.members.end()) << file << " is not in the archive";
    const Bitmap565 picture = DecodeGif(member->second, file);
    ASSERT_FALSE(picture.Empty());
    // The replaced item keeps its key colour: the picture must have both
    // background in that colour and something drawn on it.
    const ImageCatalogueEntry* entry = FindImage(item);
    ASSERT_NE(entry, nullptr);
    const uint16_t key = Rgb565(entry->KeyColour.R, entry->KeyColour.G, entry->KeyColour.B);
    const auto keyed = std::count(picture.Pixels.begin(), picture.Pixels.end(), key);
    EXPECT_GT(keyed, 0);
    EXPECT_LT(static_cast<size_t>(keyed), picture.Pixels.size() / 2 + picture.Pixels.size() / 4);
  }
}

TEST_P(ShippedLevel, BorderLevelsShowNoOpenGroundBeyondTheLimits) {
  const Level& l = level();
  if (!l.script.border_mode) GTEST_SKIP() << "no border option";
  // Beyond the frame a tank's box can cover, open ground would stop tanks
  // with nothing to see: it must be painted solid.
  const Limits lim = TankLimits(l.collision.width, l.collision.height, true);
  int beyond = 0;
  for (int y = 0; y < l.collision.height; ++y) {
    for (int x = 0; x < l.collision.width; ++x) {
      const bool inside = x >= lim.min_x && x < lim.max_x + kTankBox && y >= lim.min_y && y < lim.max_y + kTankBox;
      if (!inside && l.collision.At(x, y) == std::array<uint8_t, 3>{255, 255, 255}) ++beyond;
    }
  }
  EXPECT_EQ(beyond, 0);
}

#ifdef VANTORIX_GRAPHICS_IMAGES
// The props that stand in the way: crates, rocks, the ruin, barrels,
// sandbags.  Trees, bushes and the wreck stay open.
bool IsSolidProp(const std::string& image) {
  static const std::set<std::string> kSolid = {"C3", "C4", "C5", "C6", "C7", "C8", "C9"};
  return kSolid.count(image) != 0;
}

TEST_P(ShippedLevel, SolidPropsAreSolidExactlyWhereTheirPicturesAreDrawn) {
  const Level& l = level();
  int props = 0;
  for (const Placed& f : l.script.foreground) {
    if (!IsSolidProp(f.image)) continue;
    ++props;
    // The picture as the game loads and keys it, drawn with its top-left
    // corner at the object's position.
    const Bitmap565 picture =
        DecodeGif(ReadBytes(fs::path(VANTORIX_GRAPHICS_IMAGES) / (f.image + ".GIF")), f.image);
    const ImageCatalogueEntry* entry = FindImage(f.image);
    ASSERT_NE(entry, nullptr);
    const uint16_t key = Rgb565(entry->KeyColour.R, entry->KeyColour.G, entry->KeyColour.B);
    int drawn = 0, both = 0, solid_only = 0;
    for (int y = 0; y < picture.Height; ++y) {
      for (int x = 0; x < picture.Width; ++x) {
        const int lx = f.x + x, ly = f.y + y;
        if (lx >= l.collision.width || ly >= l.collision.height) continue;
        const bool shown = picture.Pixels[static_cast<size_t>(y) * picture.Width + x] != key;
        const bool solid = l.collision.At(lx, ly) != std::array<uint8_t, 3>{255, 255, 255};
        drawn += shown ? 1 : 0;
        both += shown && solid ? 1 : 0;
        solid_only += !shown && solid ? 1 : 0;
      }
    }
    ASSERT_GT(drawn, 0) << f.image;
    // Walls may stand beside a prop inside its box, so this is the solid
    // share of the union rather than an exact match.
    EXPECT_GE(static_cast<double>(both) / (drawn + solid_only), 0.9)
        << f.image << " at " << f.x << "," << f.y << ": " << both << " of " << drawn << " drawn pixels solid, "
        << solid_only << " solid pixels beside the picture";
  }
  EXPECT_GT(props, 0) << "no prop stands in the way";
}
#endif

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::ValuesIn(ShippedLevelNames()),
                         [](const ::testing::TestParamInfo<std::string>& param_info) { return param_info.param; });

TEST(LevelSet, EveryPickupKindTanksCollectAppears) {
  std::set<std::string> seen;
  bool border = false;
  bool custom = false;
  for (const std::string& name : ShippedLevelNames()) {
    const Level& l = CachedLevel(name);
    for (const Placed& p : l.script.pickups) seen.insert(Upper(p.image));
    border = border || l.script.border_mode;
    custom = custom || !l.script.custom_pictures.empty();
  }
  for (const char* kind : {"REPAIR", "G_GRANATE", "G_ROCKET", "G_MINE", "G_FLAME", "G_MEGAHEALTH"}) {
    EXPECT_TRUE(seen.count(kind)) << kind;
  }
  EXPECT_TRUE(border) << "no level keeps tanks away from its edges";
  EXPECT_TRUE(custom) << "no level brings a picture of its own";
}

// -------------------------------------------------------------- bot files

std::vector<std::string> FileLines(const fs::path& path, bool& crlf) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  return SplitCrLfLines(std::string(bytes.begin(), bytes.end()), crlf);
}

TEST(BotRoster, HasTenNamedBotsWithTanks) {
  bool crlf = false;
  const std::vector<std::string> lines = FileLines(kGameDir / "bots.txt", crlf);
  EXPECT_TRUE(crlf);
  ASSERT_EQ(lines.size(), 10u);
  std::set<std::string> names;
  for (const std::string& line : lines) {
    const std::vector<std::string> fields = SplitAt(line, ',');
    ASSERT_EQ(fields.size(), 2u) << line;
    EXPECT_TRUE(std::regex_match(fields[0], std::regex("[A-Za-z][A-Za-z0-9 ]*"))) << line;
    EXPECT_TRUE(std::regex_match(fields[1], std::regex("[A-Za-z]+"))) << line;
    names.insert(Upper(fields[0]));
  }
  EXPECT_EQ(names.size(), lines.size()) << "two bots share a name";
}

TEST(BotRoster, EveryTankNamedIsShipped) {
  std::set<std::string> shipped;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kGameDir / "TANKS", ec)) {
    if (Upper(entry.path().extension().string()) == ".TK") shipped.insert(Upper(entry.path().stem().string()));
  }
  if (shipped.empty()) GTEST_SKIP() << "no tank archives built in " << (kGameDir / "TANKS");
  bool crlf = false;
  for (const std::string& line : FileLines(kGameDir / "bots.txt", crlf)) {
    const std::vector<std::string> fields = SplitAt(line, ',');
    ASSERT_GE(fields.size(), 2u);
    EXPECT_TRUE(shipped.count(Upper(fields[1]))) << "no tank archive for " << line;
  }
}

struct BotFile {
  std::string level;
  int number = 0;
  fs::path path;
};

std::vector<BotFile> ShippedBotFiles() {
  std::vector<BotFile> files;
  std::error_code ec;
  const std::regex name("(.+)_([1-9][0-9]*)\\.bot");
  for (const auto& entry : fs::directory_iterator(kGameDir / "bots", ec)) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, m, name)) files.push_back({m[1], std::stoi(m[2]), entry.path()});
  }
  return files;
}

TEST(BotPaths, FragTempleHasSeveralNumberedFromOne) {
  std::set<int> numbers;
  for (const BotFile& f : ShippedBotFiles()) {
    if (f.level == "FRAGTEMPLE") numbers.insert(f.number);
  }
  ASSERT_GE(numbers.size(), 2u);
  // The game looks for bot 1, 2, 3... in turn; a gap would leave a path unused
  // by the bots it was meant for.
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), static_cast<int>(numbers.size()));
}

TEST(BotPaths, EverySampleStaysOnFreeGroundAtTankSpeed) {
  const std::vector<std::string> levels = ShippedLevelNames();
  const std::vector<BotFile> files = ShippedBotFiles();
  ASSERT_FALSE(files.empty());
  // Samples are 33 ms apart: the tank drives at most 0.2 pixels and turns
  // at most 0.2 direction units per millisecond (one more for truncation).
  const double max_step = 0.2 * 33 + 1.5;
  for (const BotFile& f : files) {
    SCOPED_TRACE(f.path.string());
    ASSERT_TRUE(std::count(levels.begin(), levels.end(), f.level)) << "no level " << f.level;
    const Level& l = CachedLevel(f.level);
    Reach reach(l.collision, l.script.border_mode);
    bool crlf = false;
    const std::vector<std::string> lines = FileLines(f.path, crlf);
    EXPECT_TRUE(crlf);
    ASSERT_GE(lines.size(), 10u);
    std::array<int, 3> previous{};
    static const std::regex kPoint("(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)");
    double travelled = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(lines[i], m, kPoint)) << lines[i];
      const std::array<int, 3> p{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
      EXPECT_TRUE(reach.Fits(p[0], p[1])) << "line " << i + 1 << ": " << lines[i] << " is not on free ground";
      EXPECT_TRUE(p[2] >= 0 && p[2] <= 255) << lines[i];
      if (i > 0) {
        travelled += std::hypot(p[0] - previous[0], p[1] - previous[1]);
        EXPECT_LE(std::hypot(p[0] - previous[0], p[1] - previous[1]), max_step) << "line " << i + 1;
        const int turn = std::abs(p[2] - previous[2]);
        EXPECT_LE(std::min(turn, 256 - turn), max_step) << "line " << i + 1;
      }
      previous = p;
    }
    // A route, not a tank parked on the spot.
    EXPECT_GT(travelled, 300.0);
  }
}

TEST(BotPaths, EveryPathToursItsLevelForAMinuteOverEveryPickup) {
  const std::vector<BotFile> files = ShippedBotFiles();
  ASSERT_FALSE(files.empty());
  for (const BotFile& f : files) {
    SCOPED_TRACE(f.path.string());
    const Level& l = CachedLevel(f.level);
    bool crlf = false;
    std::vector<std::array<int, 2>> boxes;
    for (const std::string& line : FileLines(f.path, crlf)) {
      int x = 0, y = 0, dir = 0;
      if (std::sscanf(line.c_str(), "%d,%d,%d", &x, &y, &dir) == 3) boxes.push_back({x, y});
    }
    // The bot takes a point every 33 ms.
    EXPECT_GE(boxes.size() * 0.033, 60.0);
    for (const Placed& p : l.script.pickups) {
      const int size = std::max(FindImage(p.image)->PatternWidth, kTankBox);
      const bool passed = std::any_of(boxes.begin(), boxes.end(), [&](const std::array<int, 2>& b) {
        return b[0] < p.x + size && p.x < b[0] + kTankBox && b[1] < p.y + size && p.y < b[1] + kTankBox;
      });
      EXPECT_TRUE(passed) << "never runs over " << p.image << " at " << p.x << "," << p.y;
    }
  }
}

#if defined(VXLEVELGEN_PATH) && defined(VANTORIX_GRAPHICS_IMAGES)
// Generating a level again gives exactly the bytes that were packed: the
// build is deterministic and the archive is up to date.
TEST(LevelGenerator, RegeneratingFragTempleGivesTheShippedBytes) {
  testing::ScratchFolder scratch;
  const std::string out = scratch.Path() + "level";
  const std::string bots = scratch.Path() + "bots";
  fs::create_directories(out);
  fs::create_directories(bots);
  const std::string command = std::string(VXLEVELGEN_PATH) + " level FRAGTEMPLE " + out + " " + bots + " " +
                              scratch.Path() + "preview.png " + VANTORIX_GRAPHICS_IMAGES;
  ASSERT_EQ(std::system(command.c_str()), 0);
  const Level& shipped = CachedLevel("FRAGTEMPLE");
  for (const char* member : {"LEVEL.BMP", "COLI.BMP", "AUTO.FFS"}) {
    EXPECT_TRUE(ReadBytes(fs::path(out) / member) == shipped.members.at(member)) << member;
  }
  for (const auto& entry : fs::directory_iterator(bots)) {
    EXPECT_TRUE(ReadBytes(entry.path()) == ReadBytes(kGameDir / "bots" / entry.path().filename()))
        << entry.path().filename();
  }
}
#endif

}  // namespace
}  // namespace vantorix
