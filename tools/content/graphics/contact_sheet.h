#pragma once
// One page showing every image of the game at 1:1 with its name, for
// people checking the artwork (the game never reads it).

#include "image_table.h"
#include "raster.h"

#include <string>
#include <vector>

namespace vantorix::content {

struct SheetEntry {
  std::string name;
  Raster picture;
  ImageFormat format;
};

Raster ContactSheet(const std::vector<SheetEntry>& entries);

}  // namespace vantorix::content
