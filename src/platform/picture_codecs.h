#pragma once
// Reading GIF and Windows BMP pictures into RGB565.  Picture files come
// from archives and level folders, so every size and offset in them is
// checked before memory is taken for it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap565.h"

namespace vantorix {

// Largest side and largest area a picture may declare; anything bigger is
// treated as a damaged file rather than allocated.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr int64_t kMaxPictureArea = int64_t{32} * 1024 * 1024;

// A GIF's logical screen costs the file nothing beyond its frame, so a few
// bytes could ask for the largest picture.  The screen around the frame is
// kept only up to this many pixels, one 640x480 game screen.
inline constexpr int64_t kMaxGifScreenMargin = int64_t{640} * 480;

// The first image of a GIF, placed on the logical screen (uncovered screen
// pixels take the background colour).  When the screen would add more than
// kMaxGifScreenMargin pixels around the frame, the picture is the frame
// alone, clipped to the screen.  The GIF's own transparency index is
// ignored: image items carry their own key colour.  Throws GameError.
Bitmap565 DecodeGif(const std::vector<uint8_t>& bytes, const std::string& name = "GIF picture");

// Uncompressed 8-bit palettised or 24-bit BMP, bottom-up or top-down.
// Throws GameError.
Bitmap565 DecodeBmp(const std::vector<uint8_t>& bytes, const std::string& name = "BMP picture");

// Reads a GIF or BMP file, told apart by its first bytes.  Throws GameError
// when the file cannot be read, is neither format or is damaged.
Bitmap565 LoadPictureFile(const std::string& path);

}  // namespace vantorix
