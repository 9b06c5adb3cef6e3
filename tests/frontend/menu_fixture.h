#pragma once
// A headless window showing the main menu, with pictures whose every
// pattern and glyph has a colour of its own, so a test can read back from
// the surface what the menu drew and where.

#include <gtest/gtest.h>

#include <string>

#include "platform/image_catalogue.h"
#include "resources/bitmap_font.h"
#include "resources/form_harness.h"

namespace vantorix::testing {

inline constexpr uint16_t kMenuBackground = 0x0841;
inline constexpr uint16_t kStartColour = 0x7BEF;
inline constexpr uint16_t kMarkerColour = 0xF81F;
// Page-button pattern p of image i is this colour.
inline uint16_t PatternColour(int image, int pattern) {
  return static_cast<uint16_t>(0x4000 + image * 64 + pattern);
}
inline uint16_t SmallCellColour(int cell) { return static_cast<uint16_t>(0x2000 + cell); }
inline uint16_t LargeCellColour(int cell) { return static_cast<uint16_t>(0x3000 + cell); }

inline Bitmap565 SolidPicture(int width, int height, uint16_t colour) {
  Bitmap565 picture(width, height);
  picture.Fill(colour);
  return picture;
}

// A font picture: one row of cells, each filled with its own colour.
inline Bitmap565 CellFont(int cell_width, int cell_height, uint16_t (*colour)(int)) {
  Bitmap565 picture(cell_width * kGlyphCount, cell_height);
  for (int y = 0; y < cell_height; ++y)
    for (int x = 0; x < picture.Width; ++x) picture.Row(y)[x] = colour(x / cell_width);
  return picture;
}

// Thirty 90x90 patterns in one row.
inline Bitmap565 PagePatterns(int image) {
  Bitmap565 picture(90 * 30, 90);
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < picture.Width; ++x) picture.Row(y)[x] = PatternColour(image, x / 90);
  return picture;
}

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    h.Program.Write("LEVELS/ARENA.LEV", "level");
    h.Program.Write("CANYON.LEV", "level");
    Form().LoadVariables();
    Form().Screen = scMenu;
    Form().IntroState = isDone;
    // No playlist: asking for the menu song does nothing audible.
    Form().MusicPlaying = true;
    ImageList& images = Form().ImageList;
    images.SetPicture(images.IndexOf("font"), CellFont(5, 6, SmallCellColour));
    images.SetPicture(kImgFontX2, CellFont(10, 12, LargeCellColour));
    images.SetPicture(kImgNewMenu, SolidPicture(640, 480, kMenuBackground));
    images.SetPicture(kImgMenuStart, SolidPicture(109, 100, kStartColour));
    images.SetPicture(kImgColi3, SolidPicture(20, 4, kMarkerColour));
    for (int image : {kImgMenuSingle, kImgMenuMulti, kImgMenuOptions})
      images.SetPicture(image, PagePatterns(image));
  }

  TForm1& Form() { return *h.Form; }
  void Frames(int count, int move_count = 1) {
    for (int i = 0; i < count; ++i) Form().MenuFrame(move_count);
  }
  void MoveTo(int x, int y) { Form().OnMouseMove(x, y); }
  void Press(MouseButton button = MouseButton::Left, int x = 600, int y = 20) {
    Form().OnMouseDown(button, x, y);
    Form().OnMouseUp(button, x, y);
  }
  uint16_t At(int x, int y) { return h.Surface().At(x, y); }

  // Reads back text drawn with a cell font whose top-left corner was given
  // to DrawText: one character per cell until a pixel is no glyph.
  std::string ReadText(int x, int y, int cell_width, uint16_t first_colour) {
    std::string text;
    for (int cx = x + cell_width; cx < h.Surface().Width; cx += cell_width) {
      const int cell = At(cx, y) - first_colour;
      if (cell < 0 || cell >= kGlyphCount) break;
      text += kGlyphOrder[cell];
    }
    return text;
  }
  std::string SmallText(int x, int y) { return ReadText(x, y, 5, SmallCellColour(0)); }
  std::string LargeText(int x, int y) { return ReadText(x, y, 10, LargeCellColour(0)); }
  std::string StatusLine() { return SmallText(216, 90); }

  FormHarness h;
};

}  // namespace vantorix::testing
