// The content generators' shared picture library: what it writes must read
// back exactly (GIF through giflib, BMP through the game's decoder, PNG by
// inflating it here), colour reduction must respect the limit and the key,
// and painted colours must stay clear of a key in 16 bits.

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "gif_writer.h"
#include "key_colour.h"
#include "platform/picture_codecs.h"
#include "png_writer.h"
#include "quantise.h"
#include "raster.h"
#include "random.h"
#include "support/scratch_folder.h"

namespace vantorix::content {
namespace {

// Red follows x and green follows y across 0..255, with blue from (x + y) mod 256. This gives many
// distinct colours, for example more than 256 at 64 × 48.
Raster Gradient(int w, int h) {
  Raster r(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      r.Set(x, y, Rgb{static_cast<uint8_t>(x * 255 / (w - 1)), static_cast<uint8_t>(y * 255 / (h - 1)),
                      static_cast<uint8_t>((x + y) % 256)});
  return r;
}

struct ReadBack {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  int transparent = NO_TRANSPARENT_COLOR;
  std::vector<Rgb> palette;
};

// giflib reads the first image through the global colour map. On open failure an empty ReadBack
// returns, so the caller's width check fails.
ReadBack ReadGifFile(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  EXPECT_NE(gif, nullptr);
  ReadBack out;
  if (!gif) return out;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK);
  const SavedImage& image = gif->SavedImages[0];
  const ColorMapObject* map = gif->SColorMap;
  out.width = image.ImageDesc.Width;
  out.height = image.ImageDesc.Height;
  for (int i = 0; i < map->ColorCount; ++i) out.palette.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
  for (int i = 0; i < out.width * out.height; ++i) out.pixels.push_back(out.palette[image.RasterBits[i]]);
  GraphicsControlBlock gcb;
  // Without a graphics control block the index stays NO_TRANSPARENT_COLOR.
  if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK) out.transparent = gcb.TransparentColor;
  DGifCloseFile(gif, &error);
  return out;
}

TEST(GifWriter, WritesExactColoursAndMarksTheKeyTransparent) {
  testing::ScratchFolder folder;
  // An odd 7 × 5 size filled with the key, with a few other colours including values near both
  // ends of the range.
  Raster r(7, 5, kFuchsia);
  r.FillRect(1, 1, 3, 2, Rgb{10, 200, 30});
  r.Set(6, 4, Rgb{250, 251, 252});
  r.Set(0, 4, Rgb{1, 2, 3});
  std::string path = folder / "a.gif";
  WriteGif(path, r, kFuchsia);
  ReadBack back = ReadGifFile(path);
  ASSERT_EQ(back.width, 7);
  ASSERT_EQ(back.height, 5);
  EXPECT_EQ(back.pixels, r.Pixels());
  ASSERT_NE(back.transparent, NO_TRANSPARENT_COLOR);
  // The transparent index must point at the key's own palette entry.
  EXPECT_EQ(back.palette[static_cast<size_t>(back.transparent)], kFuchsia);
}

TEST(GifWriter, AddsAnUnusedKeyToThePaletteAndLeavesOpaquePicturesWithoutOne) {
  testing::ScratchFolder folder;
  Raster r(4, 4, Rgb{40, 50, 60});
  // The picture has no white pixels, yet the key must still get a palette entry.
  WriteGif(folder / "keyed.gif", r, kWhite);
  ReadBack keyed = ReadGifFile(folder / "keyed.gif");
  ASSERT_NE(keyed.transparent, NO_TRANSPARENT_COLOR);
  EXPECT_EQ(keyed.palette[static_cast<size_t>(keyed.transparent)], kWhite);
  WriteGif(folder / "plain.gif", r);
  EXPECT_EQ(ReadGifFile(folder / "plain.gif").transparent, NO_TRANSPARENT_COLOR);
}

TEST(GifWriter, RefusesMoreThan256Colours) {
  testing::ScratchFolder folder;
  // 17 × 16 = 272 distinct colours, because green takes the high bit of i.
  Raster r(17, 16);
  for (int i = 0; i < 17 * 16; ++i) r.Set(i % 17, i / 17, Rgb{static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 9});
  EXPECT_THROW(WriteGif(folder / "many.gif", r), std::runtime_error);
  // 256 colours plus a key that is not among them is one too many as well.
  Raster full(16, 16);
  // Exactly 256 distinct colours fit; adding an absent key would need a 257th.
  for (int i = 0; i < 256; ++i) full.Set(i % 16, i / 16, Rgb{static_cast<uint8_t>(i), 7, 7});
  EXPECT_NO_THROW(WriteGif(folder / "full.gif", full));
  EXPECT_THROW(WriteGif(folder / "full_key.gif", full, kFuchsia), std::runtime_error);
}

TEST(LimitColours, ReducesToTheLimitKeepingTheReservedColourExact) {
  Raster r = Gradient(64, 48);
  r.FillRect(0, 0, 10, 10, kFuchsia);
  ASSERT_GT(CountColours(r), 256);
  Raster before = r;
  // Fuchsia is passed as the reserved colour.
  LimitColours(r, 256, &kFuchsia);
  EXPECT_LE(CountColours(r), 256);
  double error = 0;
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) {
      bool was_key = before.Get(x, y) == kFuchsia;
      // Key pixels must stay the key, and no other pixel may turn into it.
      EXPECT_EQ(r.Get(x, y) == kFuchsia, was_key) << x << "," << y;
      Rgb a = before.Get(x, y), b = r.Get(x, y);
      // The error is summed over the three channels, so the 24 limit is for all three together.
      error += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
  // A fair palette keeps the average error per pixel small.
  EXPECT_LT(error / (r.Width() * r.Height()), 24.0);
}

TEST(LimitColours, LeavesPicturesWithinTheLimitUntouched) {
  Raster r(8, 8, Rgb{1, 2, 3});
  r.FillRect(2, 2, 3, 3, Rgb{200, 100, 50});
  Raster before = r;
  // Two colours with a limit of 2 must leave every pixel as it was.
  LimitColours(r, 2);
  EXPECT_EQ(r.Pixels(), before.Pixels());
}

TEST(KeyColour, MovesOnlyColoursThatCollapseOntoTheKey) {
  struct Case {
    Rgb key, colour;
    bool collapses;
  };
  // Each key is paired with a colour that lands on it in 16 bits and one that stays just off it.
  const std::vector<Case> cases{
      {kFuchsia, {250, 3, 249}, true},  {kFuchsia, {247, 0, 255}, false}, {kBlack, {7, 3, 7}, true},
      {kBlack, {8, 0, 0}, false},       {kWhite, {248, 252, 248}, true},  {kWhite, {255, 251, 255}, false},
      {kFlameKey, {250, 18, 241}, true}, {kFlameKey, {255, 20, 247}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.colour.r) + "," + std::to_string(c.colour.g) + "," +
                 std::to_string(c.colour.b));
    EXPECT_EQ(CollapsesOnto(c.colour, c.key), c.collapses);
    Rgb moved = AvoidKey(c.colour, c.key);
    EXPECT_FALSE(CollapsesOnto(moved, c.key));
    if (!c.collapses) {
      // A colour already clear of the key must come back unchanged.
      EXPECT_EQ(moved, c.colour);
    }
    // The nudge stays small: one 16-bit green step.
    EXPECT_LE(std::abs(moved.g - c.colour.g), 8);
  }
  // The key at both ends with a near-key pixel between them. SeparateFromKey must move only the
  // near one.
  Raster r(3, 1, kFuchsia);
  r.Set(1, 0, Rgb{252, 1, 250});
  SeparateFromKey(r, kFuchsia);
  EXPECT_EQ(r.Get(0, 0), kFuchsia);
  EXPECT_FALSE(CollapsesOnto(r.Get(1, 0), kFuchsia));
}

