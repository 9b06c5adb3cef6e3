/*
 * Builds a PNG in memory. Each row is stored with the Sub filter, the whole image is deflated by
 * zlib at level 9 into one IDAT chunk, and PutChunk frames IHDR, IDAT and IEND with lengths and
 * CRCs. WritePng only hands the result to WriteFileBytes.
 */
#include "png_writer.h"

#include "file_bytes.h"

#include <zlib.h>

#include <stdexcept>

namespace vantorix::content {

namespace {

// PNG integers are big-endian, unlike the BMP and WAVE helpers.
void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers the chunk type and its data but not the length field.
  uLong crc = crc32(0L, out.data() + type_at, static_cast<uInt>(4 + data.size()));
  PutBig32(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<uint8_t> EncodePng(const Raster& picture, const Rgb* transparent) {
  if (picture.Width() <= 0 || picture.Height() <= 0) throw std::runtime_error("cannot encode an empty PNG");
  const size_t channels = transparent ? 4 : 3;
  // Each row: filter "Sub" (1), which suits flat areas of drawn pictures.
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(picture.Height()) * (1 + channels * static_cast<size_t>(picture.Width())));
  for (int y = 0; y < picture.Height(); ++y) {
    raw.push_back(1);
    // For Sub the byte to the left of the first pixel counts as zero, so the first pixel of each
    // row is stored unchanged.
    uint8_t prev[4] = {0, 0, 0, 0};
    for (int x = 0; x < picture.Width(); ++x) {
      const Rgb c = picture.Get(x, y);
      const bool clear = transparent && c == *transparent;
      const uint8_t px[4] = {clear ? uint8_t{0} : c.r, clear ? uint8_t{0} : c.g, clear ? uint8_t{0} : c.b,
                             clear ? uint8_t{0} : uint8_t{255}};
      for (size_t i = 0; i < channels; ++i) {
        // Sub stores each byte minus the same channel of the pixel to its left, modulo 256: red 10
        // after red 250 is stored as 16.
        raw.push_back(static_cast<uint8_t>(px[i] - prev[i]));
        prev[i] = px[i];
      }
    }
  }
  // compressBound gives the worst-case size, so a single compress2 call is enough. packed_size
  // then holds the actual length.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
    throw std::runtime_error("PNG compression failed");
  }
  packed.resize(packed_size);

  std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBig32(header, static_cast<uint32_t>(picture.Width()));
  PutBig32(header, static_cast<uint32_t>(picture.Height()));
  // 8 bits, RGB (2) or RGBA (6), deflate, no interlace.
  header.insert(header.end(), {8, static_cast<uint8_t>(transparent ? 6 : 2), 0, 0, 0});
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

void WritePng(const std::string& path, const Raster& picture, const Rgb* transparent) {
  WriteFileBytes(path, EncodePng(picture, transparent));
}

}  // namespace vantorix::content
