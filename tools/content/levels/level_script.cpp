#include "level_script.h"

namespace vantorix::levels {

namespace {

void Line(std::string& out, const std::string& text) { out += text + "\r\n"; }

}  // namespace

std::string WriteLevelScript(const LevelDesign& d) {
  std::string s;
  Line(s, "// " + d.name + " - written by the level generator");
  Line(s, d.border_mode ? "BORDER1" : "BORDER0");
  // Pictures first: foreground objects take their size from the picture
  // that is in the item when they are made.
  for (const CustomPicture& c : d.custom_pictures) Line(s, "ADDCUSTOMPICTURE " + c.item + " " + c.file_name);
  Line(s, "// start positions: x,y,direction");
  for (const StartPosition& p : d.starts) {
    Line(s, "ADDSP " + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.angle));
  }
  Line(s, "// pickups");
  for (const Pickup& p : d.pickups) {
    Line(s, "MAKEDECORE " + p.image + " " + std::to_string(p.x) + " " + std::to_string(p.y) + " 0");
  }
  Line(s, "// scenery drawn above the tanks");
  for (const ForegroundObject& f : d.foreground) {
    Line(s, "MAKEFGOBJECT " + std::to_string(f.x) + " " + std::to_string(f.y) + " " + f.image);
  }
  if (!d.greeting.empty()) Line(s, "SAY " + d.greeting);
  return s;
}

}  // namespace vantorix::levels