TEST(BmpWriter, TheGamesDecoderReadsBothDepthsWithOddWidths) {
  // These widths give different row lengths, so the writers' row padding is exercised.
  for (int width : {1, 3, 5, 8}) {
    SCOPED_TRACE(width);
    Raster r(width, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < width; ++x) r.Set(x, y, Rgb{static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 90), 200});
    for (bool eight : {false, true}) {
      Bitmap565 decoded = DecodeBmp(eight ? EncodeBmp8(r) : EncodeBmp24(r));
      ASSERT_EQ(decoded.Width, width);
      ASSERT_EQ(decoded.Height, 3);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < width; ++x) {
          Rgb c = r.Get(x, y);
          // The game's decoder yields 16-bit pixels, so each written colour is compared after the
          // same Rgb565 reduction.
          EXPECT_EQ(decoded.At(x, y), Rgb565(c.r, c.g, c.b)) << (eight ? "8-bit " : "24-bit ") << x << "," << y;
        }
    }
  }
  // 40 × 40 gives 1600 distinct colours, too many for an 8-bit palette.
  Raster many = Gradient(40, 40);
  EXPECT_THROW(EncodeBmp8(many), std::runtime_error);
}

// The PNG as a reader sees it: chunk order, colour type and the pixels
// with their alpha (255 for RGB), after checking every chunk's CRC and
// undoing the Sub filter the writer uses.
struct DecodedPng {
  std::vector<std::string> kinds;
  int colour_type = -1;
  std::vector<std::array<uint8_t, 4>> pixels;
};

