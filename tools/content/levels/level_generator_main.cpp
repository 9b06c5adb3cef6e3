// The level generator, run at build time.
//
//   vxlevelgen level NAME OUTDIR BOTSDIR PREVIEW GRAPHICSDIR
//     writes OUTDIR/LEVEL.BMP, OUTDIR/COLI.BMP, OUTDIR/AUTO.FFS and the
//     level's own pictures, the bot path files BOTSDIR/NAME_<n>.bot and a
//     small PNG preview.  The solid props' footprints are cut from their
//     pictures in GRAPHICSDIR/<image>.GIF.  Fails, writing nothing, when
//     the level breaks a rule (level_rules.h: a start position or pickup
//     out of reach, open ground beyond the border...), a footprint strays
//     from its picture (prop_footprints.h) or a bot route leaves free
//     ground, is short or misses a pickup (route_rules.h).
//   vxlevelgen roster FILE
//     writes the bot roster (bots.txt).
//   vxlevelgen scene NAME GRAPHICSDIR OUT.png|OUT.bmp
//     draws the level with its pickups, start positions and foreground
//     objects (from GRAPHICSDIR/<image>.GIF) for people to look at.
//   vxlevelgen survey NAME LEVELDIR GRAPHICSDIR BOTSDIR
//     measures a generated level from its files (level_survey.h): props
//     against their pictures, ground within reach, the bot paths' length
//     and reach.

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "bmp_writer.h"
#include "bot_roster.h"
#include "drive_area.h"
#include "gif_writer.h"
#include "level_catalogue.h"
#include "level_painter.h"
#include "level_rules.h"
#include "level_script.h"
#include "level_survey.h"
#include "png_writer.h"
#include "prop_footprints.h"
#include "route_driver.h"
#include "route_planner.h"
#include "route_rules.h"
#include "scene_preview.h"

namespace {

using namespace vantorix::levels;

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Planned routes keep 16 pixels from walls, as wide as the corridors
// every level must have, so the driven tank's small corner cuts stay on
// free ground.
constexpr int kRouteClearance = 16;

// The design as it ships: with the solid props' footprints cut from their
// pictures.
LevelDesign FinishedDesign(const std::string& name, PropMaskLibrary& masks) {
  LevelDesign design = DesignLevel(name);
  StampPropFootprints(design, masks);
  return design;
}

void Report(const std::vector<std::string>& problems, bool& sound) {
  for (const std::string& problem : problems) {
    std::fprintf(stderr, "vxlevelgen: %s\n", problem.c_str());
    sound = false;
  }
}

std::vector<DrivenPath> DriveTours(const LevelDesign& design, bool& sound) {
  const DriveArea area(design.materials, design.border_mode);
  const DriveArea roomy(design.materials, design.border_mode, kRouteClearance);
  std::vector<DrivenPath> paths;
  for (std::size_t i = 0; i < design.bot_tours.size(); ++i) {
    const std::string route = design.name + " bot route " + std::to_string(i + 1) + ": ";
    const PlannedRoute planned = PlanTour(design.bot_tours[i], roomy);
    if (!planned.error.empty()) {
      Report({route + planned.error}, sound);
      continue;
    }
    paths.push_back(DriveRoute(planned.route, area));
    if (!paths.back().error.empty()) Report({route + paths.back().error}, sound);
    Report(CheckRoute(design, paths.back().samples, static_cast<int>(i + 1)), sound);
  }
  return paths;
}

int MakeLevel(const std::string& name, const std::string& out_dir, const std::string& bots_dir,
              const std::string& preview, const std::string& graphics_dir) {
  PropMaskLibrary masks(graphics_dir);
  const LevelDesign design = FinishedDesign(name, masks);
  bool sound = true;
  Report(CheckLevelRules(design), sound);
  Report(CheckPropFootprints(design, masks), sound);
  const std::vector<DrivenPath> paths = DriveTours(design, sound);
  if (!sound) return 1;

  const vantorix::content::Raster picture = PaintLevel(design);
  vantorix::content::WriteBmp24(out_dir + "/LEVEL.BMP", picture);
  vantorix::content::WriteBmp8(out_dir + "/COLI.BMP", CollisionPicture(design.materials));
  WriteText(out_dir + "/AUTO.FFS", WriteLevelScript(design));
  for (const CustomPicture& c : design.custom_pictures) {
    vantorix::content::WriteGif(out_dir + "/" + c.file_name, c.picture, c.key);
  }
  for (std::size_t i = 0; i < paths.size(); ++i) {
    WriteText(bots_dir + "/" + name + "_" + std::to_string(i + 1) + ".bot", FormatPath(paths[i].samples));
  }
  vantorix::content::WritePng(preview, Downscale(picture, 4));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "level" && argc == 7) return MakeLevel(argv[2], argv[3], argv[4], argv[5], argv[6]);
    if (command == "survey" && argc == 6) {
      std::fputs(SurveyLevel(argv[2], argv[3], argv[4], argv[5]).c_str(), stdout);
      return 0;
    }
    if (command == "scene" && argc == 5) {
      PropMaskLibrary masks(argv[3]);
      const LevelDesign design = FinishedDesign(argv[2], masks);
      const std::string out = argv[4];
      const vantorix::content::Raster scene = ComposeScene(design, PaintLevel(design), argv[3]);
      if (out.size() > 4 && (out.ends_with(".bmp") || out.ends_with(".BMP"))) {
        vantorix::content::WriteBmp24(out, scene);
      } else {
        vantorix::content::WritePng(out, scene);
      }
      return 0;
    }
    if (command == "roster" && argc == 3) {
      WriteText(argv[2], BotRosterText());
      return 0;
    }
    std::fprintf(stderr,
                 "usage: vxlevelgen level NAME OUTDIR BOTSDIR PREVIEW.png GRAPHICSDIR\n"
                 "       vxlevelgen roster FILE\n"
                 "       vxlevelgen scene NAME GRAPHICSDIR OUT.png\n"
                 "       vxlevelgen survey NAME LEVELDIR GRAPHICSDIR BOTSDIR\n");
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vxlevelgen: %s\n", e.what());
    return 1;
  }
}
