/*
 * Lays count equal patterns into a grid with the given number of columns, calling paint once per
 * pattern with that pattern's top-left corner.
 */
#include "sheet.h"

namespace vantorix::content {

Raster MakeSheet(int w, int h, int count, int columns, Rgb background,
                 const std::function<void(Raster&, int, int, int)>& paint) {
  // Rows are rounded up: 30 patterns in 6 columns give 5 rows, and 31 would give 6.
  int rows = (count + columns - 1) / columns;
  Raster sheet(w * columns, h * rows, background);
  for (int i = 0; i < count; ++i) paint(sheet, (i % columns) * w, (i / columns) * h, i);
  return sheet;
}

}  // namespace vantorix::content
