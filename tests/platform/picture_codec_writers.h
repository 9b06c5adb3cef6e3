#pragma once
// Writers for small test pictures: GIFs through giflib's encoder and BMPs
// assembled byte by byte, so the decoders are checked against files whose
// every pixel the test knows.

#include <gif_lib.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace vantorix::testing {

struct RgbTriple {
  uint8_t R, G, B;
};

struct GifPicture {
  int Width = 0;
  int Height = 0;
  std::vector<RgbTriple> Palette;  // 2, 4, 8 ... 256 entries
  std::vector<uint8_t> Indices;    // row by row, top row first
  bool Interlaced = false;
  int TransparentIndex = -1;       // written as a graphics control block
  int ScreenWidth = 0;             // 0: the image's size
  int ScreenHeight = 0;
  int Left = 0;
  int Top = 0;
  int BackgroundIndex = 0;
};

inline int AppendToVector(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

inline std::vector<uint8_t> EncodeGif(const GifPicture& p) {
  std::vector<uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendToVector, &error);
  if (!gif) throw std::runtime_error("EGifOpen failed");
  EGifSetGifVersion(gif, true);
  std::vector<GifColorType> colours;
  for (const RgbTriple& c : p.Palette) colours.push_back(GifColorType{c.R, c.G, c.B});
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  const int screenW = p.ScreenWidth ? p.ScreenWidth : p.Width;
  const int screenH = p.ScreenHeight ? p.ScreenHeight : p.Height;
  bool ok = EGifPutScreenDesc(gif, screenW, screenH, 8, p.BackgroundIndex, map) == GIF_OK;
  GifFreeMapObject(map);
  if (ok && p.TransparentIndex >= 0) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.TransparentColor = p.TransparentIndex;
    GifByteType extension[4];
    EGifGCBToExtension(&gcb, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
  }
  ok = ok && EGifPutImageDesc(gif, p.Left, p.Top, p.Width, p.Height, p.Interlaced, nullptr) == GIF_OK;
  // The encoder takes rows in file order, which for an interlaced picture
  // is pass by pass.
  std::vector<int> rows;
  if (p.Interlaced) {
    const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = start[pass]; y < p.Height; y += step[pass]) rows.push_back(y);
  } else {
    for (int y = 0; y < p.Height; ++y) rows.push_back(y);
  }
  for (int y : rows) {
    std::vector<GifPixelType> line(p.Indices.begin() + y * p.Width,
                                   p.Indices.begin() + (y + 1) * p.Width);
    ok = ok && EGifPutLine(gif, line.data(), p.Width) == GIF_OK;
  }
  if (EGifCloseFile(gif, &error) != GIF_OK || !ok) throw std::runtime_error("GIF encoding failed");
  return out;
}

inline void PutU16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A BITMAPINFOHEADER bitmap.  rows holds the pixel rows top row first, each
// as raw bytes without padding (palette indices for 8 bits, B,G,R for 24).
inline std::vector<uint8_t> EncodeBmp(int width, int height, int bits, bool topDown,
                                      const std::vector<RgbTriple>& palette,
                                      const std::vector<std::vector<uint8_t>>& rows,
                                      uint32_t compression = 0) {
  const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  const size_t paletteBytes = palette.size() * 4;
  const size_t dataAt = 14 + 40 + paletteBytes;
  std::vector<uint8_t> b(dataAt + stride * static_cast<size_t>(height), 0);
  b[0] = 'B';
  b[1] = 'M';
  PutU32(b, 2, static_cast<uint32_t>(b.size()));
  PutU32(b, 10, static_cast<uint32_t>(dataAt));
  PutU32(b, 14, 40);
  PutU32(b, 18, static_cast<uint32_t>(width));
  PutU32(b, 22, static_cast<uint32_t>(topDown ? -height : height));
  PutU16(b, 26, 1);
  PutU16(b, 28, static_cast<uint32_t>(bits));
  PutU32(b, 30, compression);
  PutU32(b, 46, static_cast<uint32_t>(palette.size()));
  for (size_t i = 0; i < palette.size(); ++i) {
    b[54 + 4 * i] = palette[i].B;
    b[54 + 4 * i + 1] = palette[i].G;
    b[54 + 4 * i + 2] = palette[i].R;
  }
  for (int y = 0; y < height; ++y) {
    const int fileRow = topDown ? y : height - 1 - y;
    const std::vector<uint8_t>& row = rows[static_cast<size_t>(y)];
    std::copy(row.begin(), row.end(), b.begin() + static_cast<std::ptrdiff_t>(dataAt + stride * fileRow));
  }
  return b;
}

}  // namespace vantorix::testing
