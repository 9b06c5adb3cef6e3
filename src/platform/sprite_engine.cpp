/*
 * Keeps a match's sprites in two lists inside SpriteEngine. sprites_ owns them in creation order
 * and drives moving, collision walks and freeing, while drawOrder_ holds raw pointers kept sorted
 * by ascending z_ for drawing. Each TSprite keeps a back pointer to its engine, which TakeOut and
 * the engine's destructor set to null. Code that needs the engine (collisions, image lookup,
 * rendering) returns early or draws nothing once that pointer is null. Killed sprites stay in both
 * lists until PurgeDead takes them out.
 */
#include "platform/sprite_engine.h"

#include <algorithm>
#include <cmath>

namespace vantorix {
namespace {

// Keeps box arithmetic inside int: a position clamped to at most 2^30 plus a size clamped to at
// most 2^30 - 1 sums to at most 2^31 - 1.
constexpr int kPositionLimit = 1 << 30;

// Negative sizes become 0.
int ClampSize(int size) { return std::clamp(size, 0, kPositionLimit - 1); }

// Two image sprites meet when some pixel inside both boxes is covered by
// both current patterns with a colour other than each item's key.
bool PatternsMeet(const TImageSprite& a, const TImageSprite& b) {
  const ImageItem* imageA = a.CurrentImage();
  const ImageItem* imageB = b.CurrentImage();
  if (!imageA || !imageB) return false;
  const PixelRect sourceA = imageA->PatternRect(a.CurrentPattern());
  const PixelRect sourceB = imageB->PatternRect(b.CurrentPattern());
  if (sourceA.Empty() || sourceB.Empty()) return false;
  const PixelRect placedA = a.ImageRect();
  const PixelRect placedB = b.ImageRect();
  // The area lies inside both placed patterns, so the offsets area.Left - placedA.Left and y -
  // placedA.Top below are never negative.
  const PixelRect area = IntersectRects(IntersectRects(a.BoundsRect(), b.BoundsRect()),
                                        IntersectRects(placedA, placedB));
  if (area.Empty()) return false;

  const uint16_t keyA = imageA->KeyColour565();
  const uint16_t keyB = imageB->KeyColour565();
  const Bitmap565& pictureA = imageA->Picture();
  const Bitmap565& pictureB = imageB->Picture();
  for (int y = area.Top; y < area.Bottom; ++y) {
    // Maps screen row y to a picture row: with sourceA.Top 32, placedA.Top 10 and y 12 it reads
    // picture row 34, starting at the column of area.Left within the pattern.
    const uint16_t* rowA =
        pictureA.Row(sourceA.Top + (y - placedA.Top)) + sourceA.Left + (area.Left - placedA.Left);
    const uint16_t* rowB =
        pictureB.Row(sourceB.Top + (y - placedB.Top)) + sourceB.Left + (area.Left - placedB.Left);
    for (int i = 0; i < area.Width(); ++i)
      if (rowA[i] != keyA && rowB[i] != keyB) return true;
  }
  return false;
}

bool PassesPixelTest(const TSprite& a, const TSprite& b) {
  const auto* imageA = dynamic_cast<const TImageSprite*>(&a);
  const auto* imageB = dynamic_cast<const TImageSprite*>(&b);
  // The pixel test applies only when both are image sprites and at least one asks for it;
  // otherwise the box overlap alone counts as a hit.
  if (!imageA || !imageB) return true;
  if (!imageA->PixelExact && !imageB->PixelExact) return true;
  return PatternsMeet(*imageA, *imageB);
}

}  // namespace

int TruncatePosition(double value) {
  // NaN becomes 0, and other values truncate toward zero: 3.7 gives 3, -3.7 gives -3, and 2e9
  // gives 2^30.
  if (std::isnan(value)) return 0;
  if (value >= kPositionLimit) return kPositionLimit;
  if (value <= -kPositionLimit) return -kPositionLimit;
  return static_cast<int>(value);
}

// ---- TSprite -------------------------------------------------------------

void TSprite::SetZ(int z) {
  // drawOrder_ must stay sorted by z_ for lower_bound, so the sprite leaves its old place and is
  // inserted again only after z_ holds the new value.
  if (z == z_) return;
  if (engine_) engine_->RemoveFromDrawOrder(this);
  z_ = z;
  if (engine_) engine_->InsertInDrawOrder(this);
}

void TSprite::Kill() { dead_ = true; }

PixelRect TSprite::BoundsRect() const {
  // A detached sprite is placed as if the camera offset were 0, 0.
  const double viewX = engine_ ? engine_->ViewX : 0.0;
  const double viewY = engine_ ? engine_->ViewY : 0.0;
  return PixelRect::FromSize(TruncatePosition(viewX + X), TruncatePosition(viewY + Y),
                             ClampSize(Width), ClampSize(Height));
}

int TSprite::CheckCollisions() {
  if (dead_ || !engine_ || !Collisioned) return 0;
  // A HandleCollision may end up freeing this sprite; stay alive until the
  // walk is over.
  std::shared_ptr<TSprite> self = weak_from_this().lock();
  SpriteEngine* engine = engine_;
  // The count is taken first, so sprites created by a handler are not met in this walk; the size
  // check also ends the walk if a handler frees sprites and the list shrinks.
  const size_t count = engine->sprites_.size();
  int hits = 0;
  bool done = false;
  for (size_t i = 0; i < count && i < engine->sprites_.size(); ++i) {
    std::shared_ptr<TSprite> other = engine->sprites_[i];
    if (other.get() == this || !other->Collisioned) continue;
    // The box is recomputed for each candidate because a handler may have moved this sprite.
    if (!RectsOverlap(BoundsRect(), other->BoundsRect())) continue;
    if (!PassesPixelTest(*this, *other)) continue;
    // The hit is counted before the handler runs, so the sprite that ends the walk is included in
    // the result.
    ++hits;
    HandleCollision(*other, done);
    // engine_ no longer matches the saved engine once this sprite has been taken out, which sets
    // engine_ to null; the walk then stops.
    if (done || dead_ || engine_ != engine) break;
  }
  return hits;
}

void TSprite::HandleCollision(TSprite&, bool&) {}
void TSprite::Render() {}
void TSprite::Advance(int) {}

// ---- TImageSprite ----------------------------------------------------------

const ImageItem* TImageSprite::CurrentImage() const {
  // Null for a detached sprite or an index outside the list, so a freed sprite renders nothing.
  if (!Engine() || Image < 0 || Image >= Engine()->Images().Count()) return nullptr;
  return &Engine()->Images().Item(Image);
}

PixelRect TImageSprite::ImageRect() const {
  const ImageItem* image = CurrentImage();
  if (!image || image->Empty()) return PixelRect{};
  const PixelRect box = BoundsRect();
  const int patternWidth = image->PatternWidth();
  const int patternHeight = image->PatternHeight();
  // Centres the pattern: box Left 100, Width 40 and pattern width 32 give Left 104; with Width 20
  // it gives 100 + (-12)/2 = 94, the pattern sticking out on both sides.
  return PixelRect::FromSize(box.Left + (box.Width() - patternWidth) / 2,
                             box.Top + (box.Height() - patternHeight) / 2, patternWidth,
                             patternHeight);
}

void TImageSprite::Render() {
  const ImageItem* image = CurrentImage();
  if (!image) return;
  const PixelRect at = ImageRect();
  image->Draw(Engine()->Surface(), CurrentPattern(), at.Left, at.Top);
}

void TBackgroundSprite::Render() {
  if (!Engine()) return;
  const PixelRect box = BoundsRect();
  Engine()->DrawImage(Image, 0, box.Left, box.Top);
}

// ---- SpriteEngine ----------------------------------------------------------

SpriteEngine::SpriteEngine(ImageList& images, SurfaceProvider surface)
    : images_(images), surface_(std::move(surface)) {}

// The lambda captures the bitmap by reference, so the bitmap must outlive the engine.
SpriteEngine::SpriteEngine(ImageList& images, Bitmap565& surface)
    : SpriteEngine(images, [&surface]() -> Bitmap565& { return surface; }) {}

SpriteEngine::~SpriteEngine() {
  // Holders that keep a sprite alive afterwards then see Engine() as null instead of a pointer to
  // a destroyed engine.
  for (auto& sprite : sprites_) sprite->engine_ = nullptr;
}

void SpriteEngine::Attach(std::shared_ptr<TSprite> sprite) {
  sprite->engine_ = this;
  InsertInDrawOrder(sprite.get());
  sprites_.push_back(std::move(sprite));
}

void SpriteEngine::InsertInDrawOrder(TSprite* sprite) {
  // Before every sprite of the same layer: the newcomer is drawn first.
  auto at = std::lower_bound(drawOrder_.begin(), drawOrder_.end(), sprite->z_,
                             [](const TSprite* s, int z) { return s->z_ < z; });
  drawOrder_.insert(at, sprite);
}

void SpriteEngine::RemoveFromDrawOrder(TSprite* sprite) {
  auto at = std::find(drawOrder_.begin(), drawOrder_.end(), sprite);
  if (at != drawOrder_.end()) drawOrder_.erase(at);
}

void SpriteEngine::MoveAll(int moveCount) {
  const size_t count = sprites_.size();
  for (size_t i = 0; i < count && i < sprites_.size(); ++i) {
    // The local copy keeps the sprite alive through Advance even if the pass frees it.
    std::shared_ptr<TSprite> sprite = sprites_[i];
    sprite->Advance(moveCount);
  }
}

std::vector<std::shared_ptr<TSprite>> SpriteEngine::TakeOut(
    const std::function<bool(const TSprite&)>& free) {
  std::vector<std::shared_ptr<TSprite>> taken;
  // Walks backwards so that erasing index i does not shift the sprites still to be visited.
  for (size_t i = sprites_.size(); i-- > 0;) {
    if (!free(*sprites_[i])) continue;
    std::shared_ptr<TSprite> sprite = std::move(sprites_[i]);
    sprites_.erase(sprites_.begin() + static_cast<std::ptrdiff_t>(i));
    RemoveFromDrawOrder(sprite.get());
    sprite->engine_ = nullptr;
    taken.push_back(std::move(sprite));
  }
  // The taken sprites are destroyed only when the caller drops this vector, by which time sprites_
  // and drawOrder_ no longer refer to them.
  return taken;
}

void SpriteEngine::PurgeDead() {
  TakeOut([](const TSprite& sprite) { return sprite.IsDead(); });
}

void SpriteEngine::Clear() {
  TakeOut([](const TSprite&) { return true; });
}

void SpriteEngine::FreeAllExcept(const std::function<bool(const TSprite&)>& keep) {
  // keep is inverted because TakeOut removes the sprites its predicate accepts.
  TakeOut([&keep](const TSprite& sprite) { return !keep(sprite); });
}

PixelRect SpriteEngine::SurfaceRect() const {
  const Bitmap565& surface = Surface();
  return PixelRect::FromSize(0, 0, surface.Width, surface.Height);
}

void SpriteEngine::DrawAll() {
  // drawn_ counts only sprites that were visible and overlapped the surface in this pass.
  drawn_ = 0;
  const PixelRect screen = SurfaceRect();
  for (size_t i = 0; i < drawOrder_.size(); ++i) {
    TSprite* sprite = drawOrder_[i];
    if (!sprite->Visible || !RectsOverlap(sprite->BoundsRect(), screen)) continue;
    sprite->Render();
    ++drawn_;
  }
}

void SpriteEngine::DrawImage(int image, int pattern, int x, int y) const {
  // Negative or out-of-range item numbers draw nothing, which covers TBackgroundSprite's default
  // Image of -1.
  if (image < 0 || image >= images_.Count()) return;
  images_.Item(image).Draw(Surface(), pattern, x, y);
}

}  // namespace vantorix
