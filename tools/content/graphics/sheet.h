#pragma once
// Animation sheets: patterns laid out row by row, as the game cuts them.

#include "raster.h"

#include <functional>

namespace vantorix::content {

// A sheet of `count` patterns of w x h in `columns` columns, filled with
// background; paint(sheet, left, top, index) draws each pattern.
Raster MakeSheet(int w, int h, int count, int columns, Rgb background,
                 const std::function<void(Raster&, int, int, int)>& paint);

}  // namespace vantorix::content
