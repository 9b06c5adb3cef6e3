/*
 * Serialises a Raster as an uncompressed BMP, either 24-bit BGR or 8-bit with a palette of the
 * picture's exact colours. Both encoders use Headers for the 54-byte file and info headers and
 * RowBytes for the four-byte row padding. They write rows from the bottom of the picture up, which
 * matches the positive height stored in the header.
 */
#include "bmp_writer.h"

#include "file_bytes.h"
#include "quantise.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace vantorix::content {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// File header and BITMAPINFOHEADER for a bottom-up picture.
std::vector<uint8_t> Headers(const Raster& picture, int bits, uint32_t palette_entries, uint32_t row_bytes) {
  // Pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
  // palette entry. For 8-bit with 256 colours that offset is 1078.
  uint32_t offset = 14 + 40 + palette_entries * 4;
  uint32_t image_bytes = row_bytes * static_cast<uint32_t>(picture.Height());
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + image_bytes);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(picture.Width()));
  Put32(out, static_cast<uint32_t>(picture.Height()));
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bits));
  Put32(out, 0);  // BI_RGB
  Put32(out, image_bytes);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, palette_entries);
  // Zero important colours means every palette entry counts.
  Put32(out, 0);
  return out;
}

uint32_t RowBytes(int width, int bytes_per_pixel) {
  // Rounds up to a multiple of four: width 5 at 3 bytes per pixel needs 15 bytes, which is padded
  // to 16.
  return (static_cast<uint32_t>(width) * static_cast<uint32_t>(bytes_per_pixel) + 3u) & ~3u;
}

}  // namespace

std::vector<uint8_t> EncodeBmp24(const Raster& picture) {
  uint32_t row_bytes = RowBytes(picture.Width(), 3);
  std::vector<uint8_t> out = Headers(picture, 24, 0, row_bytes);
  for (int y = picture.Height() - 1; y >= 0; --y) {
    size_t start = out.size();
    for (int x = 0; x < picture.Width(); ++x) {
      Rgb c = picture.Get(x, y);
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
    }
    // Appends zero bytes until the row reaches row_bytes.
    out.resize(start + row_bytes, 0);
  }
  return out;
}

std::vector<uint8_t> EncodeBmp8(const Raster& picture) {
  // The colours come sorted by 0xRRGGBB, so each colour's palette index is its rank in that order.
  std::vector<Rgb> colours = DistinctColours(picture);
  if (colours.size() > 256) {
    throw std::runtime_error("8-bit BMP needs at most 256 colours, picture has " + std::to_string(colours.size()));
  }
  std::map<uint32_t, uint8_t> index;
  // Maps each packed colour to its palette slot. Every pixel's colour has an entry, because the
  // palette was built from the same picture.
  for (size_t i = 0; i < colours.size(); ++i) index[PackRgb(colours[i])] = static_cast<uint8_t>(i);
  uint32_t row_bytes = RowBytes(picture.Width(), 1);
  std::vector<uint8_t> out = Headers(picture, 8, static_cast<uint32_t>(colours.size()), row_bytes);
  for (Rgb c : colours) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    // Each palette entry is stored as blue, green, red, then a zero byte.
    out.push_back(0);
  }
  for (int y = picture.Height() - 1; y >= 0; --y) {
    size_t start = out.size();
    // The lookup always finds an entry, so operator[] never inserts a new one here.
    for (int x = 0; x < picture.Width(); ++x) out.push_back(index[PackRgb(picture.Get(x, y))]);
    out.resize(start + row_bytes, 0);
  }
  return out;
}

void WriteBmp24(const std::string& path, const Raster& picture) { WriteFileBytes(path, EncodeBmp24(picture)); }
void WriteBmp8(const std::string& path, const Raster& picture) { WriteFileBytes(path, EncodeBmp8(picture)); }

}  // namespace vantorix::content
