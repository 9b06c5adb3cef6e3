#include "platform/picture_codecs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/picture_codec_writers.h"
#include "support/scratch_folder.h"

namespace vantorix {
namespace {

using testing::EncodeBmp;
using testing::EncodeGif;
using testing::GifPicture;
using testing::RgbTriple;

const std::vector<RgbTriple> kFourColours = {
    {255, 0, 255}, {10, 200, 30}, {250, 250, 250}, {0, 0, 128}};

uint16_t ToPixel(const RgbTriple& c) { return Rgb565(c.R, c.G, c.B); }

// A picture whose index at (x, y) differs between neighbours, so a row or
// column out of place shows.
GifPicture PatternedGif(int width, int height) {
  GifPicture p;
  p.Width = width;
  p.Height = height;
  p.Palette = kFourColours;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.Indices.push_back(static_cast<uint8_t>((x + 3 * y) % 4));
  return p;
}

void ExpectPixelsFromIndices(const Bitmap565& picture, const GifPicture& p) {
  ASSERT_EQ(picture.Width, p.Width);
  ASSERT_EQ(picture.Height, p.Height);
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x)
      ASSERT_EQ(picture.At(x, y), ToPixel(p.Palette[p.Indices[y * p.Width + x]]))
          << "at " << x << "," << y;
}

TEST(GifDecoding, ReadsEveryPixelThroughThePalette) {
  GifPicture p = PatternedGif(7, 5);
  ExpectPixelsFromIndices(DecodeGif(EncodeGif(p)), p);
}

TEST(GifDecoding, InterlacedRowsLandInTheirPlaces) {
  // Eleven rows reach all four interlace passes, with a partial last group.
  GifPicture p = PatternedGif(5, 11);
  p.Interlaced = true;
  ExpectPixelsFromIndices(DecodeGif(EncodeGif(p)), p);
}

TEST(GifDecoding, TransparencyIndexKeepsItsPaletteColour) {
  // Image items bring their own key colour, so the GIF's transparent index
  // must come out as the colour the palette gives it.
  GifPicture p = PatternedGif(4, 4);
  p.TransparentIndex = 0;
  Bitmap565 picture = DecodeGif(EncodeGif(p));
  ExpectPixelsFromIndices(picture, p);
  EXPECT_EQ(picture.At(0, 0), Rgb565(255, 0, 255));
}

TEST(GifDecoding, ImageSmallerThanScreenSitsOnBackground) {
  GifPicture p = PatternedGif(2, 2);
  p.ScreenWidth = 5;
  p.ScreenHeight = 4;
  p.Left = 2;
  p.Top = 1;
  p.BackgroundIndex = 3;
  Bitmap565 picture = DecodeGif(EncodeGif(p));
  ASSERT_EQ(picture.Width, 5);
  ASSERT_EQ(picture.Height, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const bool inside = x >= 2 && x < 4 && y >= 1 && y < 3;
      const uint16_t expected =
          inside ? ToPixel(p.Palette[p.Indices[(y - 1) * 2 + (x - 2)]]) : ToPixel(kFourColours[3]);
      EXPECT_EQ(picture.At(x, y), expected) << "at " << x << "," << y;
    }
}

TEST(BmpDecoding, EightBitBottomUpWithShortPalette) {
  // Width 3 gives one byte of row padding; the palette has 3 entries only.
  const std::vector<RgbTriple> palette = {{1, 2, 3}, {255, 255, 255}, {200, 16, 8}};
  const std::vector<std::vector<uint8_t>> rows = {{0, 1, 2}, {2, 2, 0}};
  Bitmap565 picture = DecodeBmp(EncodeBmp(3, 2, 8, false, palette, rows));
  ASSERT_EQ(picture.Width, 3);
  ASSERT_EQ(picture.Height, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(picture.At(x, y), ToPixel(palette[rows[y][x]])) << "at " << x << "," << y;
}

TEST(BmpDecoding, TwentyFourBitBothRowOrders) {
  // Rows given top first as B,G,R; width 2 needs two bytes of padding.
  const std::vector<std::vector<uint8_t>> rows = {
      {0, 0, 255, 0, 255, 0}, {255, 0, 0, 40, 80, 120}, {255, 255, 255, 0, 0, 0}};
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
    Bitmap565 picture = DecodeBmp(EncodeBmp(2, 3, 24, topDown, {}, rows));
    ASSERT_EQ(picture.Width, 2);
    ASSERT_EQ(picture.Height, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 2; ++x) {
        const uint8_t* bgr = &rows[y][3 * x];
        EXPECT_EQ(picture.At(x, y), Rgb565(bgr[2], bgr[1], bgr[0])) << "at " << x << "," << y;
      }
  }
}

TEST(BmpDecoding, LastRowMayLackItsPadding) {
  // Width 3 at 24 bits: 9 pixel bytes and 3 of padding a row.  Bottom-up,
  // so the file's last row is the picture's top row.  (One byte less is in
  // the damaged files below.)
  const std::vector<std::vector<uint8_t>> rows = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {9, 8, 7, 6, 5, 4, 3, 2, 1}};
  std::vector<uint8_t> bytes = EncodeBmp(3, 2, 24, false, {}, rows);
  bytes.resize(bytes.size() - 3);
  const Bitmap565 picture = DecodeBmp(bytes);
  ASSERT_EQ(picture.Width, 3);
  EXPECT_EQ(picture.At(2, 0), Rgb565(9, 8, 7));
}

