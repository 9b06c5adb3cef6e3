/*
 * Decodes GIF and BMP files into 16-bit Bitmap565 pictures. LoadPictureFile reads a whole file
 * into memory under a size cap and tells the format from its first bytes. It hands the bytes to
 * DecodeGif, which drives giflib through an in-memory read callback and keeps only the first
 * image, or to DecodeBmp, which parses uncompressed 8-bit and 24-bit BMPs itself. Sizes are
 * checked by CheckPictureSize before pixels are allocated, and failures are raised as GameError
 * naming the file.
 */
#include "platform/picture_codecs.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>

#include "platform/errors.h"

namespace vantorix {
namespace {

// Files larger than this are not read into memory at all.
constexpr std::streamoff kMaxPictureFileBytes = std::streamoff{256} * 1024 * 1024;

void CheckPictureSize(int64_t width, int64_t height, const std::string& name) {
  if (width <= 0 || height <= 0)
    throw GameError(name + ": picture has no pixels (" + std::to_string(width) + "x" +
                    std::to_string(height) + ")");
  // The product is computed only after both sides pass the side limit, so oversized sides are
  // refused before being multiplied.
  if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPictureArea)
    throw GameError(name + ": picture is too large (" + std::to_string(width) + "x" +
                    std::to_string(height) + ")");
}

// ---- GIF ---------------------------------------------------------------

struct MemoryReader {
  const uint8_t* Data;
  size_t Size;
  size_t Pos;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int length) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  if (length <= 0) return 0;
  // Pos never exceeds Size, so the subtraction cannot wrap; near the end fewer bytes than asked
  // for are returned.
  size_t n = std::min(static_cast<size_t>(length), reader->Size - reader->Pos);
  // An empty file has no buffer at all, not even one to copy nothing from.
  if (n == 0) return 0;
  std::memcpy(buffer, reader->Data + reader->Pos, n);
  reader->Pos += n;
  return static_cast<int>(n);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

[[noreturn]] void ThrowGifError(const std::string& name, int code) {
  const char* text = GifErrorString(code);
  throw GameError(name + ": damaged GIF picture (" + (text ? text : "unknown error") + ")");
}

uint16_t PaletteColour(const ColorMapObject* map, int index) {
  // A missing table or an index beyond it gives black (0) instead of reading past the colours.
  if (!map || index < 0 || index >= map->ColorCount) return 0;
  const GifColorType& c = map->Colors[index];
  return Rgb565(c.Red, c.Green, c.Blue);
}

// Interlaced GIFs store rows in four passes: every 8th row from 0, every
// 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> order;
  order.reserve(static_cast<size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  static constexpr int kStart[4] = {0, 4, 2, 1};
  static constexpr int kStep[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass]) order.push_back(y);
  return order;
}

void SkipExtension(GifFileType* gif, const std::string& name) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) ThrowGifError(name, gif->Error);
  // giflib sets block to null after the last sub-block, which ends the loop.
  while (block != nullptr)
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) ThrowGifError(name, gif->Error);
}

// The part of the logical screen that becomes the picture, in screen
// coordinates.
struct GifCanvas {
  int64_t Left = 0;
  int64_t Top = 0;
  int64_t Width = 0;
  int64_t Height = 0;
};

GifCanvas CanvasFor(const GifFileType* gif, const std::string& name) {
  const GifImageDesc& desc = gif->Image;
  int64_t screenW = gif->SWidth;
  int64_t screenH = gif->SHeight;
  if (screenW <= 0 || screenH <= 0) {
    // A screen size of zero falls back to the frame's own extent, measured from the screen origin.
    screenW = int64_t{desc.Left} + desc.Width;
    screenH = int64_t{desc.Top} + desc.Height;
  }
  CheckPictureSize(screenW, screenH, name);

  // The frame as the file holds it, clipped to the screen.
  const int64_t left = std::clamp<int64_t>(desc.Left, 0, screenW);
  const int64_t top = std::clamp<int64_t>(desc.Top, 0, screenH);
  const int64_t right = std::clamp<int64_t>(int64_t{desc.Left} + desc.Width, left, screenW);
  const int64_t bottom = std::clamp<int64_t>(int64_t{desc.Top} + desc.Height, top, screenH);
  // margin is the screen area left uncovered by the clipped frame; a 640 x 480 screen fully
  // covered by its frame has margin 0, and canvas and frame are then the same rectangle either
  // way.
  const int64_t margin = screenW * screenH - (right - left) * (bottom - top);
  if (margin <= kMaxGifScreenMargin) return {0, 0, screenW, screenH};

  const GifCanvas frame{left, top, right - left, bottom - top};
  // A frame lying wholly outside the screen clips to zero width or height and is refused here.
  CheckPictureSize(frame.Width, frame.Height, name);
  return frame;
}