DecodedPng DecodePng(const std::vector<uint8_t>& png, int width, int height) {
  DecodedPng out;
  // Reading starts past the 8-byte PNG signature.
  size_t at = 8;
  std::vector<uint8_t> idat;
  while (at + 12 <= png.size()) {
    // The chunk length is big-endian. The chunk type follows it, then the data and a 4-byte CRC.
    uint32_t length = (uint32_t{png[at]} << 24) | (uint32_t{png[at + 1]} << 16) | (uint32_t{png[at + 2]} << 8) | png[at + 3];
    std::string kind(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8);
    out.kinds.push_back(kind);
    const uint8_t* data = png.data() + at + 8;
    uint32_t stored = (uint32_t{data[length]} << 24) | (uint32_t{data[length + 1]} << 16) |
                      (uint32_t{data[length + 2]} << 8) | data[length + 3];
    // The CRC covers the type and the data, hence length + 4 bytes from at + 4.
    EXPECT_EQ(stored, static_cast<uint32_t>(crc32(0, png.data() + at + 4, length + 4))) << kind;
    // Byte 9 of IHDR is the colour type.
    if (kind == "IHDR") out.colour_type = data[9];
    if (kind == "IDAT") idat.insert(idat.end(), data, data + length);
    at += 12 + length;
  }
  // Colour type 6 carries alpha, four bytes a pixel; otherwise three.
  const size_t channels = out.colour_type == 6 ? 4 : 3;
  // Each row starts with one filter byte.
  const size_t stride = 1 + channels * static_cast<size_t>(width);
  std::vector<uint8_t> raw(stride * static_cast<size_t>(height));
  uLongf raw_size = raw.size();
  // The joined IDAT data must inflate to exactly height × stride bytes.
  EXPECT_EQ(uncompress(raw.data(), &raw_size, idat.data(), idat.size()), Z_OK);
  EXPECT_EQ(raw_size, raw.size());
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = raw.data() + y * stride;
    EXPECT_EQ(row[0], 1);  // the Sub filter
    std::array<uint8_t, 4> prev{0, 0, 0, 0};
    for (int x = 0; x < width; ++x) {
      std::array<uint8_t, 4> px{0, 0, 0, 255};
      // Sub adds the byte of the pixel to the left, wrapping at 256. prev is reset to zero at each
      // row start.
      for (size_t ch = 0; ch < channels; ++ch) px[ch] = static_cast<uint8_t>(row[1 + x * channels + ch] + prev[ch]);
      out.pixels.push_back(px);
      prev = px;
    }
  }
  return out;
}