TEST(PictureFiles, LoadsGifAndBmpByTheirContent) {
  testing::ScratchFolder folder;
  GifPicture gif = PatternedGif(3, 3);
  const std::vector<uint8_t> gifBytes = EncodeGif(gif);
  // The names deliberately carry the other format's extension.
  const std::string gifPath =
      folder.Write("picture.bmp", std::string(gifBytes.begin(), gifBytes.end()));
  ExpectPixelsFromIndices(LoadPictureFile(gifPath), gif);

  const std::vector<uint8_t> bmpBytes = EncodeBmp(1, 1, 24, false, {}, {{10, 20, 30}});
  const std::string bmpPath =
      folder.Write("picture.gif", std::string(bmpBytes.begin(), bmpBytes.end()));
  Bitmap565 bmp = LoadPictureFile(bmpPath);
  ASSERT_EQ(bmp.Width, 1);
  EXPECT_EQ(bmp.At(0, 0), Rgb565(30, 20, 10));
}

// ---- damaged and unsupported files ------------------------------------------

std::vector<uint8_t> SmallGif() { return EncodeGif(PatternedGif(6, 6)); }

std::vector<uint8_t> SmallBmp() {
  return EncodeBmp(4, 4, 24, false, {}, std::vector<std::vector<uint8_t>>(4, std::vector<uint8_t>(12, 7)));
}

// Offset of the image descriptor in SmallGif(): header, screen descriptor,
// a 4-colour table and the graphics-control-free stream.
size_t ImageDescriptorAt(const std::vector<uint8_t>& gif) {
  for (size_t i = 13 + 3 * 4; i < gif.size(); ++i)
    if (gif[i] == 0x2C) return i;
  return 0;
}

// A GIF's frame placed on another logical screen, written over the
// encoder's fields: the encoder refuses frames that leave the screen.
std::vector<uint8_t> OnScreen(std::vector<uint8_t> gif, int screenW, int screenH, int left, int top) {
  const size_t at = ImageDescriptorAt(gif);
  testing::PutU16(gif, 6, static_cast<uint32_t>(screenW));
  testing::PutU16(gif, 8, static_cast<uint32_t>(screenH));
  testing::PutU16(gif, at + 1, static_cast<uint32_t>(left));
  testing::PutU16(gif, at + 3, static_cast<uint32_t>(top));
  return gif;
}

// The screen around a frame costs the file nothing; a huge one gives the
// frame alone, clipped to the screen, and never a picture of the screen's
// size.
TEST(GifDecoding, HugeScreenAroundAFrameGivesTheFrameClippedToTheScreen) {
  const GifPicture p = PatternedGif(3, 2);
  struct Case {
    const char* What;
    int ScreenW, ScreenH, Left, Top;
    int Width, Height;  // of the picture: the visible part of the frame
  };
  const Case cases[] = {
      {"frame at the origin", 16384, 2048, 0, 0, 3, 2},
      {"frame inside", 16384, 2048, 100, 50, 3, 2},
      {"frame over the right edge", 4000, 4000, 3998, 10, 2, 2},
      {"frame over the bottom-right corner", 4000, 4000, 3999, 3999, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const Bitmap565 picture = DecodeGif(OnScreen(EncodeGif(p), c.ScreenW, c.ScreenH, c.Left, c.Top));
    ASSERT_EQ(picture.Width, c.Width);
    ASSERT_EQ(picture.Height, c.Height);
    for (int y = 0; y < c.Height; ++y)
      for (int x = 0; x < c.Width; ++x)
        EXPECT_EQ(picture.At(x, y), ToPixel(p.Palette[p.Indices[y * p.Width + x]])) << "at " << x << "," << y;
  }
}

TEST(GifDecoding, ScreenMarginUpToTheLimitIsKept) {
  // One 640-pixel row at the bottom of a screen whose other rows are the
  // margin: exactly the limit, then one row more.
  static_assert(kMaxGifScreenMargin % 640 == 0);
  const int marginRows = static_cast<int>(kMaxGifScreenMargin / 640);
  const GifPicture p = PatternedGif(640, 1);
  const uint16_t background = ToPixel(kFourColours[0]);

  const Bitmap565 kept = DecodeGif(OnScreen(EncodeGif(p), 640, marginRows + 1, 0, marginRows));
  ASSERT_EQ(kept.Width, 640);
  ASSERT_EQ(kept.Height, marginRows + 1);
  EXPECT_EQ(kept.At(5, 0), background);
  EXPECT_EQ(kept.At(5, marginRows - 1), background);
  for (int x = 0; x < 640; ++x) ASSERT_EQ(kept.At(x, marginRows), ToPixel(p.Palette[p.Indices[x]])) << x;

  const Bitmap565 frame = DecodeGif(OnScreen(EncodeGif(p), 640, marginRows + 2, 0, marginRows + 1));
  ExpectPixelsFromIndices(frame, p);
}

TEST(GifDecoding, NoBytesAtAllIsADamagedPicture) {
  EXPECT_THROW(DecodeGif({}), GameError);
  EXPECT_THROW(DecodeGif({'G', 'I', 'F'}), GameError);
}

struct DamagedCase {
  const char* What;
  std::function<std::vector<uint8_t>()> Bytes;
  friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.What; }
};