Bitmap565 ReadFirstGifImage(GifFileType* gif, const std::string& name) {
  const GifImageDesc& desc = gif->Image;
  CheckPictureSize(desc.Width, desc.Height, name);
  // The frame's local colour table takes precedence over the global one.
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  if (!map) throw GameError(name + ": GIF picture has no colour table");

  const GifCanvas canvas = CanvasFor(gif, name);
  // Screen pixels the frame does not cover are filled with the global background colour, or with
  // black when there is no global table.
  uint16_t background = PaletteColour(gif->SColorMap, gif->SBackGroundColor);
  Bitmap565 picture(static_cast<int>(canvas.Width), static_cast<int>(canvas.Height), background);
  std::vector<GifPixelType> line(static_cast<size_t>(desc.Width));
  for (int y : RowOrder(desc.Height, desc.Interlace)) {
    // Every row is read even when it falls outside the canvas, because giflib delivers rows
    // strictly in file order.
    if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) ThrowGifError(name, gif->Error);
    int64_t py = int64_t{desc.Top} + y - canvas.Top;
    if (py < 0 || py >= picture.Height) continue;
    uint16_t* row = picture.Row(static_cast<int>(py));
    for (int x = 0; x < desc.Width; ++x) {
      int64_t px = int64_t{desc.Left} + x - canvas.Left;
      if (px >= 0 && px < picture.Width) row[px] = PaletteColour(map, line[static_cast<size_t>(x)]);
    }
  }
  return picture;
}

// ---- BMP ---------------------------------------------------------------

class ByteReader {
 public:
  ByteReader(const std::vector<uint8_t>& bytes, const std::string& name)
      : bytes_(bytes), name_(name) {}
  // Little-endian reads; the comma operator runs Need before the bytes are touched.
  uint32_t U16(size_t at) const { return Need(at, 2), bytes_[at] | (bytes_[at + 1] << 8); }
  uint32_t U32(size_t at) const {
    Need(at, 4);
    return static_cast<uint32_t>(bytes_[at]) | (static_cast<uint32_t>(bytes_[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes_[at + 2]) << 16) |
           (static_cast<uint32_t>(bytes_[at + 3]) << 24);
  }
  int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
  void Need(size_t at, size_t count) const {
    // Written as two comparisons so that at + count is never formed and cannot overflow.
    if (at > bytes_.size() || count > bytes_.size() - at)
      throw GameError(name_ + ": BMP picture is cut short");
  }

 private:
  const std::vector<uint8_t>& bytes_;
  const std::string& name_;
};

}  // namespace

Bitmap565 DecodeGif(const std::vector<uint8_t>& bytes, const std::string& name) {
  MemoryReader reader{bytes.data(), bytes.size(), 0};
  int error = 0;
  GifHandle gif(DGifOpen(&reader, ReadFromMemory, &error));
  if (!gif) ThrowGifError(name, error);
  // Extension records before the first image are skipped; the first image descriptor ends the
  // loop, and any later images are never read.
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) ThrowGifError(name, gif->Error);
    switch (type) {
      case IMAGE_DESC_RECORD_TYPE:
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) ThrowGifError(name, gif->Error);
        return ReadFirstGifImage(gif.get(), name);
      case EXTENSION_RECORD_TYPE:
        SkipExtension(gif.get(), name);
        break;
      case TERMINATE_RECORD_TYPE:
        throw GameError(name + ": GIF picture holds no image");
      default:
        throw GameError(name + ": damaged GIF picture (unknown record)");
    }
  }
}

