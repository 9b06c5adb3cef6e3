// Bitmap text: glyph cells, font choice and where each character lands.

#include "resources/bitmap_font.h"

#include <gtest/gtest.h>

#include "resources/form_harness.h"

namespace vantorix {
namespace {

using testing::FormHarness;

// A colour per cell that is never the black key.
uint16_t CellColour(int cell) { return static_cast<uint16_t>(0x1000 + cell); }

// A font picture of `cells` cells, 10 to a row, each filled with its own
// colour except a key-coloured pixel in its bottom-right corner.
Bitmap565 FontPicture(int cell_width, int cell_height, int cells) {
  const int rows = (cells + 9) / 10;
  Bitmap565 picture(cell_width * 10, cell_height * rows, 0);
  for (int cell = 0; cell < cells; ++cell) {
    const int left = (cell % 10) * cell_width;
    const int top = (cell / 10) * cell_height;
    for (int y = 0; y < cell_height; ++y)
      for (int x = 0; x < cell_width; ++x)
        picture.Row(top + y)[left + x] =
            (x == cell_width - 1 && y == cell_height - 1) ? 0 : CellColour(cell);
  }
  return picture;
}

TEST(GlyphCell, FollowsTheGlyphOrder) {
  const struct {
    char ch;
    int cell;
  } cases[] = {
      {'A', 0},  {'Z', 25}, {'a', 0},  {'t', 19}, {'z', 25}, {'"', 26}, {' ', 29},  {'0', 31},   {'9', 40},
      {'<', 41}, {'=', 43}, {'-', 46}, {'!', 48}, {'\\', 51}, {'/', 52}, {'.', 58},   {'#', 61},
      {'\xC5', 62}, {'\xD6', 63}, {'\xC4', 64}, {'?', 65}, {'*', 66},
      // Outside the order: the stand-in cell.
      {',', 30}, {':', 30}, {'\xE5', 30}, {'\xF6', 30}, {'@', 30}, {'\0', 30},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GlyphCell(c.ch), c.cell) << "character code " << (c.ch & 0xFF);
  }
}

TEST(FontImageIndex, MapsFontNumbersToTheirImages) {
  EXPECT_EQ(FontImageIndex(0), kImgFont);
  EXPECT_EQ(FontImageIndex(1), kImgFontRed);
  EXPECT_EQ(FontImageIndex(2), kImgFontBlue);
  EXPECT_EQ(FontImageIndex(3), kImgFontX2);
  EXPECT_EQ(FontImageIndex(7), kImgFont);
  EXPECT_EQ(FontImageIndex(255), kImgFont);
}

class DrawTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Form->ImageList.SetPicture(kImgFont, FontPicture(5, 6, 67));
    h.Form->ImageList.SetPicture(kImgFontRed, FontPicture(5, 6, 67));
    h.Form->ImageList.SetPicture(kImgFontX2, FontPicture(10, 12, 67));
  }
  uint16_t At(int x, int y) { return h.Surface().At(x, y); }

  FormHarness h;
};

TEST_F(DrawTextTest, LargeFontLeavesOneCellBeforeTheFirstCharacter) {
  h.Form->DrawText(3, "EXIT", 100, 60);
  EXPECT_EQ(At(110, 60), CellColour(GlyphCell('E')));
  EXPECT_EQ(At(120, 60), CellColour(GlyphCell('X')));
  EXPECT_EQ(At(130, 60), CellColour(GlyphCell('I')));
  EXPECT_EQ(At(140, 60), CellColour(GlyphCell('T')));
  EXPECT_EQ(At(148, 71), CellColour(GlyphCell('T')));
  // Nothing before the margin, after the last cell, or above the top edge.
  EXPECT_EQ(At(109, 60), 0);
  EXPECT_EQ(At(150, 60), 0);
  EXPECT_EQ(At(110, 59), 0);
  EXPECT_EQ(At(110, 72), 0);
}

TEST_F(DrawTextTest, VerticalLineStartsANewLineOneRowLower) {
  h.Form->DrawText(0, "A|B", 0, 20);
  EXPECT_EQ(At(5, 20), CellColour(GlyphCell('A')));
  EXPECT_EQ(At(5, 27), CellColour(GlyphCell('B')));
  EXPECT_EQ(At(5, 26), 0);   // the gap row between lines
  EXPECT_EQ(At(10, 20), 0);  // the bar itself draws nothing
}

TEST_F(DrawTextTest, UnknownCharactersDrawTheStandInCellAndAdvance) {
  h.Form->DrawText(0, "A,B", 0, 0);
  EXPECT_EQ(At(10, 0), CellColour(30));
  EXPECT_EQ(At(15, 0), CellColour(GlyphCell('B')));
}

TEST_F(DrawTextTest, LineBreaksWrapAtSixteenBits) {
  h.Form->DrawText(3, "|A", 0, 65530);
  EXPECT_EQ(At(10, 7), CellColour(GlyphCell('A')));
}

TEST_F(DrawTextTest, KeyColourPixelsOfTheGlyphLeaveTheSurfaceAlone) {
  h.Surface().Fill(0x7777);
  h.Form->DrawText(1, "A", 0, 0);
  EXPECT_EQ(At(5, 0), CellColour(0));
  EXPECT_EQ(At(9, 5), 0x7777);  // the cell's corner pixel is the key
}

TEST_F(DrawTextTest, SameSurfaceForEquivalentCalls) {
  const auto render = [&](uint8_t font, const std::string& text) {
    h.Surface().Fill(0);
    h.Form->DrawText(font, text, 3, 4);
    return h.Surface().Pixels;
  };
  EXPECT_EQ(render(0, "exit now"), render(0, "EXIT NOW"));
  EXPECT_EQ(render(7, "HELLO"), render(0, "HELLO"));
  EXPECT_NE(render(3, "HELLO"), render(0, "HELLO"));
  const auto blank = std::vector<uint16_t>(h.Surface().Pixels.size(), 0);
  EXPECT_EQ(render(0, ""), blank);
  EXPECT_EQ(render(2, "HELLO"), blank);  // the blue font was never loaded
}

TEST_F(DrawTextTest, CellsThePictureLacksDrawNothingButStillAdvance) {
  h.Form->ImageList.SetPicture(kImgFont, FontPicture(5, 6, 40));
  h.Form->DrawText(0, "*B", 0, 0);
  EXPECT_EQ(At(5, 0), 0);
  EXPECT_EQ(At(10, 0), CellColour(GlyphCell('B')));
}

}  // namespace
}  // namespace vantorix
