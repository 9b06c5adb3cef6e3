#pragma once
// Everything the generator knows about one level: its ground and walls,
// where tanks start, what lies about, what is drawn above the tanks, and
// the tours its bots drive.

#include <string>
#include <vector>

#include "material_map.h"
#include "raster.h"

namespace vantorix::levels {

// Tank positions are the top-left corner of the tank's 32 x 32 box, as the
// game keeps them.
inline constexpr int kTankBox = 32;

struct StartPosition {
  int x = 0;
  int y = 0;
  int angle = 0;  // 256ths of a turn, 0 down, 64 left, 128 up, 192 right
};

struct Pickup {
  std::string image;  // image-list name, e.g. "g_rocket"
  int x = 0;          // top-left corner of the pickup picture
  int y = 0;
  int size = 32;      // pattern size of that picture
};

// A picture drawn above the tanks with its top-left corner at (x, y), the
// way the game places it.  A solid one (a crate, a rock) stops tanks
// wherever its picture is drawn (prop_footprints.h).
struct ForegroundObject {
  std::string image;
  int x = 0;
  int y = 0;
  bool solid = false;
  // Pixels taken off the picture's rim for a soft-edged prop.
  int edge_shrink = 0;
};

// A picture the level ships with, loaded over an image-list item by the
// level script.
struct CustomPicture {
  std::string item;       // image-list name it replaces
  std::string file_name;  // member name inside the level archive
  content::Raster picture;
  content::Rgb key;       // the item's key colour, the picture's background
};

// Waypoints are centres of the tank's box; the route driver steers from
// the first to the last in straight lines.
struct BotRoute {
  std::vector<Point> waypoints;
};

// The places a bot's route passes in order (tank centres); the route
// planner finds the way between them.
struct BotTour {
  std::vector<Point> stops;
};

// Colours that change from level to level; the textures add the rest.
struct Palette {
  content::Rgb sand{206, 184, 138};
  content::Rgb grass{84, 124, 54};
  content::Rgb mud{104, 80, 54};
  content::Rgb dirt{152, 122, 86};
  content::Rgb tiles{170, 162, 148};
  content::Rgb wall{146, 134, 118};
  content::Rgb rock{132, 126, 118};
  content::Rgb roof{168, 76, 54};
  content::Rgb water{38, 84, 118};
};

// Paint on the ground (worn markings, painted lines); never on walls.
struct PaintStroke {
  std::vector<Point> points;
  double width = 4;
  content::Rgb colour{230, 210, 90};
  double alpha = 0.5;
  bool closed = false;
};

struct LevelDesign {
  std::string name;
  std::string greeting;  // text after SAY
  bool border_mode = false;
  MaterialMap materials{1, 1, Material::kSand};
  std::vector<StartPosition> starts;
  std::vector<Pickup> pickups;
  std::vector<ForegroundObject> foreground;
  std::vector<CustomPicture> custom_pictures;
  std::vector<BotTour> bot_tours;
  // Hints for the painter: where tanks have driven (tracks), where
  // battles scorched the ground, painted floor markings.
  std::vector<std::vector<Point>> track_lines;
  std::vector<Point> scorch_marks;
  std::vector<PaintStroke> markings;
  Palette palette;
  uint64_t seed = 1;
};

}  // namespace vantorix::levels
