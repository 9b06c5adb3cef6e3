/*
 * Measures a built level from its output files alone: the collision BMP becomes a map of one
 * ground and one solid material, the script gives start positions, pickups, foreground objects and
 * the border flag, and numbered bot path files give driven routes. SurveyLevel reads both level
 * files first, reports the solid props, floods the drive area from the first start, turns reached
 * box positions into covered ground and adds border gaps when the script sets the border. It then
 * scores each bot path and their union against that ground. Every report line is appended to one
 * string, and unreadable level files throw std::runtime_error.
 */
#include "level_survey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>

#include "drive_area.h"
#include "prop_masks.h"
#include "route_rules.h"

namespace vantorix::levels {

namespace {

// Radius in pixels of the disc around a path point's tank centre that counts as covered; the disc
// test compares squared distances against 64 * 64 = 4096.
constexpr int kCoverageRadius = 64;

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian unsigned value of 1 to 4 bytes, built from the highest byte down: bytes {0x40,
// 0x06} read as 0x0640 = 1600. b.at throws std::out_of_range when the file is too short.
uint32_t Le(const std::vector<uint8_t>& b, std::size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + i);
  return v;
}

// The collision picture as ground (white) and wall (anything else); an
// uncompressed 8-bit BMP as the generator writes it.
MaterialMap ReadCollision(const std::string& path) {
  const std::vector<uint8_t> b = ReadBytes(path);
  // These are the BMP header fields: 28 holds bits per pixel, 18 and 22 width and height, 10 the
  // start of pixel data, and 14 the info header size, after which the palette follows the 14-byte
  // file header.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || Le(b, 28, 2) != 8) throw std::runtime_error(path + ": not 8-bit");
  const int w = static_cast<int>(Le(b, 18, 4));
  const int h = static_cast<int>(Le(b, 22, 4));
  const std::size_t data = Le(b, 10, 4);
  // BMP rows are padded to a multiple of four bytes, so a width of 1601 gives a stride of 1604.
  const std::size_t stride = (static_cast<std::size_t>(w) + 3) / 4 * 4;
  const std::size_t palette = 14 + Le(b, 14, 4);
  MaterialMap m(w, h, Material::kSand);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Rows are stored bottom-up, hence h - 1 - y. Each palette entry is four bytes (blue, green,
      // red, reserved), and only all three colour bytes at 255 count as ground.
      const std::size_t entry = palette + 4 * b.at(data + stride * (h - 1 - y) + x);
      if (b.at(entry) != 255 || b.at(entry + 1) != 255 || b.at(entry + 2) != 255) m.Set(x, y, Material::kWall);
    }
  }
  return m;
}

struct Script {
  std::vector<StartPosition> starts;
  std::vector<Pickup> pickups;
  std::vector<ForegroundObject> foreground;
  bool border = false;
};

// Only ADDSP, MAKEDECORE, MAKEFGOBJECT and BORDER1 lines are used; comments, blank lines and other
// commands are skipped.
Script ReadScript(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  Script s;
  std::string line;
  while (std::getline(in, line)) {
    // The script ends lines with CR LF, and getline keeps the CR, which would otherwise stick to
    // the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    std::string keyword;
    fields >> keyword;
    if (keyword == "ADDSP") {
      char comma = 0;
      StartPosition p;
      // ADDSP writes x,y,angle with commas; comma is a throwaway char that swallows each
      // separator.
      fields >> p.x >> comma >> p.y >> comma >> p.angle;
      s.starts.push_back(p);
    } else if (keyword == "MAKEDECORE") {
      Pickup p;
      fields >> p.image >> p.x >> p.y;
      // The script carries no pickup size, so it is set from the image name: 64 for g_megahealth,
      // 32 for every other pickup.
      p.size = p.image == "g_megahealth" ? 64 : 32;
      s.pickups.push_back(p);
    } else if (keyword == "MAKEFGOBJECT") {
      ForegroundObject f;
      fields >> f.x >> f.y >> f.image;
      s.foreground.push_back(f);
    } else if (keyword == "BORDER1") {
      s.border = true;
    }
  }
  return s;
}

// A missing file or malformed lines give no samples rather than an error; only lines holding three
// comma-separated integers count.
std::vector<PathSample> ReadPath(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<PathSample> samples;
  std::string line;
  while (std::getline(in, line)) {
    PathSample p;
    if (std::sscanf(line.c_str(), "%d,%d,%d", &p.x, &p.y, &p.angle) == 3) samples.push_back(p);
  }
  return samples;
}

// Pixels of open ground some reachable tank box covers.
std::vector<uint8_t> ReachableGround(const MaterialMap& m, const DriveArea& area) {
  const int w = m.Width();
  const int h = m.Height();
  // Summed-area table with an extra zero row and column: entry (y+1, x+1) counts the reached cells
  // in rows 0..y and columns 0..x, built from the running row sum plus the entry above.
  std::vector<int32_t> sums(static_cast<std::size_t>(w + 1) * (h + 1), 0);
  for (int y = 0; y < h; ++y) {
    int32_t row = 0;
    for (int x = 0; x < w; ++x) {
      row += area.Reached(x, y) ? 1 : 0;
      sums[static_cast<std::size_t>(y + 1) * (w + 1) + x + 1] = sums[static_cast<std::size_t>(y) * (w + 1) + x + 1] + row;
    }
  }
  // Counts reached cells in [x0, x1) x [y0, y1) with four lookups. Only the low corner is clamped,
  // because the caller passes x + 1 and y + 1, which never exceed w and h.
  auto boxes = [&](int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    const std::size_t top = static_cast<std::size_t>(y0) * (w + 1);
    const std::size_t bottom = static_cast<std::size_t>(y1) * (w + 1);
    return sums[bottom + x1] - sums[bottom + x0] - sums[top + x1] + sums[top + x0];
  };
  std::vector<uint8_t> reach(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Each reached cell is taken as the top-left corner of a kTankBox square, so open pixel (x,
      // y) is covered when some reached corner lies up to kTankBox - 1 pixels above and to the
      // left of it.
      if (!m.SolidAt(x, y) && boxes(x - kTankBox + 1, y - kTankBox + 1, x + 1, y + 1) > 0) {
        reach[static_cast<std::size_t>(y) * w + x] = 1;
      }
    }
  }
  return reach;
}

// Every argument is passed as a double, so formats may use only floating conversions such as %.0f,
// even for counts; text beyond 199 characters is cut off.
std::string Format(const char* format, double a, double b = 0, double c = 0, double d = 0) {
  char text[200];
  std::snprintf(text, sizeof text, format, a, b, c, d);
  return text;
}

std::string SurveyProps(const Script& s, const MaterialMap& m, const std::string& graphics_dir) {
  // The props the levels make solid; trees, bushes and the wreck stay open.
  static const std::set<std::string> kSolidProps = {"C3", "C4", "C5", "C6", "C7", "C8", "C9"};
  PropMaskLibrary masks(graphics_dir);
  std::string out;
  for (const ForegroundObject& f : s.foreground) {
    if (!kSolidProps.count(f.image)) continue;
    const PropMask& mask = masks.Get(f.image);
    int drawn = 0, covered = 0, outside = 0;
    for (int y = 0; y < mask.Height(); ++y) {
      for (int x = 0; x < mask.Width(); ++x) {
        // Pixels off the map count as open, so a prop that hangs over the edge lowers its covered
        // share.
        const bool solid = m.Contains(f.x + x, f.y + y) && m.SolidAt(f.x + x, f.y + y);
        if (mask.At(x, y)) {
          ++drawn;
          covered += solid ? 1 : 0;
        } else {
          outside += solid ? 1 : 0;
        }
      }
    }
    // Both shares divide by the drawn pixel count, clamped to at least 1 so an empty mask prints
    // zeros. The beside share can pass 100% when the empty part of the box holds more solid pixels
    // than the picture draws.
    out += "prop " + f.image + " at " + std::to_string(f.x) + "," + std::to_string(f.y) +
           Format(": picture %.0f px, solid under it %.1f%%, solid beside it %.1f%% of the picture\n", drawn,
                  100.0 * covered / std::max(drawn, 1), 100.0 * outside / std::max(drawn, 1));
  }
  return out;
}

// How far open ground runs on past each edge of the border limits.
std::string SurveyBorderGaps(const MaterialMap& m) {
  const TankLimits l = LimitsFor(m.Width(), m.Height(), true);
  // left and top are the first column and row a box can cover, right and bottom the last, because
  // a box at max_x spans max_x to max_x + kTankBox - 1.
  const int left = l.min_x, top = l.min_y, right = l.max_x + kTankBox - 1, bottom = l.max_y + kTankBox - 1;
  std::string out;
  struct Side {
    const char* name;
    int dx, dy;
  };
  for (const Side side : {Side{"left", -1, 0}, Side{"right", 1, 0}, Side{"top", 0, -1}, Side{"bottom", 0, 1}}) {
    // least starts above any possible gap and is printed as 0 when no line was open at the limit.
    int lines = 0, least = 1 << 20, most = 0;
    double total = 0;
    const bool across = side.dy == 0;
    const int from = across ? top : left;
    const int to = across ? bottom : right;
    for (int i = from; i <= to; ++i) {
      int x = across ? (side.dx < 0 ? left : right) : i;
      int y = across ? i : (side.dy < 0 ? top : bottom);
      // Lines already solid at the limit are not counted. From an open one the walk steps outward
      // until the map edge or a solid pixel, so gap is the run of open ground just beyond the
      // limit.
      if (m.SolidAt(x, y)) continue;
      int gap = 0;
      while (m.Contains(x + side.dx, y + side.dy) && !m.SolidAt(x + side.dx, y + side.dy)) {
        x += side.dx;
        y += side.dy;
        ++gap;
      }
      ++lines;
      least = std::min(least, gap);
      most = std::max(most, gap);
      total += gap;
    }
    out += std::string("border ") + side.name +
           Format(": open at the limit on %.0f lines, open ground beyond it %.0f to %.0f px (mean %.1f)\n", lines,
                  lines ? least : 0, most, lines ? total / lines : 0);
  }
  return out;
}

}  // namespace

