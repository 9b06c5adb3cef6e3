#pragma once
// A 16-bit RGB565 picture: the back surface the game draws on, and every
// picture of the image list.  Pixels are stored row by row, no padding.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantorix {

constexpr uint16_t Rgb565(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

struct Bitmap565 {
  int Width = 0;
  int Height = 0;
  std::vector<uint16_t> Pixels;

  Bitmap565() = default;
  Bitmap565(int width, int height, uint16_t fill = 0)
      : Width(width), Height(height), Pixels(static_cast<size_t>(width) * height, fill) {}

  bool Empty() const { return Width <= 0 || Height <= 0; }
  uint16_t* Row(int y) { return Pixels.data() + static_cast<size_t>(y) * Width; }
  const uint16_t* Row(int y) const { return Pixels.data() + static_cast<size_t>(y) * Width; }
  uint16_t At(int x, int y) const { return Row(y)[x]; }
  void Fill(uint16_t colour) { Pixels.assign(Pixels.size(), colour); }
  void Resize(int width, int height) {
    Width = width;
    Height = height;
    Pixels.assign(static_cast<size_t>(width) * height, 0);
  }
};

}  // namespace vantorix