class DamagedPicture : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedPicture, ThrowsGameError) {
  const std::vector<uint8_t> bytes = GetParam().Bytes();
  testing::ScratchFolder folder;
  const std::string path = folder.Write("damaged", std::string(bytes.begin(), bytes.end()));
  EXPECT_THROW(LoadPictureFile(path), GameError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPicture,
    ::testing::Values(
        DamagedCase{"empty file", [] { return std::vector<uint8_t>{}; }},
        DamagedCase{"neither format", [] { return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}; }},
        DamagedCase{"GIF header only", [] { return std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a'}; }},
        DamagedCase{"GIF cut in its pixel data",
                    [] {
                      auto b = SmallGif();
                      b.resize(ImageDescriptorAt(b) + 12);
                      return b;
                    }},
        DamagedCase{"GIF without an image",
                    [] {
                      auto b = SmallGif();
                      b.resize(ImageDescriptorAt(b));
                      b.push_back(0x3B);
                      return b;
                    }},
        DamagedCase{"GIF declaring 65535 x 65535",
                    [] {
                      auto b = SmallGif();
                      const size_t at = ImageDescriptorAt(b);
                      for (size_t i : {size_t{6}, size_t{7}, size_t{8}, size_t{9}, at + 5, at + 6,
                                       at + 7, at + 8})
                        b[i] = 0xFF;
                      return b;
                    }},
        DamagedCase{"GIF frame wholly outside a huge screen",
                    [] { return OnScreen(SmallGif(), 16384, 2048, 16384, 0); }},
        DamagedCase{"BMP header only",
                    [] {
                      auto b = SmallBmp();
                      b.resize(20);
                      return b;
                    }},
        DamagedCase{"BMP cut in its pixel data",
                    [] {
                      auto b = SmallBmp();
                      b.resize(b.size() - 13);
                      return b;
                    }},
        DamagedCase{"BMP cut by one byte of its last row",
                    [] {
                      // Width 3 at 24 bits: 9 pixel bytes and 3 of padding a
                      // row; the padding may go, no pixel byte may.
                      auto b = EncodeBmp(3, 2, 24, false, {},
                                         std::vector<std::vector<uint8_t>>(2, std::vector<uint8_t>(9, 7)));
                      b.resize(b.size() - 4);
                      return b;
                    }},
        DamagedCase{"BMP declaring 100000 x 100000",
                    [] {
                      auto b = SmallBmp();
                      testing::PutU32(b, 18, 100000);
                      testing::PutU32(b, 22, 100000);
                      return b;
                    }},
        DamagedCase{"BMP declaring zero width",
                    [] {
                      auto b = SmallBmp();
                      testing::PutU32(b, 18, 0);
                      return b;
                    }},
        DamagedCase{"BMP with pixel data offset past the end",
                    [] {
                      auto b = SmallBmp();
                      testing::PutU32(b, 10, 0xFFFFFFF0u);
                      return b;
                    }},
        DamagedCase{"BMP with unknown header size",
                    [] {
                      auto b = SmallBmp();
                      testing::PutU32(b, 14, 7);
                      return b;
                    }},
        DamagedCase{"BMP run-length compressed",
                    [] {
                      return EncodeBmp(2, 2, 8, false, {{0, 0, 0}}, {{0, 0}, {0, 0}}, 1);
                    }},
        DamagedCase{"BMP with 4 bits per pixel",
                    [] {
                      auto b = SmallBmp();
                      testing::PutU16(b, 28, 4);
                      return b;
                    }}),
    [](const ::testing::TestParamInfo<DamagedCase>& param) {
      std::string name;
      for (const char* c = param.param.What; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST(PictureFiles, MissingFileThrowsNamingIt) {
  try {
    LoadPictureFile("/nonexistent-folder/ball.gif");
    FAIL() << "no error";
  } catch (const GameError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/ball.gif"), std::string::npos);
  }
}

}  // namespace
}  // namespace vantorix
