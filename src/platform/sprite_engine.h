#pragma once
// The world of a match: sprites that move, meet each other and draw
// themselves in layers over the back surface, seen through a camera offset.
//
// The engine owns its sprites through shared_ptr.  A holder that keeps its
// own shared_ptr may go on reading a sprite after the engine freed it; the
// freed sprite is cut off from the engine (Engine() is null) and takes no
// further part in moving, colliding or drawing.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/bitmap565.h"
#include "platform/blit.h"
#include "platform/image_list.h"

namespace vantorix {

class SpriteEngine;

// Real positions become pixels by truncation toward zero.  Clamped to a
// range where box arithmetic cannot overflow (parked sprites sit far away).
int TruncatePosition(double value);

class TSprite : public std::enable_shared_from_this<TSprite> {
 public:
  TSprite() = default;
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;
  virtual ~TSprite() = default;

  // World position of the box's top-left corner.
  double X = 0;
  double Y = 0;
  int Width = 0;
  int Height = 0;
  bool Visible = true;
  // Takes part in collision tests (off for the level's background picture).
  bool Collisioned = true;

  int Z() const { return z_; }
  // Moves the sprite in the drawing order at once; in the new layer it goes
  // under the sprites already there.  Setting the current value again
  // changes nothing.
  void SetZ(int z);

  // Marks the sprite dead; it keeps moving and colliding until the engine's
  // next PurgeDead.  Repeated calls change nothing.
  void Kill();
  bool IsDead() const { return dead_; }

  // Meets every other colliding sprite whose box overlaps this one's (and
  // passes the pixel test), in creation order, through HandleCollision.
  // Stops after a call that sets done or kills this sprite.  Returns the
  // number of sprites met; 0 when this sprite is dead or not in an engine.
  int CheckCollisions();

  // Box in screen pixels: (trunc(ViewX + X), trunc(ViewY + Y), Width, Height).
  PixelRect BoundsRect() const;

  SpriteEngine* Engine() const { return engine_; }

  // Sprite operations, in this order.  The defaults do nothing.
  virtual void HandleCollision(TSprite& other, bool& done);
  virtual void Render();
  virtual void Advance(int moveCount);

 private:
  friend class SpriteEngine;
  SpriteEngine* engine_ = nullptr;
  int z_ = 0;
  bool dead_ = false;
};

// A sprite showing one pattern of an image-list item.
class TImageSprite : public TSprite {
 public:
  // Index into the engine's image list; -1 for none.
  int Image = -1;
  double Frame = 0;
  int FrameCount = 0;
  double FrameSpeed = 0;
  bool FrameLooped = false;
  int FrameStart = 0;
  // Collides only where both images have pixels other than their key colour.
  bool PixelExact = false;

  // The item Image names in the engine's list, or null.
  const ImageItem* CurrentImage() const;
  // FrameStart + trunc(Frame).
  int CurrentPattern() const { return FrameStart + TruncatePosition(Frame); }
  // Where the default Render puts the current pattern: centred in the box,
  // offset by ((Width - pattern width) div 2, (Height - pattern height) div 2).
  // Empty when there is no image.
  PixelRect ImageRect() const;

  // Draws the current pattern at ImageRect(); a missing pattern draws
  // nothing.
  void Render() override;
};

// A sprite that draws a whole picture (pattern 0 of its image) once at its
// box's top-left and takes no part in collisions: the level's background.
class TBackgroundSprite : public TSprite {
 public:
  TBackgroundSprite() { Collisioned = false; }
  int Image = -1;
  void Render() override;
};

class SpriteEngine {
 public:
  // The back surface is asked for on every draw, so the display may
  // re-create it at another size between frames.
  using SurfaceProvider = std::function<Bitmap565&()>;
  SpriteEngine(ImageList& images, SurfaceProvider surface);
  SpriteEngine(ImageList& images, Bitmap565& surface);
  ~SpriteEngine();
  SpriteEngine(const SpriteEngine&) = delete;
  SpriteEngine& operator=(const SpriteEngine&) = delete;

  // Camera: every sprite appears at its world position plus this offset.
  double ViewX = 0;
  double ViewY = 0;

  // Makes a sprite and adds it last in creation order and into its layer.
  template <class T, class... Args>
  std::shared_ptr<T> Create(Args&&... args) {
    static_assert(std::is_base_of_v<TSprite, T>, "sprites derive from TSprite");
    auto sprite = std::make_shared<T>(std::forward<Args>(args)...);
    Attach(sprite);
    return sprite;
  }

  // Advance on every sprite in creation order.  The count is taken at the
  // start, so sprites made during the pass first move in the next one.
  void MoveAll(int moveCount);
  // Frees every sprite marked dead.
  void PurgeDead();
  // Renders every Visible sprite whose box overlaps the surface, in
  // ascending Z (within a layer, the latest to join is drawn first).
  void DrawAll();

  // Frees every sprite.
  void Clear();
  // Frees every sprite for which keep is false, from the last created to
  // the first.
  void FreeAllExcept(const std::function<bool(const TSprite&)>& keep);

  // Creation order.
  const std::vector<std::shared_ptr<TSprite>>& Sprites() const { return sprites_; }
  // Calls f on every sprite in creation order (sprites made meanwhile are
  // not visited).
  template <class F>
  void ForEach(F&& f) const {
    const size_t count = sprites_.size();
    for (size_t i = 0; i < count && i < sprites_.size(); ++i) {
      std::shared_ptr<TSprite> sprite = sprites_[i];
      f(*sprite);
    }
  }

  // Sprites that exist (killed ones until purged).
  int SpriteCount() const { return static_cast<int>(sprites_.size()); }
  // Sprites rendered by the last DrawAll.
  int DrawnCount() const { return drawn_; }

  ImageList& Images() const { return images_; }
  Bitmap565& Surface() const { return surface_(); }
  PixelRect SurfaceRect() const;
  // Draws pattern of image item `image` with its top-left at (x, y) on the
  // surface, as the item's transparency says.  A missing item or pattern
  // draws nothing.
  void DrawImage(int image, int pattern, int x, int y) const;

 private:
  friend class TSprite;
  void Attach(std::shared_ptr<TSprite> sprite);
  void InsertInDrawOrder(TSprite* sprite);
  void RemoveFromDrawOrder(TSprite* sprite);
  // Takes out the sprites for which free is true, walking backwards, and
  // returns them so they die after the lists are consistent again.
  std::vector<std::shared_ptr<TSprite>> TakeOut(const std::function<bool(const TSprite&)>& free);

  ImageList& images_;
  SurfaceProvider surface_;
  std::vector<std::shared_ptr<TSprite>> sprites_;
  std::vector<TSprite*> drawOrder_;
  int drawn_ = 0;
};

}  // namespace vantorix