Bitmap565 DecodeBmp(const std::vector<uint8_t>& bytes, const std::string& name) {
  ByteReader in(bytes, name);
  if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M')
    throw GameError(name + ": not a BMP picture");
  // Offsets 10 and 14 hold the pixel-data offset and the info-header size, read from the 14-byte
  // BMP file header.
  const uint32_t dataOffset = in.U32(10);
  const uint32_t headerSize = in.U32(14);
  int64_t width = 0;
  int64_t height = 0;
  uint32_t planes = 0;
  uint32_t bits = 0;
  uint32_t compression = 0;
  uint32_t coloursUsed = 0;
  size_t paletteEntryBytes = 4;
  if (headerSize == 12) {  // the old OS/2 header: 16-bit sizes, 3-byte palette entries
    width = in.U16(18);
    height = in.U16(20);
    planes = in.U16(22);
    bits = in.U16(24);
    paletteEntryBytes = 3;
  } else if (headerSize >= 40 && headerSize <= 1024) {
    width = in.I32(18);
    height = in.I32(22);
    planes = in.U16(26);
    bits = in.U16(28);
    compression = in.U32(30);
    coloursUsed = in.U32(46);
  } else {
    throw GameError(name + ": BMP picture has an unknown header");
  }
  // A negative height marks rows stored top to bottom; the sign is dropped before the size check.
  const bool topDown = height < 0;
  if (topDown) height = -height;
  CheckPictureSize(width, height, name);
  if (planes != 1) throw GameError(name + ": damaged BMP picture (planes)");
  if ((bits != 8 && bits != 24) || compression != 0)
    throw GameError(name + ": BMP picture is not uncompressed 8-bit or 24-bit");

  std::vector<uint16_t> palette;
  if (bits == 8) {
    // A colour count of 0, or one above 256, means a full 256-entry palette.
    size_t count = coloursUsed == 0 || coloursUsed > 256 ? 256 : coloursUsed;
    const size_t paletteAt = size_t{14} + headerSize;
    // The table always has 256 entries, so every 8-bit pixel value indexes it, even past the
    // file's own count.
    palette.assign(256, 0);
    for (size_t i = 0; i < count; ++i) {
      size_t at = paletteAt + i * paletteEntryBytes;
      // A palette cut short by the pixel data leaves the rest black.
      if (at + paletteEntryBytes > dataOffset || at + paletteEntryBytes > bytes.size()) break;
      // Palette entries are stored blue, green, red, so the bytes are passed in reverse.
      palette[i] = Rgb565(static_cast<uint8_t>(bytes[at + 2]), static_cast<uint8_t>(bytes[at + 1]),
                          static_cast<uint8_t>(bytes[at]));
    }
  }

  const int64_t rowBytes = (width * bits + 7) / 8;
  // Rows are padded to 4 bytes: a 10-pixel 24-bit row has 30 data bytes and a stride of 32, and an
  // 8-bit one has 10 and 12.
  const int64_t stride = ((width * bits + 31) / 32) * 4;
  // The last row's padding may be missing; its pixels may not.
  in.Need(dataOffset, static_cast<size_t>(stride * (height - 1) + rowBytes));

  Bitmap565 picture(static_cast<int>(width), static_cast<int>(height));
  for (int64_t fileRow = 0; fileRow < height; ++fileRow) {
    const uint8_t* src = bytes.data() + dataOffset + fileRow * stride;
    // Without the top-down flag the first stored row is the bottom one, so file row 0 lands at y =
    // height - 1.
    const int64_t y = topDown ? fileRow : height - 1 - fileRow;
    uint16_t* dst = picture.Row(static_cast<int>(y));
    if (bits == 8) {
      for (int64_t x = 0; x < width; ++x) dst[x] = palette[src[x]];
    } else {
      for (int64_t x = 0; x < width; ++x)
        dst[x] = Rgb565(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
    }
  }
  return picture;
}

Bitmap565 LoadPictureFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw GameError("Cannot open picture file " + path);
  // The size comes from seeking to the end, and files over kMaxPictureFileBytes are refused before
  // any allocation.
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size < 0 || size > kMaxPictureFileBytes)
    throw GameError("Cannot read picture file " + path);
  file.seekg(0, std::ios::beg);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size > 0 && !file.read(reinterpret_cast<char*>(bytes.data()), size))
    throw GameError("Cannot read picture file " + path);
  // "GIF8" covers both the GIF87a and GIF89a signatures; an empty or unknown file falls through to
  // the error below.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "GIF8", 4) == 0) return DecodeGif(bytes, path);
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes, path);
  throw GameError(path + " is neither a GIF nor a BMP picture");
}

}  // namespace vantorix