std::string SurveyLevel(const std::string& name, const std::string& level_dir, const std::string& graphics_dir,
                        const std::string& bots_dir) {
  const MaterialMap m = ReadCollision(level_dir + "/COLI.BMP");
  const Script s = ReadScript(level_dir + "/AUTO.FFS");
  // The flood needs a start position and always begins at the first ADDSP in the script.
  if (s.starts.empty()) throw std::runtime_error(name + ": no start position");
  std::string out = name + "\n" + SurveyProps(s, m, graphics_dir);

  DriveArea area(m, s.border);
  area.FloodFrom(s.starts.front().x, s.starts.front().y);
  const std::vector<uint8_t> reach = ReachableGround(m, area);
  long open = 0, reachable = 0;
  for (int y = 0; y < m.Height(); ++y) {
    for (int x = 0; x < m.Width(); ++x) {
      if (m.SolidAt(x, y)) continue;
      ++open;
      reachable += reach[static_cast<std::size_t>(y) * m.Width() + x];
    }
  }
  // The share is of all open ground, including pockets the flood from the first start never
  // reaches.
  out += Format("open ground %.0f px, within a tank's reach %.1f%%\n", open, 100.0 * reachable / open);
  if (s.border) out += SurveyBorderGaps(m);

  std::vector<uint8_t> near_any(reach.size(), 0);
  // Paths are name_1.bot, name_2.bot and so on; the loop stops at the first number whose file
  // cannot be opened, so a gap in the numbering hides any later paths.
  for (int n = 1;; ++n) {
    const std::string file = bots_dir + "/" + name + "_" + std::to_string(n) + ".bot";
    if (!std::ifstream(file)) break;
    const std::vector<PathSample> samples = ReadPath(file);
    std::vector<uint8_t> near(reach.size(), 0);
    for (const PathSample& p : samples) {
      // Path points are taken as the box's top-left corner, so the disc is centred half a box
      // further in and clipped to the map.
      const int cx = p.x + kTankBox / 2, cy = p.y + kTankBox / 2;
      for (int y = std::max(0, cy - kCoverageRadius); y <= std::min(m.Height() - 1, cy + kCoverageRadius); ++y) {
        for (int x = std::max(0, cx - kCoverageRadius); x <= std::min(m.Width() - 1, cx + kCoverageRadius); ++x) {
          if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= kCoverageRadius * kCoverageRadius) {
            near[static_cast<std::size_t>(y) * m.Width() + x] = 1;
          }
        }
      }
    }
    long covered = 0;
    for (std::size_t i = 0; i < near.size(); ++i) {
      // Only pixels both near this path and reachable count, while near_any gathers the union over
      // all paths for the total line.
      covered += near[i] && reach[i];
      near_any[i] |= near[i];
    }
    int passed = 0;
    for (const Pickup& p : s.pickups) passed += RoutePasses(samples, p) ? 1 : 0;
    out += "bot path " + std::to_string(n) +
           Format(": %.1f s one way, runs over %.0f of %.0f pickups, coverage %.1f%%\n", RouteSeconds(samples),
                  passed, static_cast<double>(s.pickups.size()), 100.0 * covered / reachable);
  }
  long covered = 0;
  for (std::size_t i = 0; i < near_any.size(); ++i) covered += near_any[i] && reach[i];
  out += Format("all bot paths together: coverage %.1f%%\n", 100.0 * covered / reachable);
  return out;
}

}  // namespace vantorix::levels
