// Paints every picture of the game and writes them as GIF files:
//   vx_graphics_gen IMAGE_DIR TANK_DIR CONTACT_SHEET.png
// IMAGE_DIR receives the 92 "<Name>.GIF" members of Graphics.DAT, TANK_DIR
// one folder per tank type with INFO.TXT, T<Name>.GIF and U<Name>.GIF.
// Output depends only on this program: no clock, no randomness from
// outside, so two builds give identical files.

#include "contact_sheet.h"
#include "finish.h"
#include "image_book.h"
#include "image_table.h"
#include "png_writer.h"
#include "tank_designs.h"
#include "tank_images.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

using namespace vantorix::content;

namespace {

void WriteTanks(const std::filesystem::path& tank_dir) {
  const ImageFormat& hull_format = FindImage("TP1");
  const ImageFormat& turret_format = FindImage("UP1");
  for (const TankDesign& design : TankDesigns()) {
    std::filesystem::path dir = tank_dir / design.name;
    std::filesystem::create_directories(dir);
    std::ofstream info(dir / "INFO.TXT", std::ios::binary | std::ios::trunc);
    info << design.list_colour << "\n" << design.type << "\n";
    if (!info) throw std::runtime_error("cannot write " + (dir / "INFO.TXT").string());
    WriteImageGif((dir / ("T" + design.name + ".GIF")).string(), FinishPicture(TankSheet(design.hull), hull_format),
                  hull_format);
    WriteImageGif((dir / ("U" + design.name + ".GIF")).string(),
                  FinishPicture(TankSheet(design.turret), turret_format), turret_format);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: vx_graphics_gen IMAGE_DIR TANK_DIR CONTACT_SHEET.png\n";
    return 2;
  }
  try {
    std::filesystem::path image_dir = argv[1];
    std::filesystem::create_directories(image_dir);
    ImageBook book;
    PaintTankImages(book);
    PaintEffectImages(book);
    PaintPickupImages(book);
    PaintSceneryImages(book);
    PaintHudImages(book);
    PaintFontImages(book);
    PaintScreenImages(book);
    PaintSmallImages(book);

    std::vector<SheetEntry> entries;
    std::string missing;
    // The twelve hull and turret slots share one default picture; finish it once.
    const Raster* last_painted = nullptr;
    const ImageFormat* last_format = nullptr;
    for (const ImageFormat& format : ImageTable()) {
      auto found = book.find(std::string(format.name));
      if (found == book.end()) {
        missing += " " + std::string(format.name);
        continue;
      }
      bool same_as_last = last_painted && last_format->key == format.key &&
                          last_format->transparent == format.transparent &&
                          last_painted->Width() == found->second.Width() &&
                          last_painted->Pixels() == found->second.Pixels();
      Raster finished = same_as_last ? entries.back().picture : FinishPicture(found->second, format);
      last_painted = &found->second;
      last_format = &format;
      WriteImageGif((image_dir / (std::string(format.name) + ".GIF")).string(), finished, format);
      entries.push_back({std::string(format.name), std::move(finished), format});
    }
    WriteTanks(argv[2]);
    WritePng(argv[3], ContactSheet(entries));
    // Everything else is written first so a missing picture is easy to
    // spot on the contact sheet, but the build must still fail.
    if (!missing.empty()) throw std::runtime_error("no picture painted for" + missing);
  } catch (const std::exception& e) {
    std::cerr << "vx_graphics_gen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