TEST(PngWriter, ChunksCarryValidCrcsAndTheImageInflatesToTheRaster) {
  const Raster r = Gradient(9, 4);
  const DecodedPng png = DecodePng(EncodePng(r), 9, 4);
  // Exactly these three chunks, in this order.
  EXPECT_EQ(png.kinds, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  // Colour type 2 is RGB without alpha, as expected when no key is given.
  EXPECT_EQ(png.colour_type, 2);
  ASSERT_EQ(png.pixels.size(), 36u);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 9; ++x) {
      const auto& px = png.pixels[static_cast<size_t>(y * 9 + x)];
      EXPECT_EQ((Rgb{px[0], px[1], px[2]}), r.Get(x, y)) << x << "," << y;
    }
}

TEST(PngWriter, TheKeyColourBecomesTransparentAndNothingElseDoes) {
  Raster r = Gradient(9, 4);
  const Rgb key = kFuchsia;
  // Keys land at (0,0), (2,2), (4,0), (6,2) and (8,0).
  for (int x = 0; x < 9; x += 2) r.Set(x, x % 4, key);
  const DecodedPng png = DecodePng(EncodePng(r, &key), 9, 4);
  EXPECT_EQ(png.colour_type, 6);
  ASSERT_EQ(png.pixels.size(), 36u);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 9; ++x) {
      const auto& px = png.pixels[static_cast<size_t>(y * 9 + x)];
      const Rgb c = r.Get(x, y);
      if (c == key) {
        // Key pixels become zero in all four bytes, not only in alpha.
        EXPECT_EQ(px, (std::array<uint8_t, 4>{0, 0, 0, 0})) << x << "," << y;
      } else {
        EXPECT_EQ(px, (std::array<uint8_t, 4>{c.r, c.g, c.b, 255})) << x << "," << y;
      }
    }
}

TEST(Raster, PolygonsCoverThePixelsWhoseCentresLieInside) {
  Raster r(10, 10);
  // Pixel centres at x + 0.5 fall inside for x 2..5 and y 2..4, which makes 12 pixels.
  r.FillPolygon({{2, 2}, {6, 2}, {6, 5}, {2, 5}}, kWhite);
  int covered = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      bool inside = x >= 2 && x < 6 && y >= 2 && y < 5;
      EXPECT_EQ(r.Get(x, y) == kWhite, inside) << x << "," << y;
      covered += r.Get(x, y) == kWhite;
    }
  EXPECT_EQ(covered, 12);
  // Drawing beyond the edges is clipped, not a crash.
  r.FillPolygon({{-20, -20}, {30, -20}, {30, 30}}, kBlack);
  r.FillCircle(-3, 12, 5, kBlack);
  r.DrawLine(-5, -5, 15, 15, kBlack);
}

TEST(Random, SameSeedSameNumbersAndNoiseStaysInRange) {
  Rng a(42), b(42), c(43);
  std::vector<uint64_t> first, second, third;
  for (int i = 0; i < 8; ++i) {
    // Equal seeds must give equal sequences and a different seed a different one.
    first.push_back(a.Next());
    second.push_back(b.Next());
    third.push_back(c.Next());
  }
  EXPECT_EQ(first, second);
  EXPECT_NE(first, third);
  Rng d(7);
  std::set<int> seen;
  // 500 draws must all fall in [0, 6) and reach every one of the six values.
  for (int i = 0; i < 500; ++i) {
    int v = d.Below(6);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 6u);
  for (int i = 0; i < 200; ++i) {
    double n = FractalNoise(5, i * 0.37, i * 0.11, 4);
    ASSERT_GE(n, 0.0);
    ASSERT_LT(n, 1.0);
  }
  // At integer coordinates, value noise must equal the lattice value exactly.
  EXPECT_EQ(ValueNoise(9, 3.0, 4.0), LatticeValue(9, 3, 4));
}

}  // namespace
}  // namespace vantorix::content
