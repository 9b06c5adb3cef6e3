/*
 * Turns stored picture files into Rasters. ReadGif decodes through giflib and keeps only the first
 * frame. It maps each palette index to its colour and reports the transparent index's colour as
 * the key. ReadBmp parses uncompressed BMPs by hand, and every header and pixel read goes through
 * Le, which throws when a read would run past the file's end.
 */
#include "picture_files.h"

#include <gif_lib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vantorix::content {

namespace {

// Lets unique_ptr close the giflib handle on every exit, including the throws after opening.
struct GifCloser {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian: the loop starts at the highest byte. For example, bytes 36 00 04 00 give
// 0x00040036.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  if (at + bytes > b.size()) throw std::runtime_error("BMP shorter than its header says");
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

}  // namespace

GifPicture ReadGif(const std::string& path) {
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path.c_str(), &error));
  if (!gif) throw std::runtime_error("cannot open GIF " + path);
  if (DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1) throw std::runtime_error("cannot read GIF " + path);
  const SavedImage& frame = gif->SavedImages[0];
  // A frame's own palette takes precedence over the global one.
  const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
  if (!map) throw std::runtime_error("GIF without palette " + path);
  GraphicsControlBlock control{};
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  // The result is ignored. Without a graphics control block, TransparentColor stays
  // NO_TRANSPARENT_COLOR and key stays empty.
  DGifSavedExtensionToGCB(gif.get(), 0, &control);

  // The canvas is the logical screen. The frame is placed at its Left/Top offset, and uncovered
  // pixels keep Raster's initial value.
  GifPicture out{Raster(gif->SWidth, gif->SHeight), std::nullopt};
  auto colour = [&](int index) {
    if (index >= map->ColorCount) throw std::runtime_error("GIF index outside its palette " + path);
    const GifColorType& c = map->Colors[index];
    return Rgb{c.Red, c.Green, c.Blue};
  };
  if (control.TransparentColor != NO_TRANSPARENT_COLOR) out.key = colour(control.TransparentColor);
  const GifImageDesc& d = frame.ImageDesc;
  for (int y = 0; y < d.Height; ++y)
    for (int x = 0; x < d.Width; ++x) out.picture.Set(d.Left + x, d.Top + y, colour(frame.RasterBits[y * d.Width + x]));
  return out;
}

Raster ReadBmp(const std::string& path) {
  const std::vector<uint8_t> b = ReadAll(path);
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') throw std::runtime_error("not a BMP: " + path);
  // data is the offset of the pixel rows. header is the DIB header size, and the palette follows
  // the 14-byte file header plus that header.
  const uint32_t data = Le(b, 10, 4), header = Le(b, 14, 4);
  const int width = static_cast<int>(Le(b, 18, 4));
  // Read as signed: a negative height marks a top-down file.
  const int raw_height = static_cast<int32_t>(Le(b, 22, 4));
  const int bits = static_cast<int>(Le(b, 28, 2));
  // The compression field must be 0.
  if (Le(b, 30, 4) != 0 || (bits != 8 && bits != 24)) throw std::runtime_error("unsupported BMP " + path);
  const int height = std::abs(raw_height);
  // Rows are padded to 4 bytes. For example, width 10 at 24 bits is 30 bytes, so the stride is 32.
  const size_t stride = (static_cast<size_t>(width) * bits / 8 + 3) & ~size_t{3};
  const size_t palette = 14 + header;
  Raster out(width, height);
  for (int row = 0; row < height; ++row) {
    // A positive height stores the bottom row first.
    const int y = raw_height > 0 ? height - 1 - row : row;
    const size_t line = data + row * stride;
    for (int x = 0; x < width; ++x) {
      // Palette entries take 4 bytes each. Colours are stored blue, green, red, so at + 2 is red.
      size_t at = bits == 24 ? line + x * 3u : palette + 4u * Le(b, line + x, 1);
      out.Set(x, y, Rgb{static_cast<uint8_t>(Le(b, at + 2, 1)), static_cast<uint8_t>(Le(b, at + 1, 1)),
                        static_cast<uint8_t>(Le(b, at, 1))});
    }
  }
  return out;
}

}  // namespace vantorix::content
