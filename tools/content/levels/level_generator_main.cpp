// The level generator, run at build time.
//
//   vxlevelgen level NAME OUTDIR BOTSDIR PREVIEW
//     writes OUTDIR/LEVEL.BMP, OUTDIR/COLI.BMP, OUTDIR/AUTO.FFS and the
//     level's own pictures, the bot path files BOTSDIR/NAME_<n>.bot and a
//     small PNG preview.  Fails, writing nothing, when the level breaks a
//     rule (level_rules.h: a start position or pickup out of reach...) or a
//     bot route leaves free ground.
//   vxlevelgen roster FILE
//     writes the bot roster (bots.txt).
//   vxlevelgen scene NAME GRAPHICSDIR OUT.png|OUT.bmp
//     draws the level with its pickups, start positions and foreground
//     objects (from GRAPHICSDIR/<image>.GIF) for people to look at.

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
#include "png_writer.h"
#include "route_driver.h"
#include "scene_preview.h"

namespace {

using namespace vantorix::levels;

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

int MakeLevel(const std::string& name, const std::string& out_dir, const std::string& bots_dir,
              const std::string& preview) {
  const LevelDesign design = DesignLevel(name);
  bool sound = true;
  for (const std::string& problem : CheckLevelRules(design)) {
    std::fprintf(stderr, "vxlevelgen: %s\n", problem.c_str());
    sound = false;
  }
  const DriveArea area(design.materials, design.border_mode);
  std::vector<DrivenPath> paths;
  for (std::size_t i = 0; i < design.bot_routes.size(); ++i) {
    paths.push_back(DriveRoute(design.bot_routes[i], area));
    if (!paths.back().error.empty()) {
      std::fprintf(stderr, "vxlevelgen: %s bot route %zu: %s\n", name.c_str(), i + 1, paths.back().error.c_str());
      sound = false;
    }
  }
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
    if (command == "level" && argc == 6) return MakeLevel(argv[2], argv[3], argv[4], argv[5]);
    if (command == "scene" && argc == 5) {
      const LevelDesign design = DesignLevel(argv[2]);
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
                 "usage: vxlevelgen level NAME OUTDIR BOTSDIR PREVIEW.png\n"
                 "       vxlevelgen roster FILE\n"
                 "       vxlevelgen scene NAME GRAPHICSDIR OUT.png\n");
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vxlevelgen: %s\n", e.what());
    return 1;
  }
}
