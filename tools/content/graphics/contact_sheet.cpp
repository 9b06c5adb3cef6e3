/*
 * Lays every entry out at 1:1 on a page 2200 pixels wide, in shelves filled left to right with the
 * tallest boxes first, then paints the title, each name and each picture. A box is as wide as the
 * wider of its picture and its scale-2 name, and as tall as the picture plus a 16-pixel label
 * strip.
 */
#include "contact_sheet.h"

#include "pixel_font.h"

#include <algorithm>
#include <numeric>

namespace vantorix::content {

namespace {

constexpr int kPageWidth = 2200;
constexpr int kMargin = 12;
constexpr int kLabelHeight = 16;
constexpr Rgb kPaper{52, 56, 62};

struct Placed {
  size_t entry;
  int x, y;
};

int BoxWidth(const SheetEntry& e) { return std::max(e.picture.Width(), PixelTextWidth(e.name, 2)); }
int BoxHeight(const SheetEntry& e) { return e.picture.Height() + kLabelHeight; }

}  // namespace

Raster ContactSheet(const std::vector<SheetEntry>& entries) {
  // Shelves of pictures, tallest first, so the page stays compact.
  std::vector<size_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return BoxHeight(entries[a]) > BoxHeight(entries[b]); });
  std::vector<Placed> placed;
  int x = kMargin, y = kMargin + 40, shelf = 0;
  for (size_t i : order) {
    int w = BoxWidth(entries[i]);
    // Start a new shelf when the box would cross the right margin, but not for the first box on a
    // shelf, so an over-wide box still gets a shelf and Set clips it.
    if (x + w + kMargin > kPageWidth && x > kMargin) {
      x = kMargin;
      y += shelf + kMargin;
      shelf = 0;
    }
    placed.push_back({i, x, y});
    x += w + kMargin;
    shelf = std::max(shelf, BoxHeight(entries[i]));
  }
  // With no entries the page is 64 pixels high: 52 for the title, no shelf and one margin.
  Raster page(kPageWidth, y + shelf + kMargin, kPaper);
  const Rgb title_shadow{20, 22, 26};
  DrawPixelText(page, "VANTORIX GRAPHICS - ALL 92 IMAGES AT 1:1", kMargin, kMargin, 4, Rgb{236, 226, 170}, &title_shadow);
  for (const Placed& p : placed) {
    const SheetEntry& e = entries[p.entry];
    DrawPixelText(page, e.name, p.x, p.y + 2, 2, Rgb{230, 232, 236});
    int top = p.y + kLabelHeight;
    for (int yy = 0; yy < e.picture.Height(); ++yy)
      for (int xx = 0; xx < e.picture.Width(); ++xx) {
        Rgb c = e.picture.Get(xx, yy);
        if (e.format.transparent && c == e.format.key) {
          // A checkerboard marks the see-through key colour.
          c = ((xx / 4 + yy / 4) % 2) ? Rgb{92, 96, 102} : Rgb{72, 76, 82};
        }
        page.Set(p.x + xx, top + yy, c);
      }
  }
  return page;
}

}  // namespace vantorix::content
