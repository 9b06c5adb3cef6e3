#pragma once
// The game's named images.  Each item holds one picture in plain memory
// (so it outlives any re-creation of the display surface) and is cut into
// equal patterns numbered row by row; drawing picks one pattern.

#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap565.h"
#include "platform/blit.h"
#include "platform/image_catalogue.h"

namespace vantorix {

class ImageItem {
 public:
  ImageItem() = default;
  explicit ImageItem(const ImageCatalogueEntry& entry);

  std::string Name;
  // Drawn with its key colour left out; otherwise drawn whole.
  bool Transparent = false;

  Rgb888 KeyColour() const { return key_; }
  // The key is compared on 16-bit pixels, so colours that share the RGB565
  // value of the key count as the key too.
  uint16_t KeyColour565() const { return key565_; }
  void SetKeyColour(Rgb888 colour);

  // The declared pattern size; 0 in a dimension means the picture's size.
  int DeclaredPatternWidth() const { return declaredWidth_; }
  int DeclaredPatternHeight() const { return declaredHeight_; }
  void SetPatternSize(int width, int height);

  // The size of one pattern as drawn: the declared size, or the picture's
  // size where the declared one is 0.
  int PatternWidth() const;
  int PatternHeight() const;
  int Columns() const;
  int Rows() const;
  // Columns x Rows; 0 for an empty picture.
  int PatternCount() const;
  bool HasPattern(int pattern) const { return pattern >= 0 && pattern < PatternCount(); }
  // Where the pattern lies in the picture; an empty rectangle when the
  // pattern does not exist.
  PixelRect PatternRect(int pattern) const;

  const Bitmap565& Picture() const { return picture_; }
  bool Empty() const { return picture_.Empty(); }
  // Throws GameError when the pixel buffer does not match the size.
  void SetPicture(Bitmap565 picture);
  void Clear() { picture_ = Bitmap565(); }

  // False outside the pattern, for a missing pattern and for key-colour
  // pixels (also on items drawn opaque).
  bool IsOpaqueAt(int pattern, int px, int py) const;

  // Draws the pattern with its top-left corner at (x, y), clipped to dest;
  // transparent items leave out key-colour pixels.  A missing pattern or
  // an empty item draws nothing.
  void Draw(Bitmap565& dest, int pattern, int x, int y) const;
  void DrawOpaque(Bitmap565& dest, int pattern, int x, int y) const;
  void DrawTransparent(Bitmap565& dest, int pattern, int x, int y) const;
  // Scales the pattern onto destRect (nearest neighbour), honouring
  // Transparent.
  void StretchDraw(Bitmap565& dest, int pattern, const PixelRect& destRect) const;

 private:
  Bitmap565 picture_;
  int declaredWidth_ = 0;
  int declaredHeight_ = 0;
  Rgb888 key_{};
  uint16_t key565_ = 0;
};

class ImageList {
 public:
  // Holds the game's 92 items, empty, in catalogue order.
  ImageList();
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // Throws GameError for an index outside 0..Count()-1.
  ImageItem& Item(int index);
  const ImageItem& Item(int index) const;
  ImageItem& operator[](int index) { return Item(index); }
  const ImageItem& operator[](int index) const { return Item(index); }

  // Name lookup ignoring ASCII case; -1 when no item has the name.
  int IndexOf(std::string_view name) const;
  // As IndexOf, but throws GameError naming the missing image.
  ImageItem& ItemByName(std::string_view name);

  // Replaces an item's picture from a GIF or BMP file; throws GameError
  // (and keeps the old picture) when the file cannot be read.
  void LoadPicture(int index, const std::string& path);
  void SetPicture(int index, Bitmap565 picture);
  void Clear(int index);

 private:
  std::vector<ImageItem> items_;
};

}  // namespace vantorix
