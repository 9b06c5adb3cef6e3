/*
 * Implements the pattern arithmetic, key-colour handling and drawing of one image item, and the
 * catalogue-ordered list that owns the items. Every draw and hit test goes through PatternRect,
 * which turns a pattern number into a rectangle of the picture. A missing pattern yields an empty
 * rectangle, so the blit helpers are only called with a real source area.
 */
#include "platform/image_list.h"

#include <utility>

#include "platform/ascii_case.h"
#include "platform/errors.h"
#include "platform/picture_codecs.h"

namespace vantorix {

ImageItem::ImageItem(const ImageCatalogueEntry& entry)
    : Name(entry.Name),
      Transparent(entry.Transparent),
      declaredWidth_(entry.PatternWidth),
      declaredHeight_(entry.PatternHeight) {
  // Set through SetKeyColour so that the 16-bit key used by blits and hit tests always matches the
  // stored colour.
  SetKeyColour(entry.KeyColour);
}

void ImageItem::SetKeyColour(Rgb888 colour) {
  key_ = colour;
  key565_ = Rgb565(colour.R, colour.G, colour.B);
}

void ImageItem::SetPatternSize(int width, int height) {
  // Negative sizes are stored as 0, which means the picture's own size.
  declaredWidth_ = width > 0 ? width : 0;
  declaredHeight_ = height > 0 ? height : 0;
}

int ImageItem::PatternWidth() const {
  return declaredWidth_ > 0 ? declaredWidth_ : picture_.Width;
}

int ImageItem::PatternHeight() const {
  return declaredHeight_ > 0 ? declaredHeight_ : picture_.Height;
}

int ImageItem::Columns() const {
  int w = PatternWidth();
  // Integer division drops a partial pattern: a 100 x 40 picture with 32 x 20 patterns has 3
  // columns and 2 rows, 6 patterns.
  return picture_.Empty() || w <= 0 ? 0 : picture_.Width / w;
}

int ImageItem::Rows() const {
  int h = PatternHeight();
  return picture_.Empty() || h <= 0 ? 0 : picture_.Height / h;
}

int ImageItem::PatternCount() const { return Columns() * Rows(); }

PixelRect ImageItem::PatternRect(int pattern) const {
  // HasPattern fails when Columns is 0, which keeps the division and modulo below from dividing by
  // zero.
  if (!HasPattern(pattern)) return PixelRect{};
  int columns = Columns();
  // Patterns are numbered row by row: with 3 columns of 32 x 20, pattern 4 is column 1, row 1, at
  // (32, 20).
  return PixelRect::FromSize((pattern % columns) * PatternWidth(), (pattern / columns) * PatternHeight(),
                             PatternWidth(), PatternHeight());
}

void ImageItem::SetPicture(Bitmap565 picture) {
  // The check runs before the move, so a rejected picture leaves the current one in place.
  if (picture.Width < 0 || picture.Height < 0 ||
      picture.Pixels.size() != static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height))
    throw GameError("Picture for image " + Name + " has a wrong pixel count");
  picture_ = std::move(picture);
}

bool ImageItem::IsOpaqueAt(int pattern, int px, int py) const {
  PixelRect r = PatternRect(pattern);
  if (r.Empty() || px < 0 || py < 0 || px >= r.Width() || py >= r.Height()) return false;
  return picture_.At(r.Left + px, r.Top + py) != key565_;
}

void ImageItem::Draw(Bitmap565& dest, int pattern, int x, int y) const {
  if (Transparent)
    DrawTransparent(dest, pattern, x, y);
  else
    DrawOpaque(dest, pattern, x, y);
}

void ImageItem::DrawOpaque(Bitmap565& dest, int pattern, int x, int y) const {
  PixelRect r = PatternRect(pattern);
  if (!r.Empty()) BlitOpaque(dest, x, y, picture_, r);
}

void ImageItem::DrawTransparent(Bitmap565& dest, int pattern, int x, int y) const {
  PixelRect r = PatternRect(pattern);
  if (!r.Empty()) BlitKeyed(dest, x, y, picture_, r, key565_);
}

void ImageItem::StretchDraw(Bitmap565& dest, int pattern, const PixelRect& destRect) const {
  PixelRect r = PatternRect(pattern);
  if (!r.Empty()) StretchBlit(dest, destRect, picture_, r, Transparent, key565_);
}

ImageList::ImageList() {
  items_.reserve(kImageCatalogue.size());
  // One item per catalogue entry, in table order, so catalogue indices address items directly.
  for (const ImageCatalogueEntry& entry : kImageCatalogue) items_.emplace_back(entry);
}

ImageItem& ImageList::Item(int index) {
  return const_cast<ImageItem&>(std::as_const(*this).Item(index));
}

const ImageItem& ImageList::Item(int index) const {
  if (index < 0 || index >= Count())
    throw GameError("Image index " + std::to_string(index) + " is out of range");
  return items_[static_cast<size_t>(index)];
}

int ImageList::IndexOf(std::string_view name) const {
  // A linear scan; if two items share a name ignoring case, the lower index is returned.
  for (int i = 0; i < Count(); ++i)
    if (EqualsIgnoreAsciiCase(items_[static_cast<size_t>(i)].Name, name)) return i;
  return -1;
}

ImageItem& ImageList::ItemByName(std::string_view name) {
  int index = IndexOf(name);
  if (index < 0) throw GameError("Image " + std::string(name) + " was not found");
  return items_[static_cast<size_t>(index)];
}

void ImageList::LoadPicture(int index, const std::string& path) {
  ImageItem& item = Item(index);
  // LoadPictureFile throws before SetPicture runs, which is why a failed load keeps the old
  // picture.
  item.SetPicture(LoadPictureFile(path));
}

void ImageList::SetPicture(int index, Bitmap565 picture) { Item(index).SetPicture(std::move(picture)); }

void ImageList::Clear(int index) { Item(index).Clear(); }

}  // namespace vantorix
